#include <QtQuick/QQuickWindow>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Windows/ForegroundApp.h"
#include "Windows/VisibleQuestion.h"
#include "Windows/WasapiSourceListing.h"

void MeetingControl::SuggestMeeting(const QString& identity, const QString& application, const QString& service) {
  if (suggestion_ || identity == lastSuggestedIdentity_) return;
  lastSuggestedIdentity_ = identity;
  lastSuggestedApplication_ = application;
  const QString name = suggestedApplication_ ? suggestedApplication_->Name() : application;
  suggestion_ = std::make_unique<MeetingSuggestionWindow>(strings_.Current(), name);
  MeetingSuggestionWindow* window = suggestion_.get();
  connect(window, &MeetingSuggestionWindow::Started, this, [this, application, service] {
    if (run_) return;
    detectedName_ = application;
    acceptedApplication_ = suggestedApplication_;
    AppLog::Note(QStringLiteral("встреча по предложению: ") + application +
                 (service.isEmpty() ? QString() : QStringLiteral(" / ") + service));
    const bool subtitles = SubtitlesRunning && SubtitlesRunning();
    if (wiring_.Session->CurrentState() != DictationSession::State::Idle && !subtitles) {
      startWhenFree_ = true;
      AppLog::Note(QStringLiteral("встреча по предложению: идёт надиктовка — начнётся, когда она кончится"));
      return;
    }
    if (wiring_.Dispatch) wiring_.Dispatch(QStringLiteral("recordMeeting"));
  });
  connect(window, &MeetingSuggestionWindow::Declined, this, [this, identity, application] {
    Decline(identity);
    AppLog::Note(QStringLiteral("встречу отклонили: ") + application);
  });
  connect(window, &MeetingSuggestionWindow::Closed, this, [this, window] {
    if (suggestion_.get() == window) suggestion_.release()->deleteLater();
  });
  VisibleQuestion::Show(window->Window());
}

void MeetingControl::Decline(const QString& identity) {
  double lifetime = DefaultDeclineSeconds;
  bool remembered = false;
  try {
    const CoreBridge::MeetingDeclinePolicyRecord policy = CoreBridge::MeetingDeclinePolicy(identity);
    remembered = policy.Remembered;
    lifetime = policy.ForgetAfterSeconds;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("встреча: правило отказа не ответило — ") + AppLog::Loggable(failure));
  }
  // Outside the policy's guard: a failure of the store is its own, not the policy's.
  if (remembered) {
    wiring_.Settings.Declined(identity);
    return;
  }
  sessionDeclines_.insert(identity, QDateTime::fromSecsSinceEpoch(UnixNow(), Qt::UTC));
  declineLifetimes_.insert(identity, lifetime);
}

void MeetingControl::ForgetEndedCallDeclines() {
  const std::int64_t now = UnixNow();
  for (auto declined = sessionDeclines_.begin(); declined != sessionDeclines_.end();) {
    // The binding answers 0 for a policy that names no lifetime: such a refusal lasts the default.
    const double recorded = declineLifetimes_.value(declined.key(), 0);
    const double lifetime = recorded > 0 ? recorded : DefaultDeclineSeconds;
    if (static_cast<double>(now - declined.value().toSecsSinceEpoch()) >= lifetime) {
      declineLifetimes_.remove(declined.key());
      declined = sessionDeclines_.erase(declined);
    } else {
      ++declined;
    }
  }
}

void MeetingControl::ForgetStoredCallDeclines() {
  try {
    wiring_.Settings.KeepOnlyDeclines([](const QString& identity) {
      try {
        return CoreBridge::MeetingDeclinePolicy(identity).Remembered;
      } catch (const CoreRefusedException&) {
        return true;
      } catch (const std::invalid_argument&) {
        return true;
      }
    });
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("встреча: старые отказы не вычистились — ") + AppLog::Loggable(failure));
  }
}

void MeetingControl::AskAboutEnd() {
  const std::int64_t now = UnixNow();
  const auto [present, sounding] = MeetingPresence();
  ObserveMeetings();
  if (keptThroughSilence_) {
    if (!sounding) return;
    keptThroughSilence_ = false;
  }
  try {
    const CoreBridge::MeetingEndPolicyRecord answer = CoreBridge::MeetingEndPolicy(present, sounding, now, silenceStart_);
    silenceStart_ = answer.SilenceStartedAt;
    if (answer.State == QLatin1String("recording")) {
      if (countdown_) countdown_->Window().hide();
    } else if (answer.State == QLatin1String("countingDown")) {
      ShowCountdown(answer.SecondsRemaining);
    } else if (answer.State == QLatin1String("shouldEnd")) {
      if (countdown_) countdown_->Window().hide();
      AppLog::Note(QStringLiteral("встреча кончилась сама: тишина дольше отсчёта"));
      ToggleMeeting();
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("правило конца встречи: ") + AppLog::Loggable(failure));
  }
}

void MeetingControl::ShowCountdown(std::int32_t seconds) {
  if (!countdown_) {
    countdown_ = std::make_unique<EndCountdownWindow>(strings_.Current());
    connect(countdown_.get(), &EndCountdownWindow::ContinueAsked, this, [this] {
      silenceStart_.reset();
      keptThroughSilence_ = true;
      if (countdown_) countdown_->Window().hide();
    });
  }
  countdown_->Seconds = seconds;
  countdown_->ShowCountdown();
  if (!countdown_->Window().isVisible()) countdown_->Window().show();
}

QString MeetingControl::MetWith() {
  try {
    QList<CoreBridge::MeetingAudioSource> sources;
    for (const AudioSource& application : WasapiSourceListing::Applications()) sources.append({application.Name(), true});
    return CoreBridge::MeetingResolveSource(sources, ForegroundApp::Now().App, detectedName_);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("имя встречи: ") + AppLog::Loggable(failure));
    return {};
  }
}
