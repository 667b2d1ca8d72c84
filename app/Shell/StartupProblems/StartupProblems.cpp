#include "Shell/StartupProblems/StartupProblems.h"

#include <algorithm>

#include "Foundation/Stores/StartupProblemsStore.h"
#include "Windows/WindowsHotkeys.h"

StartupHotkeyIssue StartupHotkeyIssue::Refused(const QString& action, const QString& titleKey, const QString& shortcut,
                                               const SystemFailureException& failure) {
  return {action, titleKey, shortcut,
          WindowsHotkeys::IsSystemHotkeyConflict(failure) ? QStringLiteral("startupProblems.hotkey.occupied")
                                                          : QStringLiteral("startupProblems.hotkey.failed")};
}

bool StartupProblemsSnapshot::HasPermissionsWarning() const {
  return std::any_of(Problems.begin(), Problems.end(), [](const StartupProblem& p) { return p.Permission.has_value(); });
}

bool StartupProblemsSnapshot::HasHotkeyWarning() const {
  return std::any_of(Problems.begin(), Problems.end(), [](const StartupProblem& p) { return !p.Hotkeys.empty(); });
}

StartupProblemsSession::StartupProblemsSession(Provider provider, std::shared_ptr<const StartupProblemsStore> store)
    : provider_(std::move(provider)), store_(std::move(store)) {}

StartupProblemsSnapshot StartupProblemsSession::Collect(bool microphoneDenied,
                                                        const std::vector<StartupHotkeyIssue>& issues,
                                                        bool pressActionsReset, bool dataFolderUnwritable,
                                                        bool historyUnreadable) {
  StartupProblemsSnapshot snapshot;
  if (microphoneDenied) {
    snapshot.Problems.push_back({QStringLiteral("startupProblems.microphone.title"),
                                 QStringLiteral("startupProblems.microphone.description"),
                                 QStringLiteral("startupProblems.microphone.settings"),
                                 {QStringLiteral("microphone")},
                                 {},
                                 SystemPermission::Microphone});
  }
  if (!issues.empty()) {
    // The role and the reason name the problem, not the combination: another combination refused
    // for the same reason stays silenced.
    QStringList ids;
    for (const StartupHotkeyIssue& issue : issues) ids.append(issue.Action + QLatin1Char(':') + issue.ReasonKey);
    snapshot.Problems.push_back({QStringLiteral("startupProblems.hotkeys.title"),
                                 QStringLiteral("startupProblems.hotkeys.description"),
                                 QStringLiteral("startupProblems.hotkeys.settings"), ids, issues, std::nullopt});
  }
  if (pressActionsReset) {
    snapshot.Problems.push_back({QStringLiteral("startupProblems.pressActions.title"),
                                 QStringLiteral("startupProblems.pressActions.description"),
                                 QStringLiteral("startupProblems.pressActions.settings"),
                                 {PressActionsReset},
                                 {},
                                 std::nullopt});
  }
  // Nothing in the settings mends these: their cards offer no button.
  if (dataFolderUnwritable) {
    snapshot.Problems.push_back({QStringLiteral("startupProblems.dataFolder.title"),
                                 QStringLiteral("startupProblems.dataFolder.description"),
                                 QString(),
                                 {DataFolderUnwritable},
                                 {},
                                 std::nullopt});
  }
  if (historyUnreadable) {
    snapshot.Problems.push_back({QStringLiteral("startupProblems.history.title"),
                                 QStringLiteral("startupProblems.history.description"),
                                 QString(),
                                 {HistoryUnreadable},
                                 {},
                                 std::nullopt});
  }
  return snapshot;
}

bool StartupProblemsSession::CheckAgain() {
  current_ = provider_().Problems;
  return !current_.empty();
}

bool StartupProblemsSession::TryOpenAtStartup(bool startedWithArguments, bool wizardOpen, bool dictationBusy) {
  if (opened_) return false;
  opened_ = true;
  if (startedWithArguments || dictationBusy) return false;
  if (!CheckAgain() || IsSuppressed()) return false;
  return !wizardOpen || std::any_of(current_.begin(), current_.end(), [](const StartupProblem& problem) {
    return problem.Ids.contains(DataFolderUnwritable);
  });
}

bool StartupProblemsSession::OpenFromMenu() {
  if (!CheckAgain()) return false;
  opened_ = true;
  return true;
}

const QSet<QString>& StartupProblemsSession::Suppressed() {
  if (!suppressed_) suppressed_ = store_ ? store_->Load() : QSet<QString>();
  return *suppressed_;
}

bool StartupProblemsSession::IsSuppressed() {
  const QStringList ids = CurrentIds();
  if (ids.isEmpty()) return false;
  const QSet<QString>& suppressed = Suppressed();
  return std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return suppressed.contains(id); });
}

void StartupProblemsSession::SetSuppressed(bool suppressed) {
  if (!store_) return;
  const QStringList ids = CurrentIds();
  suppressed_ = suppressed ? QSet<QString>(ids.begin(), ids.end()) : QSet<QString>();
  store_->Save(*suppressed_);
}

QStringList StartupProblemsSession::CurrentIds() const {
  QStringList ids;
  for (const StartupProblem& problem : current_) ids.append(problem.Ids);
  return ids;
}
