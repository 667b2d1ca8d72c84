#pragma once

// The HUD's width and frame arithmetic for dragging its edges, in device-independent units.
namespace HudEdgeResize {

enum class Edge { Left = 0, Right = 1 };

struct WindowFrame {
  double X = 0;
  double Width = 0;
  bool operator==(const WindowFrame&) const = default;
};

// Never narrower than the natural width (unless the limit is), never wider than the maximum or
// the screen less 32; 0 or less asks for the natural width.
double Width(double requested, double natural, double screenWidth, double maximum);
// The frame after dragging an edge by delta from the start frame; the other side stays put and the
// dragged side stays inside the working area.
WindowFrame Frame(double startX, double startWidth, Edge edge, double delta, double natural, double workLeft, double workRight,
                  double maximum);

}  // namespace HudEdgeResize
