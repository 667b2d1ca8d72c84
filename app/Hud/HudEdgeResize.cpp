/*
 * Limits a dragged width, then anchors the frame on the side opposite the dragged edge.
 */
#include "Hud/HudEdgeResize.h"

#include <algorithm>

namespace HudEdgeResize {

double Width(double requested, double natural, double screenWidth, double maximum) {
  const double limit = std::max(0.0, std::min(maximum, screenWidth - 32));
  // A natural width above the limit gives way to it, so the floor never exceeds the limit.
  const double floor = std::min(natural, limit);
  const double wanted = requested > 0 ? requested : natural;
  return std::min(std::max(wanted, floor), limit);
}

WindowFrame Frame(double startX, double startWidth, Edge edge, double delta, double natural, double workLeft, double workRight,
                  double maximum) {
  const bool right = edge == Edge::Right;
  const double requested = right ? startWidth + delta : startWidth - delta;
  const double room = std::max(0.0, right ? workRight - startX : startX + startWidth - workLeft);
  const double width = std::min(room, Width(requested, natural, workRight - workLeft, maximum));
  // Dragging the left edge by -20 from X 100 and width 200 asks for 220; if granted, X becomes 80
  // and the right side stays at 300.
  return {right ? startX : startX + startWidth - width, width};
}

}  // namespace HudEdgeResize
