#pragma once

#include <QtCore/QObject>

#include <memory>
#include <optional>

#include "Dictation/PixelRect.h"
#include "Foundation/Frame.h"
#include "Hud/DictationHudView.h"
#include "Hud/HudEdgeResize.h"

class QQuickItem;
class QQuickWindow;

// The borderless, topmost, transparent window that carries the capsule near the bottom of a
// screen, sized to the capsule or to the width the user gave it by dragging an edge. A double
// click on an edge returns to the automatic width. UI thread only.
class DictationHudWindow : public QObject {
  Q_OBJECT

 public:
  explicit DictationHudWindow(Strings strings, QObject* parent = nullptr);
  ~DictationHudWindow() override;

  DictationHudView& View() { return view_; }
  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }

  // Places the window at the core's position on a working area, in the toolkit's device-independent
  // units as the screen reports it.
  void PlaceOn(const Frame& area, const std::optional<Frame>& saved = std::nullopt);
  // Not a positive finite number: automatic.
  void SetPreferredWidth(double width);
  double PreferredWidth() const { return preferredWidth_; }
  std::optional<double> HeldWidth() const { return held_; }
  void ApplyWidth();

  // The edge handles' pointer, in screen pixels; the window's QML calls these.
  void BeginDrag(HudEdgeResize::Edge edge, double pointerX);
  void Drag(double pointerX);
  void EndDrag();
  void ReturnToNaturalWidth();

 Q_SIGNALS:
  void WidthChosen(double width);

 private Q_SLOTS:
  void OnEdgePressed(int edge, double screenX);
  void OnEdgeDoubleClicked();
  void OnEdgeMoved(double screenX);
  void OnEdgeReleased();

 private:
  void Hold(double width);
  void SizeToContent();
  double Scaling() const;
  double MaximumWidth() const;

  DictationHudView view_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  double preferredWidth_ = 0;
  double screenWidth_ = 1200;
  std::optional<double> held_;
  bool applying_ = false;
  bool dragging_ = false;
  HudEdgeResize::Edge edge_ = HudEdgeResize::Edge::Right;
  double startPointerX_ = 0;
  double startX_ = 0;
  double startWidth_ = 0;
};
