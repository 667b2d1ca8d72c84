/*
 * Builds the source menu from the live WASAPI listings and the core's row states, and carries the
 * choice to the subtitles or to a running meeting. Outside a meeting a choice goes through
 * `ListenTo`, which sets `Source`, writes it to the look and, when a run exists, restarts the
 * session through `SwitchSubtitleSource`; choosing none goes through `ForgetSource`. In a meeting
 * the choice goes to the `Meeting` callbacks, awaited by `AwaitMeetingSwitch`.
 * `RememberedListenSource` reads back the look key that both subtitle paths write.
 */
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtQuick/QQuickItem>

#include <QCoro/QCoroSignal>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/RememberedSource.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Windows/WasapiSourceListing.h"
#include "Foundation/Unawaited.h"

namespace {

using Json = CoreBridge::Json;

// The playing applications; none when they cannot be listed.
std::vector<AudioSource> PlayingApplications() {
  try {
    return WasapiSourceListing::Applications();
  } catch (const std::exception&) {
    return {};
  }
}

// A missing list, an index past its end or an entry of another type all give an empty object, so
// `RowFlag` has an object to search. After a failed listing each menu item therefore falls back to
// enabled and unchecked.
Json MenuRow(const Json& rows, const char* list, std::size_t index) {
  const auto found = rows.is_object() ? rows.find(list) : rows.end();
  if (found == rows.end() || !found->is_array() || index >= found->size()) return Json::object();
  return (*found)[index].is_object() ? (*found)[index] : Json::object();
}

// A value that is not a boolean counts as absent: "checked": 1 yields the fallback.
bool RowFlag(const Json& row, const char* key, bool fallback) {
  const auto found = row.find(key);
  return found != row.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// The executable path alone decides, so two processes of one program are the same application; two
// input devices do not match here.
bool SameApplication(const AudioSource& one, const AudioSource& other) {
  return one.AsApplication() != nullptr && other.AsApplication() != nullptr &&
         one.AsApplication()->ExecutablePath == other.AsApplication()->ExecutablePath;
}

}  // namespace

// The sources as the core lays them out: the playing applications, then the input devices, then
// listening to none. Outside a meeting a choice becomes the subtitles' source; during one an
// application becomes the participants' source and a microphone the owner's.
QMenu* SubtitleControl::ShowSourceMenu(QQuickItem* anchor) {
  // Fixed for the life of this menu: the handlers below capture it and compare it with the state
  // at the moment of the click.
  const bool meeting = MeetingRuns() && Meeting.Capture && Meeting.Application && Meeting.MicrophoneId;
  std::vector<AudioSource> applications = PlayingApplications();
  std::optional<AudioSource> current = meeting ? Meeting.Capture() : Source;
  if (meeting) {
    const std::optional<AudioSource> captured = Meeting.Application();
    // The captured application may be absent from the listing; it is added so that the menu still
    // has a row for it.
    if (captured && std::none_of(applications.begin(), applications.end(),
                                 [&](const AudioSource& each) { return SameApplication(each, *captured); })) {
      applications.push_back(*captured);
    }
  }
  std::vector<AudioSource> microphones;
  Json rows = Json::object();
  // A failure in here does not stop the menu: `rows` stays empty, and `microphones` keeps whatever
  // was listed before the throw.
  try {
    microphones = WasapiSourceListing::InputDevices();
    if (meeting) {
      std::erase_if(microphones, [](const AudioSource& each) {
        return each.AsInputDevice() != nullptr && each.AsInputDevice()->Id == WasapiSourceListing::kSystemOutputId;
      });
    }
    // Only the local copy takes the default microphone, to mark a row; `Source` stays unset.
    if (!current) current = WasapiSourceListing::DefaultMicrophone();
    // Both pointers look into `current`, so it must not change until the core has answered.
    const AudioSource* selected = current ? &*current : nullptr;
    const AudioSource* application = current && current->AsApplication() ? &*current : nullptr;
    // The core's rows are matched to the sources by position: row 2 of "microphones" describes
    // `microphones[2]`. Adding or removing entries therefore has to happen before this call.
    rows = CoreBridge::SourcePickerRows(meeting, selected, application,
                                        meeting ? Meeting.MicrophoneId() : std::nullopt, applications, microphones);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("источники не перечислились: ") + AppLog::Loggable(failure));
  }
  // Replaces and destroys the previous menu. The member keeps the new one alive, since `popup`
  // returns while the menu is still open.
  sourceMenu_ = std::make_unique<QMenu>();
  const auto header = [this](const char* key) {
    sourceMenu_->addAction(strings_.Current().get_Item(QString::fromLatin1(key)))->setEnabled(false);
  };
  const auto item = [this](const QString& name, const Json& row) {
    QAction* action = sourceMenu_->addAction(name + (RowFlag(row, "checked", false) ? QStringLiteral("  ✓") : QString()));
    action->setEnabled(RowFlag(row, "enabled", true));
    return action;
  };
  // A choice made in a meeting's menu counts only while that meeting still runs.
  const auto choose = [this, meeting](const AudioSource& source) {
    // A menu opened outside a meeting steers the subtitles, whatever has started since.
    if (!meeting) {
      ListenTo(source);
    } else if (MeetingRuns()) {
      if (source.AsApplication() != nullptr) {
        Unawaited::Run(AwaitMeetingSwitch(Meeting.SwitchApplication(source)));
      } else if (source.AsInputDevice() != nullptr) {
        Unawaited::Run(AwaitMeetingSwitch(Meeting.SwitchMicrophone(source.AsInputDevice()->Id)));
      }
    }
  };
  header("menu.applications");
  if (applications.empty()) header("menu.noAudioApplications");
  for (std::size_t index = 0; index < applications.size(); ++index) {
    // The handler needs its own copy: the vector is gone by the time the user clicks.
    const AudioSource source = applications[index];
    connect(item(source.Name(), MenuRow(rows, "applications", index)), &QAction::triggered, this,
            [choose, source] { choose(source); });
  }
  sourceMenu_->addSeparator();
  header("menu.microphones");
  for (std::size_t index = 0; index < microphones.size(); ++index) {
    const AudioSource source = microphones[index];
    connect(item(source.Name(), MenuRow(rows, "microphones", index)), &QAction::triggered, this,
            [choose, source] { choose(source); });
  }
  const Json none = rows.is_object() && rows.contains("noMicrophone") ? rows["noMicrophone"] : Json::object();
  connect(item(strings_.Current().get_Item(QStringLiteral("menu.noMicrophone")), none.is_object() ? none : Json::object()),
          &QAction::triggered, this, [this, meeting] {
            if (!meeting) {
              ForgetSource();
            } else if (MeetingRuns()) {
              Unawaited::Run(AwaitMeetingSwitch(Meeting.SwitchMicrophone(std::nullopt)));
            }
          });
  // The menu opens at the anchor's lower left corner, or at the screen origin without an anchor.
  const QPoint at = anchor != nullptr ? anchor->mapToGlobal(QPointF(0, anchor->height())).toPoint() : QPoint();
  sourceMenu_->popup(at);
  return sourceMenu_.get();
}

// The meeting's side logs a failed switch itself; a refused one is no failure.
QCoro::Task<> SubtitleControl::AwaitMeetingSwitch(QCoro::Task<bool> switching) {
  try {
    // The task came by value, so this coroutine's frame owns it for the whole wait; the returned
    // bool is dropped.
    co_await std::move(switching);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("источник встречи не сменился: ") + AppLog::Loggable(failure));
  }
}

// The null written here reads as no memory in `RememberedListenSource`, just like a missing key.
void SubtitleControl::ForgetSource() {
  KeepLook("lastSelectedSource", nullptr);
  StopSubtitles();
  Source.reset();
}

void SubtitleControl::ListenTo(const AudioSource& source) {
  // Set before the switch starts: `SwitchSubtitleSource` reads `Source` only after its wait, so a
  // choice made during that wait is the one it takes.
  Source = source;
  wiring_.SetHistorySource(source.Name());
  KeepLook("lastSelectedSource", RememberedSource::Encode(source));
  if (window_) window_->ShowSource(source.Name());
  AppLog::Note(QStringLiteral("источник: ") + source.Name());
  if (run_) Unawaited::Run(SwitchSubtitleSource());
}

std::optional<AudioSource> SubtitleControl::RememberedListenSource() {
  // A local copy, because `memory` is an iterator into it and is used until the end.
  const Json look = Look();
  const auto memory = look.find("lastSelectedSource");
  if (memory == look.end() || memory->is_null()) return std::nullopt;
  try {
    std::vector<AudioSource> present = WasapiSourceListing::InputDevices();
    for (AudioSource& application : PlayingApplications()) present.push_back(std::move(application));
    const std::optional<AudioSource> matched = RememberedSource::Match(*memory, present);
    if (matched) {
      AppLog::Note(QStringLiteral("источник из файла: ") + matched->Name());
      return matched;
    }
    AppLog::Note(QStringLiteral("источник из файла не найден среди живых — микрофон по умолчанию"));
    // An unmatched memory is erased only when `ForgetWhenAbsent` says so; otherwise it stays for a
    // later lookup. A failed listing leaves it untouched too.
    if (RememberedSource::ForgetWhenAbsent(*memory)) KeepLook("lastSelectedSource", nullptr);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("источники не перечислились: ") + AppLog::Loggable(failure));
  }
  return std::nullopt;
}

// The session stops on the old source, hands its last words to the run, and starts again on the
// new one; the run and its transcript go on.
QCoro::Task<> SubtitleControl::SwitchSubtitleSource() {
  // Holds the run across the wait and serves afterwards to tell whether `run_` has been replaced.
  const std::shared_ptr<SubtitlesRun> run = run_;
  if (!run || !run->KeepsHistory) co_return;
  QPointer<SubtitleControl> self(this);
  DictationSession* session = wiring_.Session;
  run->Pump();
  // Comes before the stop request; a later reset could wipe the final that this very stop
  // produces.
  run->ResetFinal();
  if (session->CurrentState() != DictationSession::State::Idle) {
    session->RequestStop();
    try {
      co_await run->WaitForFinalAsync(std::chrono::milliseconds(TailWaitMs));
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("смена источника субтитров: ") + AppLog::Loggable(failure));
    }
  }
  // Much may have changed during the wait: the control destroyed, the run replaced or stopping, or
  // the session still busy. `self` is tested first because the next two conditions read through
  // it.
  if (!self || self->run_ != run || self->stopping_ || session->CurrentState() != DictationSession::State::Idle) {
    co_return;
  }
  run->ResetFinal();
  {
    // The new source is in place before `Toggle` starts the session, and the lock is released by
    // then.
    std::lock_guard guard(self->listeningLock_);
    self->listening_ = self->Source;
  }
  session->Toggle(false);
}
