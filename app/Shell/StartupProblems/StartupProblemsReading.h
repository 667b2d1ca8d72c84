#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Shell/StartupProblems/StartupProblems.h"
#include "Windows/KeyCombo.h"

// Where the shell reads the start-up problems from.
struct StartupProblemsSources {
  std::function<bool()> MicrophoneDenied;
  // The key combinations registration refused, by role, in the registration's order.
  std::function<std::vector<std::pair<QString, SystemFailureException>>()> Refused;
  // The settings window's title key of a role's combination.
  std::function<QString(const QString& role)> TitleKey;
  std::function<QString(const QString& role)> Label;
  // Whether a damaged file of the press combinations was set aside at this start; none is no.
  std::function<bool()> PressActionsReset;
  // Whether the data folder takes no new file, and whether the history's file cannot be read.
  std::function<bool()> DataFolderUnwritable;
  std::function<bool()> HistoryUnreadable;
};

// A fresh reading of the start-up problems.
StartupProblemsSnapshot ReadStartupProblems(const StartupProblemsSources& sources);

// Where the label of a refused role's combination comes from.
struct RefusedLabelSources {
  // The press action's label when the role belongs to a press action, else none.
  std::function<std::optional<QString>(const QString& role)> PressActionLabel;
  std::function<QString()> HoverSettings;
  std::function<QString()> SmartKeyboardSettings;
  // The spaced label of the role's configured combination, "" when it has none.
  std::function<QString(const QString& role)> ConfiguredLabel;
  // The spaced label of a combination.
  std::function<QString(const KeyCombo&)> Describe;
};

// The label shown for a refused role; "" when it has none or it cannot be read (logged).
QString RefusedShortcutLabel(const RefusedLabelSources& sources, const QString& role);

// The settings a card's button opens: a section and, for some, its tab.
struct StartupSettingsPlace {
  QString Section;
  std::optional<QString> Tab;
  bool operator==(const StartupSettingsPlace&) const = default;
};

// The place for the first refused role other than "reportKeyboard", the dictation's for reset
// press combinations; "general" without either.
StartupSettingsPlace SettingsPlaceFor(const StartupProblem& problem);
