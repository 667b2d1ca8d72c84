#pragma once

#include <QtCore/QMap>
#include <QtCore/QPoint>

#include "Foundation/CoreBridge.h"
#include "Foundation/Frame.h"

// History window placement, the font limits of the history list and the pinned panel, and the
// first-run defaults.
namespace CoreBridge {

struct LayoutLimits {
  double FontMinimum = 0;
  double FontMaximum = 0;
  double FontStep = 0;
  double HistoryMinimum = 0;
  double HistoryMaximum = 0;
  double HistoryFallback = 0;
  bool operator==(const LayoutLimits&) const = default;
};

char* pelko_history_placement(const std::string& request);
char* pelko_layout_limits();
char* pelko_pinned_font_sizes(const std::string& request);
char* pelko_first_run_defaults();

// Where the history window goes beside another window, inside a screen area; rounded to whole
// pixels, half to even, saturating at the ends of the 32-bit range.
QPoint HistoryPlacement(double width, double height, const Frame& beside, const Frame& area);
LayoutLimits Layout();
// The pinned panel's pane sizes from what was stored, each filled in and clamped. A null stored
// value is an argument error naming "stored", raised before the core is called.
QMap<QString, double> PinnedFontSizes(const Json& stored);
// The core's first-run defaults object, whole.
Json FirstRunDefaults();

}  // namespace CoreBridge
