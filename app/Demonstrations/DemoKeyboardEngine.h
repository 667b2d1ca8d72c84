#pragma once

#include <QtCore/QString>

#include <optional>
#include <vector>

#include "Foundation/CoreBridge.h"
#include "SmartKeyboard/SmartKeyboardCore.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"
#include "Windows/KeyboardLayouts.h"

// The smart keyboard's real decisions on a practice text: three keyboard layouts of its own
// ("demo-en", "demo-ru", "demo-uk") and a tiny word list in place of the system's layouts and spell
// checker, so that a lesson never touches the system or the user's settings. Every operation
// answers none when there is nothing to change or its input does not fit.
class DemoKeyboardEngine {
 public:
  // The core's questions go to `core` when one is given (tests watch them there).
  explicit DemoKeyboardEngine(SmartKeyboardCore* core = nullptr);

  const std::vector<KeyboardLayouts::Layout>& Layouts() const { return layouts_; }
  const CoreBridge::Request& LayoutsJson() const { return layoutsJson_; }

  // "demo-uk" for the pair "en-uk", "demo-ru" for any other.
  static QString Cyrillic(const QString& pair);
  // The key text that types the character on the layout: the plain key first, then with Shift,
  // with Caps Lock, with both; none when no key types it.
  std::optional<QString> KeyFor(const QString& character, const QString& layoutId) const;
  static bool Knows(const QString& language, const QString& word);

  // The repair at a sentence or word end.
  std::optional<QString> Sentence(const QString& text, const QString& active, const QString& preferredCyrillic,
                                  const SmartKeyboardSettings& settings, bool transformationsOnly);
  // The on-demand conversion of the last word.
  std::optional<QString> LastWord(const QString& text, const SmartKeyboardSettings& settings,
                                  const QString& preferredCyrillic);
  // The typo repair of the word before a typed space or line break.
  std::optional<QString> Typo(const QString& text, const SmartKeyboardSettings& settings);
  // The abbreviation as it comes out typed on the other script's layout.
  std::optional<QString> AbbreviationSample(const QString& abbreviation, const QString& language) const;

 private:
  const KeyboardLayouts::Layout* LayoutOf(const QString& id) const;

  SmartKeyboardCore ownCore_;
  SmartKeyboardCore& core_;
  std::vector<KeyboardLayouts::Layout> layouts_;
  CoreBridge::Request layoutsJson_;
};
