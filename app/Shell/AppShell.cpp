#include "Shell/AppShell.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/AudioMeter.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/EventLoopWait.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Reports/ReportsPresentation.h"
#include "Settings/SettingsWindow.h"
#include "Shell/Dictation/DictationPress.h"
#include "Shell/HangWatchdog.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/SingleInstance.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/ClipboardTurn.h"
#include "Windows/MachineFacts.h"
#include "Windows/MessageWindow.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/ProgramFile.h"
#include "Windows/ShellOpen.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/WindowsHotkeys.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// Calls are looked for every 100 ticks (5 s) without a meeting; with one, the end question and
// the summary confirmation come every 20 ticks (1 s).
constexpr int ObserveEvery = 100;
constexpr int EndQuestionEvery = 20;
constexpr int ConfirmationEvery = 20;
constexpr double LateTickMs = 150;

}  // namespace

Strings AppShell::InterfaceStrings() { return Strings::For(InterfaceLanguage()); }

QString AppShell::InterfaceLanguage() {
  return CoreBridge::InterfaceLanguage(InterfaceLanguageStore().Preferred(SystemUiLanguages::Preferred()), QString());
}

Strings AppShell::StringsFor(const QString& chosen) {
  return Strings::For(CoreBridge::InterfaceLanguage(SystemUiLanguages::Preferred(), chosen));
}

AppShell::AppShell(ShellFeatures features, QObject* parent)
    : QObject(parent),
      Clock([] { return TranscriptTimeline::Now(); }),
      Mark([](const QString& label, const QString& text) { TranscriptTimeline::Mark(label, text); }),
      features_(std::move(features)),
      strings_(features_.Texts ? *features_.Texts : SharedStrings(InterfaceStrings())),
      labelKeys_(CoreBridge::MenuLabelKeys()),
      defaultShortcuts_(ShortcutsFromCore()) {
  window_ = std::make_unique<MessageWindow>(QStringLiteral("Pelkovox.Shell"));
  connect(window_.get(), &MessageWindow::Closing, this, &AppShell::SystemAsksToClose);
  tray_ = std::make_unique<WindowsTray>(*window_, QStringLiteral("Pelkovox"), IconPath(), std::nullopt);
  hotkeys_ = std::make_unique<WindowsHotkeys>(*window_);
  hotkeys_->Log = [](const QString& line) { AppLog::Note(line); };
  overlays_ = std::make_unique<OverlayPresenter>([this](const QString& surface) { return SurfaceWindow(surface); });
  composer_ = std::make_unique<TrayMenuComposer>(
      [this](const QString& role) { return Describe(role); },
      [this](const CoreBridge::MenuLabel& label) { return ReportsPresentation::Formatted(strings_.Current().get_Item(label.Key), label.Args); });
  BuildActions();
  MakeDictationWiring();

  AppLog::MarkLaunch(AppVersion());
  TranscriptTimeline::SetSink([](const QString& line) { AppLog::Note(line); });

  pump_.setInterval(PumpIntervalMs);
  pump_.setTimerType(Qt::PreciseTimer);
  connect(&pump_, &QTimer::timeout, this, &AppShell::PumpTick);
  startupProblems_.setSingleShot(true);
  startupProblems_.setInterval(StartupProblemsDelayMs);
  connect(&startupProblems_, &QTimer::timeout, this, [this] {
    if (!disposed_) features_.Windows->CheckStartupProblems();
  });
}

AppShell::~AppShell() { Dispose(); }

void AppShell::MakeDictationWiring() {
  auto refresh = [this] {
    if (!disposed_) RefreshMenu();
  };
  if (PressSession* session = features_.Dictation->Presses()) {
    DictationPress::Wiring wiring;
    wiring.Session = session;
    wiring.Hotkeys = hotkeys_.get();
    wiring.Window = window_.get();
    wiring.Features = features_;
    wiring.RefreshMenu = refresh;
    wiring.RegisterAllCombos = [this] {
      if (!disposed_) combos_->RegisterAllCombos();
    };
    wiring.SetDictationRole = [this](const QString& role) { dictationRole_ = role; };
    wiring.DictationRole = [this] { return dictationRole_; };
    press_ = std::make_unique<DictationPress>(std::move(wiring));
  }
  ShellHotkeys::Wiring combos;
  combos.Hotkeys = hotkeys_.get();
  combos.OnAction = [this](const QString& role) {
    if (!disposed_) OnAction(role);
  };
  combos.RefreshMenu = refresh;
  combos.PressDelivery = [this](const QString& role, const KeyCombo& combination, bool hook,
                                std::optional<DictationSession::PressMode> mode, bool bare) -> WindowsHotkeys::KeyCallback {
    if (!press_) return [](bool, std::int64_t) {};
    return press_->DictationPressDelivery(role, combination, hook, mode, bare);
  };
  combos.HoverHeld = [this] {
    if (!disposed_) features_.Services->HoverHeld();
  };
  combos.HoverReleased = [this] {
    if (!disposed_) features_.Services->HoverReleased();
  };
  combos.RegisterSmartKeyboard = [this] {
    if (!disposed_) features_.Services->RegisterSmartKeyboardHotkeys();
  };
  combos.SmartKeyboardUndoModifier = [this] { return features_.Services->SmartKeyboardUndoModifier(); };
  combos.Text = [this](const QString& key) { return strings_.Current().get_Item(key); };
  combos_ = std::make_unique<ShellHotkeys>(std::move(combos));
}

void AppShell::HandleDictationPress(const QString& role, const QString& source, std::int64_t timestamp) {
  if (press_ && !disposed_) press_->HandleDictationPress(role, source, timestamp);
}

void AppShell::ShowOwnMenu(int x, int y) {
  if (disposed_) return;
  // The keyboard's layouts may have changed since the menu was composed.
  SmartKeyboardServices::RefreshSmartKeyboardAvailability();
  ownMenu_ = std::make_unique<TrayMenuWindow>(AppVersion());
  ownMenu_->ShowAt(menu_, QPoint(x, y), [this](const QString& role) { OnMenuAction(role); });
}

bool AppShell::Notify(const QString& title, const QString& text) { return !disposed_ && tray_->Notify(title, text); }

void AppShell::Start() {
  if (started_ || disposed_) return;
  started_ = true;
  features_.Meetings->ForgetDeclines();
  combos_->RegisterAllCombos();
  tray_->Install([this](const QString& role) { OnMenuAction(role); });
  tray_->MenuPresenter = [this](int x, int y) { ShowOwnMenu(x, y); };
  // The tray's notifications announce finished meeting summaries: a click opens the last one.
  connect(tray_.get(), &WindowsTray::NotificationClicked, this, [this] {
    const QString meeting = features_.Meetings->LastSummarizedMeeting();
    OpenHistory(meeting, meeting.isEmpty() ? QString() : QStringLiteral("summary"));
  });
  features_.Services->StartUsage();
  features_.Services->StartSmartKeyboard();
  RefreshMenu();
  pump_.start();
  features_.Dictation->WarmUp();
  features_.Windows->MakeHud();
  features_.Dictation->PrewarmMicrophone();
  // From here on every microphone opening writes its timing to the program log.
  WasapiSourceListing::SetLog(&AppLog::Note);
  features_.Services->WarmTranslator();
  if (int unfinished = features_.Meetings->MarkUnfinished(); unfinished > 0) {
    AppLog::Note(QStringLiteral("встреч без конца помечено прерванными: ") + QString::number(unfinished));
  }
  features_.Windows->ShowFirstRun();
  startupProblems_.start();
  features_.Services->StartUpdateWatches();
  features_.Services->StartReports();
}

void AppShell::PumpTick() {
  // The exit waits for a meeting's end with the event loop running: nothing new starts meanwhile.
  if (disposed_) return;
  const double now = Clock();
  const bool recording = features_.Dictation->State() == DictationSession::State::Recording;
  if (hadTick_ && now - previousTick_ > LateTickMs && recording) {
    Mark(QStringLiteral("насос интерфейса опоздал"),
         QString::number(std::llround(now - previousTick_)) + QStringLiteral(" мс между тиками вместо 50"));
  }
  previousTick_ = now;
  hadTick_ = true;

  ShellMeetings& meetings = *features_.Meetings;
  if (!meetings.Running()) {
    if (++observeTicks_ >= ObserveEvery) {
      observeTicks_ = 0;
      meetings.ObserveMeetings();
    }
  } else {
    meetings.RecoverCapture();
  }
  // The summary question shows once a meeting has ended, mostly with nothing recording: its
  // countdown goes on whatever the session does.
  if (++confirmationTicks_ >= ConfirmationEvery) {
    confirmationTicks_ = 0;
    meetings.TickConfirmation();
  }
  if (!recording) {
    // The next run's meter starts from silence, not from where this one ended.
    level_ = 0;
    return;
  }

  // The feedback's timer stops while subtitles or a meeting show; this keeps the HUD current then.
  features_.Dictation->UpdateHud();
  level_ = CoreBridge::AudioLevel(features_.Dictation->CurrentRms(), level_);
  features_.Windows->ShowLevel(level_);
  if (!meetings.Running() && features_.Subtitles->Exists()) features_.Subtitles->Pump();
  features_.Subtitles->ShowStatus();
  if (features_.Secretary->Exists()) features_.Secretary->Pump();
  if (meetings.Running()) meetings.Pump();
  meetings.PumpPresentation();
  if (meetings.Running() && ++endQuestionTicks_ >= EndQuestionEvery) {
    endQuestionTicks_ = 0;
    meetings.AskAboutEnd();
  }
}

void AppShell::FinishPastesForExit() {
  // A paste on its way gives the user's clipboard back before the program goes; one that waits on
  // a clipboard another program holds past the bound is left.
  if (!RunEventsUntil(&ClipboardTurn::AllFree, PastesExitWaitMs)) AppLog::Note(QStringLiteral("выход: вставка не вернула буфер обмена за %1 с").arg(PastesExitWaitMs / 1000));
}

void AppShell::Dispose() {
  features_.Services->DisposeReports();
  if (disposed_) return;
  disposed_ = true;
  HangWatchdog::Instance().Stop();
  // Before the subtitles are saved: the meeting hands them back at its end.
  features_.Meetings->EndForExit();
  features_.Subtitles->SaveForExit();
  features_.Secretary->SaveForExit();
  features_.Dictation->KeepForExit();
  FinishPastesForExit();
  features_.Services->StopForExit();
  SettingsWindow::CancelLanguageModelDownloads();
  features_.Windows->CloseForExit();
  features_.Dictation->ReleaseMicrophone();

  std::shared_ptr<ShellServices> services = features_.Services;
  // The local models are let go on a thread of their own, beside the final usage send. The exit
  // waits for them at most LocalModelsWaitMs; a release still waiting then for an answer in
  // progress is left to end by itself: it holds the services it releases, so nothing it uses goes
  // away under it.
  const auto releaseDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LocalModelsWaitMs);
  auto released = std::make_shared<std::promise<void>>();
  std::future<void> releasing = released->get_future();
  std::thread release([services, released] {
    services->ReleaseLocalModels();
    released->set_value();
  });
  // The final usage send gets at most 3 s: then it is cancelled and its thread joined, so that
  // nothing of it is left for the exit to wait on.
  CancellationSource bound;
  std::future<void> sending =
      std::async(std::launch::async, [services, token = bound.Token()] { services->SendUsageFinal(token); });
  if (sending.wait_for(std::chrono::milliseconds(FinalUsageWaitMs)) != std::future_status::ready) bound.Cancel();
  sending.wait();
  if (releasing.wait_until(releaseDeadline) == std::future_status::ready) {
    release.join();
  } else {
    AppLog::Note(QStringLiteral("локальные модели не отпустились за %1 с — выход их не ждёт").arg(LocalModelsWaitMs / 1000));
    release.detach();
  }

  pump_.stop();
  startupProblems_.stop();
  if (press_) press_->DisposeDictationPress();
  features_.Dictation->Dispose();
  features_.Services->DisposeTranslatorAndKeyboard();
  combos_->DisposeAll();
  hotkeys_->Dispose();
  overlays_->Dispose();
  tray_->Dispose();
  // Destroying the hidden window posts the quit message that ends the UI loop.
  window_->Dispose();
}

void AppShell::RestartApplication() {
  const QString program = ProgramFilePath();
  if (program.isEmpty()) {
    AppLog::Note(QStringLiteral("перезапуск: не знаем своего пути"));
    return;
  }
  // The new copy inherits the mark with this process's environment and waits for this one to let
  // go of its claim; this copy's later children are ordinary launches again.
  qputenv(SingleInstance::RestartVariable, "1");
  const bool started = ShellOpen(program);
  const DWORD failure = NativeMethods::GetLastError();
  qunsetenv(SingleInstance::RestartVariable);
  if (!started) {
    AppLog::Note(QStringLiteral("перезапуск: не вышло — код Windows ") + QString::number(failure));
    return;
  }
  features_.Windows->MarkFirstRunRestarting();
  Dispose();
}

void AppShell::OpenMyReports(std::optional<std::int64_t> report) {
  if (!disposed_) features_.Windows->OpenMyReports(report);
}

KeyCombo AppShell::DefaultCombo(const QString& role) {
  const WindowsHotkeyDefaults::Entry entry = WindowsHotkeyDefaults::Of(role);
  return KeyCombo{WindowsKeyCodes::CodeFor(entry.Key), entry.Modifiers};
}

QString AppShell::AppVersion() { return MachineFacts::AppVersion(); }

std::optional<QString> AppShell::IconPath() {
  try {
    const QString path = ProgramFolder() + QStringLiteral("/Pelkovox.ico");
    if (QFileInfo::exists(path)) return path;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::int64_t AppShell::Tick() { return static_cast<std::int64_t>(NativeMethods::GetTickCount64()); }

void AppShell::OpenHistory(const QString& meetingId, const QString& tab) {
  if (!disposed_) features_.Windows->OpenHistory(meetingId, tab);
}
