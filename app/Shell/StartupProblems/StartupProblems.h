#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/SystemFailureException.h"

class StartupProblemsStore;

// One key combination that could not be registered.
struct StartupHotkeyIssue {
  QString Action;
  QString TitleKey;
  // The combination's display label; empty when none can be given.
  QString Shortcut;
  // "startupProblems.hotkey.occupied" when another registration holds the combination, else
  // "startupProblems.hotkey.failed".
  QString ReasonKey;

  static StartupHotkeyIssue Refused(const QString& action, const QString& titleKey, const QString& shortcut,
                                    const SystemFailureException& failure);
  bool operator==(const StartupHotkeyIssue&) const = default;
};

// One card of the start-up problems window.
struct StartupProblem {
  QString TitleKey;
  QString DescriptionKey;
  QString ActionKey;
  // What the card reports; silencing is decided on these.
  QStringList Ids;
  std::vector<StartupHotkeyIssue> Hotkeys;
  std::optional<SystemPermission> Permission;
  bool operator==(const StartupProblem&) const = default;
};

struct StartupProblemsSnapshot {
  std::vector<StartupProblem> Problems;
  bool HasPermissionsWarning() const;
  bool HasHotkeyWarning() const;
};

// Decides when the start-up problems are shown and which of them the user silenced.
class StartupProblemsSession {
 public:
  using Provider = std::function<StartupProblemsSnapshot()>;

  // Without a store nothing can be silenced.
  StartupProblemsSession(Provider provider, std::shared_ptr<const StartupProblemsStore> store);

  // The microphone card when it is denied, then one card for all refused combinations, then one
  // when a damaged file of the dictation's press combinations was set aside and the defaults apply,
  // then one when the data folder takes no file and one when the history's file cannot be read.
  static StartupProblemsSnapshot Collect(bool microphoneDenied, const std::vector<StartupHotkeyIssue>& issues,
                                         bool pressActionsReset = false, bool dataFolderUnwritable = false,
                                         bool historyUnreadable = false);
  // The id of the card of reset press combinations.
  static inline const QString PressActionsReset = QStringLiteral("pressActions");
  // The ids of the cards of a data folder that takes no file and of an unreadable history.
  static inline const QString DataFolderUnwritable = QStringLiteral("dataFolder");
  static inline const QString HistoryUnreadable = QStringLiteral("history");

  // Reads the problems afresh; true when there is at least one.
  bool CheckAgain();
  // The one automatic chance of a run: later calls answer false. A data folder that takes no file
  // is told even over the first-run wizard, which could keep none of its answers.
  bool TryOpenAtStartup(bool startedWithArguments, bool wizardOpen, bool dictationBusy);
  bool OpenFromMenu();

  bool HasStore() const { return store_ != nullptr; }
  bool IsSuppressed();
  // Silences exactly the current problems, or nothing; written at once.
  void SetSuppressed(bool suppressed);
  QStringList CurrentIds() const;
  const QSet<QString>& Suppressed();
  const std::vector<StartupProblem>& Current() const { return current_; }

 private:
  Provider provider_;
  std::shared_ptr<const StartupProblemsStore> store_;
  std::optional<QSet<QString>> suppressed_;
  std::vector<StartupProblem> current_;
  bool opened_ = false;
};
