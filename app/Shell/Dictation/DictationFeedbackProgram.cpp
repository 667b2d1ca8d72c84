/*
 * Builds the feedback the running program uses by filling its hooks with calls into the session,
 * the stores, the shell's features and the Windows helpers. The feedback itself knows none of
 * these sources and reaches them through the hooks alone. Once built, it is attached to the
 * session, and the report keeper is then wired to the same session.
 */
#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/ShellFeatures.h"
#include "Shell/Reports/ReportsWiring.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/Usage/UsageCounting.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Windows/DictationSounds.h"
#include "Windows/Win32/NativeMethods.h"

#include "Speech/TranscriptTimeline.h"
#include "Windows/DisplayFacts.h"

#include <QtCore/QDateTime>

namespace {

// The process of the foreground window; 0 when there is none or it is this program's.
std::int64_t ForegroundProcess() {
  const HWND window = NativeMethods::GetForegroundWindow();
  if (window == nullptr) return 0;
  // The id starts at 0, so if Windows cannot name the window's process the answer is the same as
  // for no window. A foreign process 5312 comes back as 5312, this program's own id as 0.
  DWORD process = 0;
  NativeMethods::GetWindowThreadProcessId(window, &process);
  return process == NativeMethods::GetCurrentProcessId() ? 0 : static_cast<std::int64_t>(process);
}

}  // namespace

// The hooks capture the session by reference, so it must outlive the returned feedback. From the
// features the lambdas copy the individual members they call, not a reference to the whole
// structure.
std::unique_ptr<DictationFeedback> DictationFeedback::ForProgram(DictationSession& session,
                                                                 const ShellFeatures& features, SharedStrings strings,
                                                                 std::shared_ptr<FeedbackHud> hud,
                                                                 std::function<QString()> dictationRole,
                                                                 std::function<std::optional<UsageOptions>()> usageOptions,
                                                                 std::function<void(const QString&, double)> settingsFieldChanged,
                                                                 std::shared_ptr<LastDictationKeeper> keeper,
                                                                 std::function<void(const QString&)> flashElsewhere) {
  // The hooks are filled by position, so this list must keep the exact order of the fields in
  // Hooks. Neighbours such as SecretaryRuns and SecretaryHasTarget share one type: swapping them
  // would still compile and silently change the behaviour. A new field needs its entry at the same
  // place here. The settings, consent and history stores are constructed inside each call, so no
  // hook holds one between calls.
  Hooks hooks{
      [&session] { return session.CurrentState(); },
      [&session] { return session.CurrentPressMode(); },
      [&session] { return session.Translating; },
      [&session] { return static_cast<std::int64_t>(session.InsertedCount()); },
      [&session] { return session.FailureKind(); },
      [] { return static_cast<std::int64_t>(NativeMethods::GetTickCount64()); },
      [subtitles = features.Subtitles, meetings = features.Meetings] { return subtitles->Exists() || meetings->Running(); },
      [secretary = features.Secretary] { return secretary->Exists(); },
      [secretary = features.Secretary] { return secretary->HasTarget(); },
      [secretary = features.Secretary] { secretary->ShowControls(); },
      &ShellHotkeys::PasteLastLabel,
      &CoreBridge::RecognitionFailureMessageKey,
      [](const QString& sound) { DictationSounds::Play(sound); },
      [] { return DictationSettingsStore().Load(); },
      [](const QString& settings) { DictationSettingsStore().Save(settings); },
      std::move(settingsFieldChanged),
      [] { return ReportConsentStore().Load(); },
      [keeper](const QString& recognized, const std::optional<QString>& translated,
               const std::optional<QString>& target) { keeper->Finish(recognized, translated, target); },
      [](const DictationHistoryEntry& entry) {
        // What the store answers is handed back as the record's id, as AddHistory promises its
        // caller.
        return TranscriptStore().Add(entry.Id, entry.Source, entry.Text, entry.Outcome, entry.Translation, entry.Language);
      },
      UsageCounting::Dictation(features.Usage),
      [](const QString& folder) { return RecognitionModelInstaller::Shared().UsageModelSlug(folder).value_or(QString()); },
      std::move(usageOptions),
      UsageCounting::Failure(features.Usage),
      [secretary = features.Secretary] { return secretary->Outcome(); },
      [] { return QDateTime::currentSecsSinceEpoch(); },
      [&session] { return session.LiveDraft(); },
      &ForegroundProcess,
      &TranscriptTimeline::Now,
      &DisplayPreferences::MotionReduced,
      std::move(dictationRole),
      [tasks = features.ModelTasks] { tasks->ForgetTranslationNotice(); },
      std::move(flashElsewhere),
      [secretary = features.Secretary] { return secretary->Translation(); },
  };
  // The hooks are moved in complete, before Attach, so an event of the session cannot meet a
  // feedback with half its sources.
  auto feedback = std::make_unique<DictationFeedback>(strings, std::move(hud), std::move(hooks));
  feedback->Attach(session);
  // The KeepForReport hook above already holds its own copy of the keeper, so this last use may
  // move it. The predicate reads the history source each time it is asked, which lets a later
  // SetHistorySource take effect and keeps secretary runs out. Its raw pointer stays valid when
  // the unique_ptr is returned, because ownership moves and the object does not, but it must not
  // be called once the feedback is gone.
  ReportsWiring::KeepDictations(session, std::move(keeper),
                                [shown = feedback.get()] { return shown->HistorySource() == DictationSource; });
  return feedback;
}
