#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "Hud/HudLanguageChips.h"
#include "Hud/VoicePromptVisibility.h"

class TranslationLanguagesModel;

// The dictation choices the HUD offers and the shell keeps: the stored style and translation
// target, the languages the user speaks, the chosen translation languages and the style presets
// on offer. Until the stored choices and the translation languages are in this program the style
// is "none", the target and the spoken languages are empty and choosing stores nothing.
struct ShellHudChoices {
  std::function<QString()> StoredStyle = [] { return QStringLiteral("none"); };
  std::function<QString()> StoredTarget = [] { return QString(); };
  std::function<void(const QString&)> RememberStyle = [](const QString&) {};
  std::function<void(const QString&)> RememberTarget = [](const QString&) {};
  std::function<QStringList()> SpokenLanguages = [] { return QStringList(); };
  std::function<QStringList()> ShownPresets = &StylePresetsVisibility::ShownPresets;
  // Switches the running session to the mode chosen on the HUD.
  std::function<void(const QString& mode)> SwitchMode = [](const QString&) {};
  // None: the HUD shows no language chips.
  std::shared_ptr<TranslationLanguagesModel> LanguagesModel;

  // The language chips of the chosen translation languages and of those being prepared.
  std::vector<HudLanguageChips::Chip> LanguageChips() const;

  // The stored style and target ("translation-style.json", kept and read again after each write
  // of the file; a choice stores the whole object again) and the spoken languages of the
  // subtitles' look. Made on the UI thread; safe on any thread.
  static ShellHudChoices Stored();
};
