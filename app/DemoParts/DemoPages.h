#pragma once

#include <QtCore/QString>

#include "Foundation/CoreBridge/DemoCatalog.h"

// Which lesson plays a demonstration page.
enum class DemoLessonKind { None, Dictation, Hud, Terms, PasteLast, Translation, Keyboard, Feedback };

// The demonstration pages this program can offer.
class DemoPages {
 public:
  DemoPages() = delete;

  // By the page's visual, ordinal and case-sensitive; an unknown visual has no lesson.
  static DemoLessonKind KindOf(const QString& visual);
  // Not one of the pages whose lesson would embed a window that exists here only on its own, a
  // visual with a lesson, and the smart keyboard offered when the page needs it.
  static bool IsShown(const CoreBridge::DemoPage& page, bool smartKeyboardOffered);
};
