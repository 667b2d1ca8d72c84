#pragma once

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

// The benchmarks' one application for the program's windows, drawn offscreen without a display;
// made on first use, kept to the process's end.
inline void EnsureOffscreenApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  static int argc = 1;
  static char name[] = "pelkovox_desk_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}
