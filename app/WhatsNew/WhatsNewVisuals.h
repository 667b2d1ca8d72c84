#pragma once

#include <QtCore/QString>

#include "Foundation/Strings.h"

// The live demonstration a slide's visual asks for.
enum class WhatsNewVisualKind { None, Catalog, Hud, Shortcut };

// The text of the combination that converts the last typed word; when none is set, where in the
// settings it is set.
struct LastWordShortcutText {
  QString Text;
  QString Path;
  bool IsSet = false;
  bool operator==(const LastWordShortcutText&) const = default;
};

class WhatsNewVisuals {
 public:
  WhatsNewVisuals() = delete;

  // Ordinal and case-sensitive; an unknown name shows no demonstration.
  static WhatsNewVisualKind KindOf(const QString& visual);
  static LastWordShortcutText LastWordShortcut(const QString& label, const Strings& strings);
};
