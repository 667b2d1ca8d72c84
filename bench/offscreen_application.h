#pragma once

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

// The desk benchmarks' one application, without a display, made by the first benchmark that
// draws a window.
inline void EnsureOffscreenApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  static int argc = 1;
  static char name[] = "pelkovox_desk_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = QCoreApplication::instance() == nullptr ? new QApplication(argc, argv) : nullptr;
  static_cast<void>(application);
}
