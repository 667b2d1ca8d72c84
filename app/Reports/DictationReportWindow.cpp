/*
 * Pages through the kept dictations on a Qt Quick surface, prepares the shown one's audio for
 * playing and attaching, and sends a report on it. SetConsent is the gate: turning consent on
 * loads the list and selects its first entry, turning it off cancels running work and empties the
 * form. SelectAsync and SendAsync share busy_, so neither starts while the other holds it, and
 * both check that the form still exists after a suspension. The window class hosts the surface,
 * and closing it withdraws consent from the form.
 */
#include "Reports/DictationReportWindow.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSysInfo>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <stop_token>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/OnThreadPool.h"
#include "Reports/ReportsPresentation.h"
#include "Reports/ReportsWindowFrame.h"
#include "Windows/MachineFacts.h"
#include "Windows/WindowFront.h"
#include "Foundation/Unawaited.h"

namespace {

// The fields the user types in, and the read-only ones beside them.
constexpr const char* dictationReportFields[] = {"recognized", "recognizedExpected", "translated",
                                                 "translatedExpected", "email", "problem"};

}  // namespace

// The surface is held as a bare pointer and written to even from the destructor, so it must
// outlive the form.
DictationReportForm::DictationReportForm(Strings strings, QQuickItem* surface, Dictations dictations,
                                         ReportFunction report, bool consent,
                                         std::function<void(const QString&, const QString&)> goToSetting)
    : strings_(std::move(strings)),
      surface_(surface),
      dictations_(std::move(dictations)),
      report_(std::move(report)),
      goToSetting_(std::move(goToSetting)) {
  QVariantMap texts;
  for (const char* key : {"previous", "next", "play", "pause", "recognized", "recognizedExpected", "translated",
                          "translatedExpected", "email", "problem", "privacy", "send"}) {
    // The surface gets the short name: "send" holds the text looked up under "bugReport.send".
    texts.insert(QString::fromLatin1(key), Text((std::string("bugReport.") + key).c_str()));
  }
  texts.insert(QStringLiteral("consentBanner"), ReportsPresentation::ConsentBannerText(strings_));
  texts.insert(QStringLiteral("consentAction"), Text("reports.consent.go"));
  surface_->setProperty("texts", texts);
  // These signals are matched by name at run time, so renaming one on either side gives no compile
  // error, only a button that does nothing.
  connect(surface_, SIGNAL(previousClicked()), this, SLOT(OnPrevious()));
  connect(surface_, SIGNAL(nextClicked()), this, SLOT(OnNext()));
  connect(surface_, SIGNAL(playClicked()), this, SLOT(OnPlay()));
  connect(surface_, SIGNAL(sendClicked()), this, SLOT(OnSend()));
  connect(surface_, SIGNAL(consentClicked()), this, SLOT(OnConsent()));
  playing_.setInterval(200);
  connect(&playing_, &QTimer::timeout, this, &DictationReportForm::ShowPlaying);
  consent_ = !consent;  // so that the first call takes effect either way
  SetConsent(consent);
}

DictationReportForm::~DictationReportForm() { SetConsent(false); }

QString DictationReportForm::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

QString DictationReportForm::AudioPath() const { return audio_ ? audio_->Path() : QString(); }

void DictationReportForm::SetStatus(const QString& status) { surface_->setProperty("status", status); }

// Each field is a surface property named with a "Text" suffix: "email" is read from "emailText".
// SetField builds the same name.
QString DictationReportForm::Field(const char* name) const {
  return surface_->property((std::string(name) + "Text").c_str()).toString();
}

void DictationReportForm::SetField(const char* name, const QString& text) {
  surface_->setProperty((std::string(name) + "Text").c_str(), text);
}

void DictationReportForm::ClearFields() {
  for (const char* name : dictationReportFields) SetField(name, QString());
}

void DictationReportForm::UpdateButtons() {
  // An empty list makes ready false, which also keeps kept_ from being indexed below. With three
  // kept and index_ 0, previous is off and next is on (0 < 2); at index_ 2 it is the other way
  // round.
  const bool ready = !busy_ && !kept_.empty();
  const int count = static_cast<int>(kept_.size());
  surface_->setProperty("previousEnabled", ready && index_ > 0);
  surface_->setProperty("nextEnabled", ready && index_ < count - 1);
  surface_->setProperty("sendEnabled", ready && !sent_.contains(kept_[static_cast<std::size_t>(index_)].Id));
  surface_->setProperty("playEnabled", playerOpen_);
}

// Each timeout of playing_ comes back here, so the polling ends itself once the player no longer
// plays.
void DictationReportForm::ShowPlaying() {
  const bool playing = player_.IsPlaying();
  surface_->setProperty("playing", playing);
  if (playing) {
    playing_.start();
  } else {
    playing_.stop();
  }
}

void DictationReportForm::ReleaseAudio() {
  // The player lets go of the audio before the object behind its path is disposed. The Play button
  // is not refreshed here, so callers follow with UpdateButtons.
  player_.Close();
  playerOpen_ = false;
  if (audio_) audio_->Dispose();
  audio_.reset();
  attachment_.reset();
  ShowPlaying();
}

// Turning consent on twice changes nothing, while turning it off runs in full each time. The list
// is read only on the change from off to on, so later dictations appear after the next such
// change.
void DictationReportForm::SetConsent(bool allowed) {
  const bool before = consent_;
  consent_ = allowed;
  surface_->setProperty("consent", allowed);
  if (allowed) {
    if (before) return;
    kept_.clear();
    if (dictations_) kept_ = dictations_();
    Unawaited::Run(SelectAsync(0));
    return;
  }
  // Cancelling stops the work, and dropping busy_ makes the coroutine's closing busy_ == source
  // test fail. A new selection can then start as soon as consent returns.
  if (busy_) busy_->Cancel();
  busy_.reset();
  kept_.clear();
  sent_.clear();
  index_ = 0;
  ClearFields();
  // A cancelled send returns without enabling the group again, so it is done here.
  surface_->setProperty("groupEnabled", true);
  surface_->setProperty("dictationShown", false);
  surface_->setProperty("translationShown", false);
  SetStatus(Text("bugReport.empty"));
  ReleaseAudio();
  UpdateButtons();
}

QCoro::Task<void> DictationReportForm::SelectAsync(int index) {
  if (!consent_ || busy_) co_return;
  ReleaseAudio();
  surface_->setProperty("dictationShown", !kept_.empty());
  if (kept_.empty()) {
    SetStatus(Text("bugReport.empty"));
    UpdateButtons();
    co_return;
  }
  // The paging slots pass their index unchecked: with three kept, -1 becomes 0 and 3 becomes 2.
  // The clamp needs a non-empty list, which the return above ensures.
  index_ = std::clamp(index, 0, static_cast<int>(kept_.size()) - 1);
  // A copy, because SetConsent(false) can clear kept_ while this coroutine is suspended.
  const LastDictation dictation = kept_[static_cast<std::size_t>(index_)];
  SetField("recognized", dictation.Recognized);
  SetField("recognizedExpected", dictation.Recognized);
  SetField("translated", dictation.Translated.value_or(QString()));
  SetField("translatedExpected", dictation.Translated.value_or(QString()));
  surface_->setProperty("translationShown", dictation.TargetLanguage.has_value());
  // No temporaries of a conditional expression in a coroutine's frame: GCC 12 destroys them twice.
  QString status;
  if (sent_.contains(dictation.Id)) status = Text("bugReport.sent");
  SetStatus(status);
  // Without samples there is nothing to play or attach, but busy_ stays empty, so an unsent
  // dictation can still be reported without audio.
  if (!dictation.Samples) {
    SetStatus(Text("bugReport.audioTooLong"));
    UpdateButtons();
    co_return;
  }
  // The form may be destroyed during a co_await, so self is tested before members are touched
  // again. The local source stays valid after busy_ is dropped and identifies this run.
  const QPointer<DictationReportForm> self(this);
  const auto source = std::make_shared<CancellationSource>();
  busy_ = source;
  std::shared_ptr<DictationReportAudio> audio;
  try {
    audio = std::make_shared<DictationReportAudio>(*dictation.Samples);
    co_await player_.OpenAsync(audio->Path());
    if (!self) co_return;
    playerOpen_ = true;
  } catch (const std::exception&) {
    // Failing to open only turns Play off; if the audio object was made, its attachment is still
    // prepared below.
    if (!self) co_return;
    playerOpen_ = false;
  }
  // Play becomes usable here, while busy_ keeps paging and sending disabled until the attachment
  // is done.
  UpdateButtons();
  bool kept = false;
  const CancellationToken token = source->Token();
  if (audio && !token.IsCancellationRequested()) {
    // The pool work listens to a std::stop_token, so a cancellation is passed on to this stop
    // source. The lambda shares both audio and stop, which keeps them alive even if the form goes
    // first.
    auto stop = std::make_shared<std::stop_source>();
    const CancellationToken::Registration stopping = token.Register([stop] { stop->request_stop(); });
    try {
      const std::function<std::optional<DictationReportAudio::ReportAttachment>()> prepare = [audio, stop] {
        return audio->Attachment(stop->get_token());
      };
      std::optional<DictationReportAudio::ReportAttachment> prepared = co_await OnThreadPool(prepare);
      if (!self) co_return;
      if (!token.IsCancellationRequested()) {
        // From here ReleaseAudio is responsible for disposing the audio. An empty result leaves it
        // playable but unattached.
        audio_ = audio;
        kept = true;
        if (prepared) {
          attachment_ = BugReportSender::Attachment{prepared->Bytes, prepared->FileName, prepared->MediaType};
        } else {
          SetStatus(Text("bugReport.audioTooLong"));
        }
      }
    } catch (const std::exception&) {
      if (!self) co_return;
      if (!token.IsCancellationRequested()) {
        // Closed first, because kept is still false and the audio is disposed at the end.
        player_.Close();
        playerOpen_ = false;
        SetStatus(Text("bugReport.audioTooLong"));
      }
    }
  }
  if (busy_ == source) {
    busy_.reset();
    UpdateButtons();
  }
  if (audio && !kept) audio->Dispose();
}

void DictationReportForm::Play() {
  // One button toggles between playing and pausing. ShowPlaying follows even after a failure, so
  // the button and the polling match what the player really does.
  if (!consent_) return;
  try {
    if (player_.IsPlaying()) {
      player_.Pause();
    } else {
      player_.Play();
    }
  } catch (const std::exception&) {
    SetStatus(Text("bugReport.audioTooLong"));
  }
  ShowPlaying();
}

QCoro::Task<void> DictationReportForm::SendAsync() {
  if (!consent_ || busy_ || kept_.empty()) co_return;
  const LastDictation dictation = kept_[static_cast<std::size_t>(index_)];
  if (sent_.contains(dictation.Id)) co_return;
  const QPointer<DictationReportForm> self(this);
  const auto source = std::make_shared<CancellationSource>();
  busy_ = source;
  // Locks the fields so that they cannot change during the sending; a run that still owns busy_
  // unlocks them at the end.
  surface_->setProperty("groupEnabled", false);
  UpdateButtons();
  SetStatus(Text("bugReport.sending"));
  CoreBridge::Json request = CoreBridge::Json::object();
  request["mode"] = "dictation";
  if (dictation.TargetLanguage) request["mode"] = "dictationTranslate";
  request["problemDescription"] = Field("problem").toStdString();
  request["appVersion"] = MachineFacts::FourPartVersion().toStdString();
  request["osVersion"] = QSysInfo::prettyProductName().toStdString();
  request["sentAt"] = QDateTime::currentMSecsSinceEpoch();
  request["recognized"] = Field("recognized").toStdString();
  request["recognizedExpected"] = Field("recognizedExpected").toStdString();
  request["translated"] = Field("translated").toStdString();
  request["translatedExpected"] = Field("translatedExpected").toStdString();
  // The key is present in every request, as null when the dictation was not translated.
  request["targetLanguage"] = nullptr;
  if (dictation.TargetLanguage) request["targetLanguage"] = dictation.TargetLanguage->toStdString();
  request["email"] = Field("email").toStdString();
  request["components"] = nullptr;
  // Components text that does not parse costs only this field; the report still goes out.
  if (Components) {
    try {
      request["components"] = CoreBridge::Json::parse(Components().toStdString());
    } catch (const std::exception&) {
      request["components"] = nullptr;
    }
  }
  CoreBridge::Json answer;
  try {
    answer = CoreBridge::BugReportJson(request);
  } catch (const CoreRefusedException&) {
    // The refused request holds what the user dictated: it is neither shown nor logged.
    answer = {{"refusal", "rejected"}};
  }
  const CancellationToken token = source->Token();
  // Only a string counts as a refusal: "rejected" shows the text of "bugReport.error.rejected".
  // Nothing is sent or marked as sent, so the user can try again.
  if (const auto refusal = answer.find("refusal"); refusal != answer.end() && refusal->is_string()) {
    SetStatus(Text((std::string("bugReport.error.") + refusal->get<std::string>()).c_str()));
  } else {
    // Copies in the coroutine's frame, so the function and the attachment stay valid if the form
    // is destroyed or releases its audio during the call.
    const ReportFunction report = report_;
    const std::optional<BugReportSender::Attachment> attachment = attachment_;
    try {
      const BugReportSender::Result result =
          co_await report(QString::fromStdString(answer.value("json", std::string())), attachment, token);
      // When cancelled, SetConsent(false) has already reset the form, and a late answer must not
      // write over that.
      if (!self || token.IsCancellationRequested()) co_return;
      if (result.Sent()) {
        SetStatus(Text("bugReport.sent"));
        // Keeps Send disabled for this dictation, even after paging away and back, until withdrawn
        // consent clears sent_.
        sent_.insert(dictation.Id);
        Q_EMIT Sent(dictation.Id);
      } else {
        const QString failure = QStringLiteral("bugReport.error.") + result.Outcome;
        SetStatus(strings_.get_Item(failure));
      }
    } catch (const std::exception&) {
      if (!self || token.IsCancellationRequested()) co_return;
      SetStatus(Text("bugReport.error.unavailable"));
    }
  }
  if (busy_ == source) {
    busy_.reset();
    surface_->setProperty("groupEnabled", true);
    UpdateButtons();
  }
}

void DictationReportForm::OnPrevious() { Unawaited::Run(SelectAsync(index_ - 1)); }

void DictationReportForm::OnNext() { Unawaited::Run(SelectAsync(index_ + 1)); }

void DictationReportForm::OnPlay() { Play(); }

void DictationReportForm::OnSend() { Unawaited::Run(SendAsync()); }

// Only leads to the setting; the form itself changes when SetConsent is called.
void DictationReportForm::OnConsent() {
  if (goToSetting_) goToSetting_(QStringLiteral("general"), QStringLiteral("reportConsent.toggle"));
}

DictationReportWindow::DictationReportWindow(Strings strings, DictationReportForm::Dictations dictations,
                                             DictationReportForm::ReportFunction report, bool consent,
                                             std::function<void(const QString&, const QString&)> goToSetting)
    : window_(std::make_unique<QQuickWindow>()) {
  root_ = ReportsWindowFrame::Host(*window_, QStringLiteral("DictationReportWindow"), {650, 760}, {450, 0});
  // The title is read before strings is moved into the form.
  window_->setTitle(strings.get_Item(QStringLiteral("bugReport.window.title")));
  form_ = std::make_unique<DictationReportForm>(std::move(strings), root_, std::move(dictations), std::move(report),
                                                consent, std::move(goToSetting));
  // Hiding the window by any route counts as closing it.
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Close();
  });
}

DictationReportWindow::~DictationReportWindow() { Close(); }

void DictationReportWindow::Show() { ReportsWindowFrame::ShowCentred(*window_); }

void DictationReportWindow::BringForward() { WindowFront::Restore(*window_); }

void DictationReportWindow::Close() {
  if (closed_) return;
  // Set before window_->close(), because hiding the window enters Close again through
  // visibleChanged. The second call returns at once, so Closed is emitted once.
  closed_ = true;
  form_->SetConsent(false);
  window_->close();
  Q_EMIT Closed();
}
