// The wizard's account step: the state of an entry and of the form, as the shell reports it.
#include <QtQuick/QQuickItem>

#include "Onboarding/OnboardingWindow.h"
#include "Web/GoogleAccountButton.h"

namespace {

using namespace Qt::StringLiterals;

QString AccountFieldText(const QPointer<QQuickItem>& field) { return field ? field->property("text").toString() : QString(); }

}  // namespace

void OnboardingWindow::ShowEntryResult(const QString& text, const QString& brushKey) {
  QQuickItem* card = Element(u"EntryResult"_s);
  if (card == nullptr) return;
  card->setProperty("text", text);
  card->setProperty("borderKey", brushKey);
  card->setVisible(!busy_);
}

void OnboardingWindow::SetBusy(bool busy) {
  busy_ = busy;
  if (busy) autoAdvance_.Cancel();
  // An idle window has no Google sign-in left to cancel: the next entry waits for its own.
  if (!busy) googleCancel_ = nullptr;
  RefreshAccountControls();
}

void OnboardingWindow::RefreshAccountControls() {
  QQuickItem* page = current_ == u"account"_s ? Element(u"Account"_s) : nullptr;
  if (page == nullptr) return;
  Element(u"NextButton"_s)->setEnabled(!busy_);
  page->setProperty("inputsEnabled", !busy_);
  const bool googleRuns = google_ && google_->Working();
  if (google_) google_->Item().setEnabled(!busy_ || googleRuns);
  page->setProperty("waitingShown", busy_);
  page->setProperty("waitingText", strings_.get_Item(googleCancel_ ? u"google.waiting"_s : u"login.working"_s));
  page->setProperty("cancelShown", static_cast<bool>(googleCancel_));
  QQuickItem* card = Element(u"EntryResult"_s);
  card->setVisible(!busy_ && !card->property("text").toString().isEmpty());
}

void OnboardingWindow::TellAboutEntry(const QString& outcome, const QString& messageKey, const QString& failureKey) {
  busy_ = false;
  googleCancel_ = nullptr;
  RefreshAccountControls();
  if (outcome != u"success"_s) {
    ShowEntryResult(strings_.get_Item(failureKey), u"DangerBrush"_s);
    autoAdvance_.Cancel();
    return;
  }
  entrySucceeded_ = true;
  entryMessageKey_ = messageKey;
  environment_.EnsureModel();
  ShowEntryResult(strings_.get_Item(messageKey.isEmpty() ? u"onboarding.account.signedInPlain"_s : messageKey),
                  u"OkBrush"_s);
  autoAdvance_.After(true, false, [this] { return AutoAdvanceStillApplies(); }, [this] { Advance(); });
}

bool OnboardingWindow::AutoAdvanceStillApplies() const {
  return !closed_ && current_ == u"account"_s && entrySucceeded_;
}

OnboardingWindow::Draft OnboardingWindow::AccountDraft() const { return {AccountFieldText(emailField_), AccountFieldText(passwordField_)}; }

void OnboardingWindow::RestoreAccountDraft(const Draft& draft) {
  draft_ = draft;
  if (emailField_) emailField_->setProperty("text", draft.Email);
  if (passwordField_) passwordField_->setProperty("text", draft.Password);
}

void OnboardingWindow::TrackAccountFields(QQuickItem* email, QQuickItem* password) {
  emailField_ = email;
  passwordField_ = password;
  if (!draft_.Email.isEmpty()) email->setProperty("text", draft_.Email);
  if (!draft_.Password.isEmpty()) password->setProperty("text", draft_.Password);
}

void OnboardingWindow::TrackGoogleButton(GoogleAccountButton* button) {
  google_ = button;
  button->ReportFailure = [self = QPointer(this)](const QString& key) {
    if (self && self->GoogleFailed) self->GoogleFailed(key);
  };
}

void OnboardingWindow::TakeGoogleSignIn(std::function<void()> cancel) {
  googleCancel_ = std::move(cancel);
  busy_ = true;
  autoAdvance_.Cancel();
  RefreshAccountControls();
}

void OnboardingWindow::CancelGoogle() {
  if (googleCancel_) googleCancel_();
}

QCoro::Task<void> OnboardingWindow::RunGoogleSignIn() {
  if (!GoogleSignIn) co_return;
  // The run is the window's, not the button's: a rebuild for another language drops the page
  // and its button while the next window takes the sign-in over.
  const auto run = std::make_shared<CancellationSource>();
  TakeGoogleSignIn([run] { run->Cancel(); });
  const std::function<QCoro::Task<void>(CancellationToken)> signIn = GoogleSignIn;
  co_await signIn(run->Token());
}
