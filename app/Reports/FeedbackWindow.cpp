/*
 * Runs a one-box feedback window whose mode, texts and closing behaviour come from its Kind. The
 * text goes through the core, which refuses it or returns the JSON that the report function sends.
 * sending_ marks the running send, sent_ a finished one, and offered_ the text the program itself
 * put in the box. Closing the window and withdrawing consent both go through SetConsent(false),
 * which cancels the send and clears the box.
 */
#include "Reports/FeedbackWindow.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Reports/FeedbackReport.h"
#include "Reports/ReportsPresentation.h"
#include "Reports/ReportsWindowFrame.h"
#include "Windows/WindowFront.h"
#include "Foundation/Unawaited.h"

FeedbackWindow::Kind FeedbackWindow::Kind::FeatureRequest() {
  return {QStringLiteral("feature"), QStringLiteral("featureRequest.window.title"),
          QStringLiteral("featureRequest.placeholder"), QStringLiteral("featureRequest.sent"), false};
}

FeedbackWindow::Kind FeedbackWindow::Kind::KeyboardReport() {
  return {QStringLiteral("keyboard"), QStringLiteral("keyboardReport.window.title"),
          QStringLiteral("keyboardReport.placeholder"), QStringLiteral("keyboardReport.sent"), true};
}

FeedbackWindow::FeedbackWindow(Strings strings, Kind kind, ReportFunction report, bool consent,
                               std::function<void(const QString&, const QString&)> goToSetting, QString initialText,
                               Versions versions)
    : strings_(std::move(strings)),
      kind_(std::move(kind)),
      report_(std::move(report)),
      goToSetting_(std::move(goToSetting)),
      versions_(std::move(versions)),
      window_(std::make_unique<QQuickWindow>()) {
  root_ = ReportsWindowFrame::Host(*window_, QStringLiteral("FeedbackWindow"), {650, 330}, {450, 0});
  window_->setTitle(Key(kind_.TitleKey));
  root_->setProperty("texts", QVariantMap{{QStringLiteral("prompt"), Key(kind_.PlaceholderKey)},
                                          {QStringLiteral("send"), Key(QStringLiteral("bugReport.send"))},
                                          {QStringLiteral("consentBanner"), ReportsPresentation::ConsentBannerText(strings_)},
                                          {QStringLiteral("consentAction"), Key(QStringLiteral("reports.consent.go"))}});
  connect(root_, SIGNAL(edited(QString)), this, SLOT(OnEdited(QString)));
  connect(root_, SIGNAL(sendClicked()), this, SLOT(OnSend()));
  connect(root_, SIGNAL(consentClicked()), this, SLOT(OnConsent()));
  // Sees the window's close event whether the user or Close() caused it.
  window_->installEventFilter(this);
  // Comes before the initial text, because withdrawing consent clears the box. Without consent the
  // initial text is dropped.
  SetConsent(consent);
  if (consent) {
    // Remembered so that Offer can still replace this text while the user has not changed it.
    offered_ = initialText;
    SetText(initialText);
  }
}

FeedbackWindow::~FeedbackWindow() {
  // Removed first, so that tearing down the window no longer reaches eventFilter.
  window_->removeEventFilter(this);
  SetConsent(false);
}

QString FeedbackWindow::Text() const { return root_->property("text").toString(); }

QString FeedbackWindow::Status() const { return root_->property("status").toString(); }

void FeedbackWindow::SetText(const QString& text) {
  root_->setProperty("text", text);
  // After the event being handled: the box takes the caret at its end.
  QTimer::singleShot(0, this, [this] {
    // Consent may have been withdrawn since the call was queued. With this as the timer's context,
    // the call is dropped if the window object is gone.
    if (consent_) QMetaObject::invokeMethod(root_, "caretToEnd");
  });
}

void FeedbackWindow::SetStatus(const QString& text) { root_->setProperty("status", text); }

void FeedbackWindow::Show() { ReportsWindowFrame::ShowCentred(*window_); }

void FeedbackWindow::BringForward() { WindowFront::Restore(*window_); }

bool FeedbackWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::Close) {
    // A kind with this flag refuses to close during a send; for the others, closing cancels the
    // send.
    if (kind_.StaysOpenWhileSending && sending_) {
      event->ignore();
      return true;
    }
    if (!closed_) {
      closed_ = true;
      SetConsent(false);
      // Emitted on a later pass of the event loop, so a listener that deletes this object does not
      // do so inside its own event filter. closed_ keeps it to one signal.
      QTimer::singleShot(0, this, [this] { Q_EMIT Closed(); });
    }
  }
  return QObject::eventFilter(watched, event);
}

bool FeedbackWindow::Close() {
  if (closed_) return true;
  // The close event passes through eventFilter before this returns, so closed_ tells whether the
  // closing was accepted or refused.
  window_->close();
  return closed_;
}

void FeedbackWindow::SetConsent(bool allowed) {
  consent_ = allowed;
  root_->setProperty("consent", allowed);
  if (allowed) return;
  // Resetting sending_ as well lets a new send start once consent returns, while the cancelled one
  // finds its token cancelled and leaves the window alone.
  if (sending_) sending_->Cancel();
  sending_.reset();
  offered_.clear();
  sent_ = false;
  root_->setProperty("text", QString());
  SetStatus(QString());
  root_->setProperty("sending", false);
}

void FeedbackWindow::Offer(const QString& text) {
  // With "abc" offered and still in the box, a new offer replaces it; once the user makes it
  // "abcd", the offer is ignored. A running send also blocks it.
  if (!consent_ || !FeedbackReport::IsUntouched(Text(), offered_, sending_ != nullptr, sent_)) return;
  offered_ = text;
  sent_ = false;
  SetStatus(QString());
  SetText(text);
}

void FeedbackWindow::OnEdited(const QString& text) {
  root_->setProperty("text", text);
  // Typing after a successful send removes the sent message; an empty box keeps it.
  if (!text.isEmpty() && sent_) {
    sent_ = false;
    SetStatus(QString());
  }
}

void FeedbackWindow::OnSend() { Unawaited::Run(SendAsync()); }

void FeedbackWindow::OnConsent() {
  if (goToSetting_) goToSetting_(QStringLiteral("general"), QStringLiteral("reportConsent.toggle"));
}

void FeedbackWindow::Finish(const std::shared_ptr<CancellationSource>& source) {
  // A run that is no longer the current one must not end another's sending state.
  if (sending_ != source) return;
  sending_.reset();
  root_->setProperty("sending", false);
}

QCoro::Task<void> FeedbackWindow::SendAsync() {
  const QString text = Text();
  // Trimming only decides whether there is anything to send; the text goes out as typed.
  if (!consent_ || sending_ || text.trimmed().isEmpty()) co_return;
  QPointer<FeedbackWindow> self(this);
  const auto source = std::make_shared<CancellationSource>();
  sending_ = source;
  root_->setProperty("sending", true);
  SetStatus(Key(QStringLiteral("bugReport.sending")));
  const auto [appVersion, osVersion] = versions_();
  CoreBridge::Json answer;
  try {
    answer = CoreBridge::BugReportJson(
        FeedbackReport::Request(kind_.Mode, text, appVersion, osVersion, QDateTime::currentMSecsSinceEpoch()));
  } catch (const CoreRefusedException&) {
    // The refused request holds the user's text: it is neither shown nor logged.
    answer = {{"refusal", "rejected"}};
  }
  if (const auto refusal = answer.find("refusal"); refusal != answer.end() && refusal->is_string()) {
    SetStatus(Key(QStringLiteral("bugReport.error.") + QString::fromStdString(refusal->get<std::string>())));
    Finish(source);
    co_return;
  }
  // A copy in the coroutine's frame, which outlives the window if that is destroyed during the
  // call.
  const ReportFunction report = report_;
  const CancellationToken token = source->Token();
  try {
    const BugReportSender::Result result =
        co_await report(QString::fromStdString(answer.value("json", std::string())), std::nullopt, token);
    // After a cancellation SetConsent(false) has already reset the sending state, so Finish is not
    // needed.
    if (!self || token.IsCancellationRequested()) co_return;
    if (result.Sent()) {
      // Only success empties the box; after a failure the text stays for another try.
      root_->setProperty("text", QString());
      sent_ = true;
      SetStatus(Key(kind_.SentKey));
    } else {
      SetStatus(Key(QStringLiteral("bugReport.error.") + result.Outcome));
    }
  } catch (const std::exception&) {
    if (!self || token.IsCancellationRequested()) co_return;
    SetStatus(Key(QStringLiteral("bugReport.error.unavailable")));
  }
  Finish(source);
}
