#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Strings.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"

// The labels a fresh install shows for its combinations, by the role the windows ask for: the
// plain and the translated dictation held and tapped on one combination each, paste last, the
// meeting and the subtitles start/stop keys, and the smart keyboard's undo by its double tap
// (named in the strings' language). The smart keyboard's conversion has none.
inline QHash<QString, QString> DefaultShortcuts(const Strings& strings) {
  const QMap<QString, QString> defaults = AppShell::ShortcutsFromCore();
  const QString plain = defaults.value(QStringLiteral("plainDictation"));
  const QString translated = defaults.value(QStringLiteral("translatedDictation"));
  const nlohmann::json startStop = StartStopComboStore::Default();
  const std::optional<int> undo = SmartKeyboardSettings::FromText(QStringLiteral("{}")).UndoModifier();
  return {{QStringLiteral("pushToTalk"), plain},
          {QStringLiteral("secretary"), plain},
          {QStringLiteral("pushToTalkTranslated"), translated},
          {QStringLiteral("secretaryTranslated"), translated},
          {QStringLiteral("copyLastDictation"), defaults.value(QStringLiteral("copyLastDictation"))},
          {QStringLiteral("meeting"), defaults.value(QStringLiteral("meeting"))},
          {QStringLiteral("startStop"), ShellHotkeys::Describe(*ShellHotkeys::ComboFrom(&startStop), false)},
          {QStringLiteral("autoKeyboardUndo"),
           SmartKeyboardSettings::TwiceLabel(undo, strings.get_Item(QStringLiteral("keyCombo.twice")))}};
}
