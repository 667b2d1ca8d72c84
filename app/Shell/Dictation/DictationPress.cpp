/*
 * Carries dictation presses from keys and menu to the press session, and the session's answers
 * back to the watch on the held key. A key callback goes through HandleDictationPress; if that
 * began a run, it records the role and combination and starts the poll, which feeds hold, tap and
 * release to the session. The session's subscription then ends the watch, adds the Escape watch or
 * starts the secretary pipeline. Any call to the session may therefore end the watch, so hold_ is
 * tested again after such calls. The callbacks share alive_, which turns them into no-ops once
 * DisposeDictationPress has run.
 */
#include "Shell/Dictation/DictationPress.h"

#include "Foundation/AppLog.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Windows/MessageWindow.h"
#include "Windows/UiaTextReader.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"

namespace {

// Finishing does not count as busy, so a press during it is handled like one from Idle: it sets
// the role and captures a new target.
bool Busy(PressSession::State state) {
  return state == PressSession::State::WarmingUp || state == PressSession::State::Recording;
}

}  // namespace

DictationPress::DictationPress(Wiring wiring, QObject* parent)
    : QObject(parent),
      Now([] { return static_cast<std::int64_t>(NativeMethods::GetTickCount64()); }),
      CaptureTarget(&DictationPress::CaptureFront),
      with_(std::move(wiring)) {
  with_.Session->Subscribe(
      this, [this](PressMode mode) { OnPressModeChanged(mode); }, [this](State state) { OnStateChanged(state); });
  poll_.setInterval(PollIntervalMs);
  connect(&poll_, &QTimer::timeout, this, &DictationPress::PollDictationPress);
  // A lock or a sleep stops a held dictation; see OnSystemMessage.
  if (!NativeMethods::WTSRegisterSessionNotification(with_.Window->Handle(), NOTIFY_FOR_THIS_SESSION)) {
    // Only noted, because presses work without it; WM_WTSSESSION_CHANGE then does not arrive, so
    // lock and unlock go unnoticed.
    AppLog::Note(QStringLiteral("надиктовка: уведомления о блокировке сеанса не подключились, код ") +
                 QString::number(NativeMethods::GetLastError()));
  }
  // The handler never takes a message: the others and the default procedure see it too.
  with_.Window->Handlers.push_back([this, alive = alive_](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // The handler stays in the window's list after disposal; its own copy of alive_ keeps the flag
    // readable when this object is gone.
    if (*alive) OnSystemMessage(message, wParam);
    return std::nullopt;
  });
}

DictationPress::~DictationPress() { DisposeDictationPress(); }

void DictationPress::HandleDictationPress(const QString& role, const QString& source, std::int64_t timestamp) {
  ShellFeatures& f = with_.Features;
  if (f.Subtitles->Exists() && f.Subtitles->KeepsOwnHistory()) {
    f.Subtitles->Toggle();
    return;
  }
  if (f.Meetings->Running()) {
    AppLog::Note(QStringLiteral("надиктовка: нажатие «") + role +
                 QStringLiteral("» во время встречи проигнорировано — сессия занята её каналом"));
    return;
  }
  PressSession& session = *with_.Session;
  if (Busy(session.CurrentState())) {
    // While a run is on, another role's press is dropped, except plainDictation. During
    // translatedDictation a plainDictation press goes on to the session; the other way round it is
    // ignored. The role and the target of the run stay as they were.
    if (role != QLatin1String("plainDictation") && role != with_.DictationRole()) return;
  } else {
    with_.SetDictationRole(role);
    CaptureDictationTarget(source);
  }
  if (f.Secretary->Exists()) {
    // With a secretary run present, a double press throws the run away, while a single one stops
    // it.
    if (session.IsDoublePress(timestamp)) {
      f.Secretary->Cancel();
      session.CancelPress();
    } else {
      f.Secretary->Stop(QStringLiteral("secondPress"));
    }
  } else {
    session.Press(role == QLatin1String("translatedDictation"), source, timestamp);
  }
  if (with_.RefreshMenu) with_.RefreshMenu();
}

void DictationPress::CaptureDictationTarget(const QString& source) {
  // Cleared first, so the previous press's field cannot remain if the capture throws.
  with_.Session->SetInstantTarget(std::nullopt);
  // Only a key press leaves the user's window in front; a menu press remembers nothing, and says so.
  std::optional<InstantTargetMemory> target =
      source == QLatin1String("hotkey") ? CaptureTarget(source) : std::nullopt;
  // Built before the move below, which leaves `target` with a moved-from value.
  const QString text = target ? target->ToString() : QStringLiteral("ничего (впереди своё окно или его нет)");
  with_.Session->SetInstantTarget(std::move(target));
  // Written after the press has been handled.
  QMetaObject::invokeMethod(
      this, [text] { AppLog::Note(QStringLiteral("нажатие: запомнил ") + text); }, Qt::QueuedConnection);
}

std::optional<InstantTargetMemory> DictationPress::CaptureFront(const QString& source) {
  (void)source;
  if (!DictationMicrophoneStore().Load().RememberTarget) return std::nullopt;
  UiaTextReader reader;
  return InstantTargetMemory::Capture(&reader);
}

WindowsHotkeys::KeyCallback DictationPress::DictationPressDelivery(const QString& role, const KeyCombo& combination,
                                                                   bool hook, std::optional<PressMode> fixedMode,
                                                                   bool bare) {
  // Copies of the callback share this flag, so the release finds what its key-down decided.
  auto swallowed = std::make_shared<bool>(false);
  return [this, alive = alive_, role, combination, hook, fixedMode, bare, swallowed](bool down, std::int64_t at) {
    if (!*alive) return;
    PressSession& session = *with_.Session;
    if (!down) {
      // The release of a swallowed key-down is dropped too, and the flag is cleared for the next
      // press.
      if (std::exchange(*swallowed, false)) return;
      // Once StopPressWatch has emptied heldRole_, a late key-up does nothing here.
      if (heldRole_ == role) session.Release(at);
      return;
    }
    // An empty fixedMode also differs from Secretary, so a bare key without a fixed mode has to be
    // accepted by the session as well.
    if (bare && fixedMode != PressMode::Secretary && !session.AcceptsBareHold()) {
      *swallowed = true;
      return;
    }
    *swallowed = false;
    // Read before the press is handled, since handling changes the state. A press that ended a
    // run, or went to subtitles or a meeting with the session idle, starts no watch.
    const bool wasFree = !Busy(session.CurrentState());
    HandleDictationPress(role, QStringLiteral("hotkey"), at);
    if (!wasFree || session.CurrentState() == State::Idle) return;
    if (fixedMode) session.ResolvePressMode(*fixedMode);
    // Set after ResolvePressMode: a switch to Secretary runs StopPressWatch, which clears
    // heldRole_.
    heldRole_ = role;
    heldCombo_ = combination;
    heldByHook_ = hook;
    if (fixedMode == PressMode::Secretary) return;
    hold_.emplace(combination, at, KeyHeld);
    // A hook press is entered as held without reading the keyboard; for the others the first poll
    // runs at once, and may already end the watch.
    if (heldByHook_) {
      hold_->Sample(at, true);
    } else {
      PollDictationPress();
    }
    if (hold_) poll_.start();
  };
}

void DictationPress::PollDictationPress() {
  if (!hold_) return;
  PressSession& session = *with_.Session;
  const std::int64_t now = Now();
  const bool undecided = session.CurrentPressMode() == PressMode::Undecided;
  const HotkeyHold::Poll sample = hold_->Sample(now, undecided);
  if (undecided) {
    // For a hook press the session itself tells a tap from a hold; otherwise HotkeyHold's sample
    // decides.
    if (heldByHook_) {
      session.CheckPress(now, KeyHeld(heldCombo_));
    } else if (sample.Mode != PressMode::Undecided) {
      session.ResolvePressMode(sample.Mode);
    }
  }
  // The session's answers above may have ended the watch.
  if (!hold_) return;
  // Reports the moment the key went up, when known, rather than the later moment of the poll.
  if (sample.Released) session.ReleaseHold(hold_->ReleasedAt().value_or(now));
  if (sample.PollBroken && hold_) {
    if (hold_->ReleasedAt()) session.ReleaseHold(*hold_->ReleasedAt());
    AppLog::Note(QStringLiteral("надиктовка: опрос не увидел удержание, выключен до конца сеанса"));
    // Only the timer stops. heldRole_ and the Escape watch remain, so the key-up callback can
    // still reach the session.
    poll_.stop();
  }
}

// May be called repeatedly, as Finishing followed by Idle does. heldCombo_ and heldByHook_ keep
// old values, which the poll reads only while hold_ is set.
void DictationPress::StopPressWatch() {
  poll_.stop();
  hold_.reset();
  heldRole_.reset();
  if (escapeWatch_) std::exchange(escapeWatch_, nullptr)->Dispose();
}

void DictationPress::DisposeDictationPress() {
  // Runs once, whether called directly or from the destructor. The window must still exist then,
  // as its handle is needed below.
  if (!*alive_) return;
  *alive_ = false;
  StopPressWatch();
  NativeMethods::WTSUnRegisterSessionNotification(with_.Window->Handle());
}

void DictationPress::OnPressModeChanged(PressMode mode) {
  if (mode == PressMode::Secretary) {
    StopPressWatch();
    with_.Features.Secretary->StartPipeline();
    return;
  }
  if (mode != PressMode::HoldToTalk || escapeWatch_) return;
  try {
    escapeWatch_ = with_.Hotkeys->WatchEscape([this, alive = alive_] {
      if (*alive) with_.Session->CancelPress();
    });
  } catch (const std::exception& failure) {
    // The hold goes on without Escape.
    AppLog::Note(QStringLiteral("Escape не встал: ") + QString::fromUtf8(failure.what()));
  }
}

void DictationPress::OnStateChanged(State state) {
  if (state == State::Finishing) {
    StopPressWatch();
  } else if (state == State::Idle) {
    StopPressWatch();
    // The secretary run reports its usage and goes with the session.
    if (with_.Features.Secretary->Exists()) with_.Features.Secretary->EndWithSession();
  }
}

void DictationPress::OnSystemMessage(UINT message, WPARAM wParam) {
  const bool holding = with_.Session->CurrentPressMode() == PressMode::HoldToTalk;
  if ((message == WM_POWERBROADCAST && wParam == PBT_APMSUSPEND) ||
      (message == WM_WTSSESSION_CHANGE && wParam == WTS_SESSION_LOCK)) {
    // A run in toggle mode is left going; only hold-to-talk depends on a key-up that a lock or a
    // sleep could hide.
    if (holding) with_.Session->RequestStop();
  } else if ((message == WM_POWERBROADCAST && (wParam == PBT_APMRESUMESUSPEND || wParam == PBT_APMRESUMEAUTOMATIC)) ||
             (message == WM_WTSSESSION_CHANGE && wParam == WTS_SESSION_UNLOCK)) {
    if (with_.Hotkeys->HookThreadStarted()) with_.Hotkeys->HookThread().Restart();
    // Windows can send both resume messages for one wake, so RegisterAllCombos must bear being run
    // twice in a row.
    if (with_.RegisterAllCombos) with_.RegisterAllCombos();
  }
}
