#include "Hud/DictationHudWindow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>
#include <limits>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/CoreRefusedException.h"
#include "Hud/HudQml.h"

namespace {

using namespace Qt::StringLiterals;

// A whole pixel: truncated, a non-number gives 0, held to the 32-bit range.
int WholePixel(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

// Lowers the width guard however the work ends.
class Raised {
 public:
  explicit Raised(bool& guard) : guard_(guard) { guard_ = true; }
  ~Raised() { guard_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& guard_;
};

}  // namespace

DictationHudWindow::DictationHudWindow(Strings strings, QObject* parent)
    : QObject(parent), view_(std::move(strings)), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setColor(Qt::transparent);
  root_ = HudQml::Create(u"DictationHudWindow"_s);
  root_->setParent(window_.get());
  root_->setParentItem(window_->contentItem());
  QQuickItem* capsule = view_.Capsule();
  capsule->setParentItem(root_);
  capsule->stackBefore(root_->childItems().constFirst());
  const auto fill = [this] {
    root_->setSize(window_->size());
    view_.Capsule()->setSize(window_->size());
  };
  connect(window_.get(), &QWindow::widthChanged, this, fill);
  connect(window_.get(), &QWindow::heightChanged, this, fill);
  connect(capsule, &QQuickItem::implicitWidthChanged, this, &DictationHudWindow::SizeToContent);
  connect(capsule, &QQuickItem::implicitHeightChanged, this, &DictationHudWindow::SizeToContent);
  connect(&view_, &DictationHudView::LayoutChanged, this, &DictationHudWindow::ApplyWidth);
  connect(root_, SIGNAL(edgePressed(int, double)), this, SLOT(OnEdgePressed(int, double)));
  connect(root_, SIGNAL(edgeDoubleClicked()), this, SLOT(OnEdgeDoubleClicked()));
  connect(root_, SIGNAL(edgeMoved(double)), this, SLOT(OnEdgeMoved(double)));
  connect(root_, SIGNAL(edgeReleased()), this, SLOT(OnEdgeReleased()));
  SizeToContent();
}

DictationHudWindow::~DictationHudWindow() {
  // The capsule belongs to the view; it leaves the window before the window goes.
  view_.Capsule()->setParentItem(nullptr);
}

double DictationHudWindow::Scaling() const { return window_->devicePixelRatio(); }

double DictationHudWindow::MaximumWidth() const {
  try {
    return CoreBridge::DictationHudAppearanceChoices().HudMaximumWidth;
  } catch (const CoreRefusedException&) {
    return 0;
  }
}

void DictationHudWindow::SizeToContent() {
  QQuickItem* capsule = view_.Capsule();
  if (!held_) window_->setWidth(static_cast<int>(std::ceil(capsule->implicitWidth())));
  window_->setHeight(static_cast<int>(std::ceil(capsule->implicitHeight())));
}

void DictationHudWindow::PlaceOn(const Frame& area, const std::optional<Frame>& saved) {
  // The area and the window's place are both in the toolkit's units, which it scales to the
  // screen's pixels itself: the placement runs at scaling 1, or the scaling would count twice.
  screenWidth_ = area.Width;
  ApplyWidth();
  const double width = held_ ? *held_ : view_.NaturalWidth();
  const double height = view_.Capsule()->implicitHeight();
  const CoreBridge::Point origin = CoreBridge::HudOrigin(area, width, height, 24, saved);
  // The core counts its y up from the working area's bottom edge (its default is the margin above
  // it); the window's y counts down from the top, so the answer is mirrored within the area.
  const double top = area.Y + area.Height - height - (origin.Y - area.Y);
  window_->setPosition(WholePixel(origin.X), WholePixel(top));
}

void DictationHudWindow::SetPreferredWidth(double width) {
  preferredWidth_ = std::isfinite(width) && width > 0 ? width : 0;
  ApplyWidth();
}

void DictationHudWindow::ApplyWidth() {
  if (applying_) return;
  const Raised guard(applying_);
  const double width = preferredWidth_ > 0 ? HudEdgeResize::Width(preferredWidth_, view_.NaturalWidth(), screenWidth_, MaximumWidth()) : 0;
  // Without a maximum from the core the width comes out 0: the capsule keeps its natural width.
  // Either way the window takes its width now, not at the next frame: a control the layout change
  // brought in would otherwise stand outside it until then.
  if (width > 0) {
    Hold(width);
  } else {
    view_.LayOut();
    held_.reset();
    SizeToContent();
  }
}

void DictationHudWindow::Hold(double width) {
  view_.LayOut(width);
  held_ = width;
  window_->setWidth(static_cast<int>(std::ceil(width)));
  SizeToContent();
}

void DictationHudWindow::BeginDrag(HudEdgeResize::Edge edge, double pointerX) {
  dragging_ = true;
  edge_ = edge;
  startPointerX_ = pointerX;
  startX_ = window_->x() * Scaling();
  startWidth_ = window_->width();
}

void DictationHudWindow::Drag(double pointerX) {
  if (!dragging_) return;
  QScreen* screen = window_->screen() != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
  const double scaling = Scaling();
  if (screen == nullptr || !(scaling > 0)) return;
  const QRect area = screen->availableGeometry();
  const double left = area.x() * scaling;
  const double areaWidth = area.width() * scaling;
  const HudEdgeResize::WindowFrame frame =
      HudEdgeResize::Frame(startX_ / scaling, startWidth_, edge_, (pointerX - startPointerX_) / scaling, view_.NaturalWidth(),
                           left / scaling, (left + areaWidth) / scaling, MaximumWidth());
  screenWidth_ = areaWidth / scaling;
  preferredWidth_ = frame.Width;
  {
    const Raised guard(applying_);
    Hold(frame.Width);
  }
  window_->setX(static_cast<int>(std::nearbyint(frame.X * scaling) / scaling));
}

void DictationHudWindow::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  Q_EMIT WidthChosen(preferredWidth_);
}

void DictationHudWindow::ReturnToNaturalWidth() {
  dragging_ = false;
  const double oldWidth = window_->width();
  preferredWidth_ = 0;
  const double natural = view_.NaturalWidth();
  ApplyWidth();
  const double shift = (oldWidth - natural) * 0.5 * Scaling();
  if (std::isfinite(shift) && shift > 0) window_->setX(window_->x() + static_cast<int>(std::nearbyint(shift) / Scaling()));
  Q_EMIT WidthChosen(0);
}

void DictationHudWindow::OnEdgePressed(int edge, double screenX) {
  BeginDrag(edge == 0 ? HudEdgeResize::Edge::Left : HudEdgeResize::Edge::Right, screenX * Scaling());
}

void DictationHudWindow::OnEdgeDoubleClicked() { ReturnToNaturalWidth(); }

void DictationHudWindow::OnEdgeMoved(double screenX) { Drag(screenX * Scaling()); }

void DictationHudWindow::OnEdgeReleased() { EndDrag(); }
