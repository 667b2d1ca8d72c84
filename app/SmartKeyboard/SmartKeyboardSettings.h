#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "Foundation/CoreBridge.h"
#include "Foundation/KeyboardTransformations.h"

// A smart-keyboard settings object as the core decodes it, read with the core's defaults for
// whatever is missing or of another kind.
class SmartKeyboardSettings {
 public:
  explicit SmartKeyboardSettings(CoreBridge::Json json);
  // The settings of a decoded JSON text; anything but an object reads as the defaults.
  static SmartKeyboardSettings FromText(const QString& text);

  // The texts of the array under the key; non-text members are left out.
  QStringList Strings(const char* key) const;
  // The value stored under the key as it is; null when there is none.
  CoreBridge::Json Value(const char* key) const;
  bool Enabled() const;
  bool FixTypos() const;
  // Typo candidates may be weighed in context by the local model.
  bool FixTyposWithContext() const;
  bool SwitchSystemLayout() const;
  // Enter and Tab end a word as the space does.
  bool OnEnterTab() const;
  QList<KeyboardTransformations::Pair> Transformations() const;
  // The modifier whose double tap undoes the last repair: 0 Shift, 1 Control, 2 Alt; none when the
  // undo is a key combination.
  std::optional<int> UndoModifier() const;
  // The double tap of an undo modifier as the key texts show it, through the text "{0} twice";
  // empty for none.
  static QString TwiceLabel(std::optional<int> modifier, const QString& twice);
  // The key of the undo combination, when the undo is one.
  std::optional<int> UndoComboKey() const;
  double DoubleTapSeconds() const;

 private:
  bool Truth(const char* key, bool fallback) const;

  CoreBridge::Json json_;
};
