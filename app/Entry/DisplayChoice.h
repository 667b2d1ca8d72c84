#pragma once

#include <QtCore/QString>

#include <optional>

// Where this run draws, decided once before the application object exists. A platform named in
// QT_QPA_PLATFORM is kept; otherwise the X display or the Wayland compositor of the environment
// that answers. When none answers, a run that needs no screen (the self-test) draws offscreen, and
// a run that needs one (the tray program) cannot start.
class DisplayChoice {
 public:
  DisplayChoice() = delete;

  // Sets the platform for this process and its children; answers the one sentence to print when
  // this run cannot draw.
  static std::optional<QString> Settle(bool needsScreen);

  // Whether the X display named by DISPLAY accepts a connection.
  static bool XAnswers();
  // Whether the compositor named by WAYLAND_DISPLAY accepts a connection and Qt can speak to it.
  static bool WaylandAnswers();
};
