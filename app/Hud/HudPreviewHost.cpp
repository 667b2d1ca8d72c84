/*
 * Plays a looping sample dictation in a real HUD view placed inside a card. The window's
 * visibility and state, together with the motion preference, decide in RefreshClock whether the
 * clock runs; each tick then feeds the view a level and a draft line for the current sample time.
 * Separately, the capsule follows its natural size unless a held width is set, which is applied
 * again after layout changes.
 */
#include "Hud/HudPreviewHost.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Hud/HudQml.h"
#include "Windows/DisplayFacts.h"

namespace {

using namespace Qt::StringLiterals;

constexpr double kStillLevel = 0.5;

}  // namespace

// strings_ is declared before view_, so it is copied before the parameter is moved from; sample_
// then reads the member, not the emptied parameter.
HudPreviewHost::HudPreviewHost(Strings strings, QObject* parent)
    : QObject(parent), strings_(strings), view_(std::move(strings)), sample_(HudPreviewSample::From(strings_)) {
  MotionReduced = &DisplayPreferences::MotionReduced;
  card_ = HudQml::Create(u"HudPreviewHost"_s);
  card_->setParent(this);
  view_.Capsule()->setParentItem(card_->findChild<QQuickItem*>(u"ViewBox"_s));
  card_->setProperty("content", QVariant::fromValue(view_.Capsule()));
  clock_.setInterval(100);
  connect(&clock_, &QTimer::timeout, this, &HudPreviewHost::Tick);
  connect(card_, &QQuickItem::windowChanged, this, &HudPreviewHost::OnWindowChanged);
  connect(view_.Capsule(), &QQuickItem::implicitWidthChanged, this, &HudPreviewHost::FitCapsule);
  connect(view_.Capsule(), &QQuickItem::implicitHeightChanged, this, &HudPreviewHost::FitCapsule);
  ShowMode();
  FitCapsule();
}

HudPreviewHost::~HudPreviewHost() {
  // The card goes with the host; the capsule belongs to the view.
  view_.Capsule()->setParentItem(nullptr);
}

void HudPreviewHost::ShowMode() {
  // The public mode fields are read in this method, so changing them has no effect until it is
  // called again.
  view_.SecretaryModes = ShowsSecretary;
  view_.ShowMode(ShowsTranslated ? u"translatedDictation"_s : u"plainDictation"_s);
  view_.ShowIndicator(true, false);
  QString caption;
  // Secretary takes precedence for the caption, though the mode set above still follows
  // ShowsTranslated.
  if (ShowsSecretary) {
    caption = strings_.get_Item(u"hud.listeningSecretary"_s);
  } else if (ShowsTranslated) {
    caption = strings_.get_Item(u"hud.listeningTranslated"_s);
  } else {
    caption = strings_.get_Item(u"hud.listening"_s);
  }
  view_.StatusIsModeCaption = true;
  view_.ShowMarquee(caption);
  view_.ShowInsertedCount(ShowsSecretary ? 3 : 0);
  view_.ShowPause({ShowsSecretary, PauseSeconds});
  // The chips of a plain English dictation: one, chosen, shown in the translated form.
  view_.ShowChoices({}, QString(), {HudLanguageChips::Chip{u"en"_s, HudLanguageChips::ChipState::Ready, std::nullopt}}, u"en"_s);
}

void HudPreviewHost::OnWindowChanged(QQuickWindow* window) {
  // Drops the previous window's connections, so that only the current window drives the clock.
  disconnect(visibility_);
  disconnect(state_);
  window_ = window;
  if (window != nullptr) {
    visibility_ = connect(window, &QWindow::visibleChanged, this, &HudPreviewHost::RefreshClock);
    state_ = connect(window, &QWindow::windowStateChanged, this, &HudPreviewHost::RefreshClock);
    // Queued, so the width is applied from the event loop after the window change has been
    // handled.
    if (heldWidth_) QMetaObject::invokeMethod(this, &HudPreviewHost::ApplyHeldWidth, Qt::QueuedConnection);
  }
  RefreshClock();
}

void HudPreviewHost::RefreshClock() {
  const bool reduced = MotionReduced();
  const bool shows = window_ != nullptr && window_->isVisible() && window_->windowState() != Qt::WindowMinimized;
  if (!reduced && shows) {
    // Starting an active QTimer would restart its interval, so a running clock is left alone.
    if (!clock_.isActive()) clock_.start();
    return;
  }
  clock_.stop();
  // Reduced motion shows a still frame; a merely hidden preview keeps its last one and resumes
  // from the same time_.
  if (reduced) {
    view_.ShowLevel(kStillLevel);
    ShowLine(sample_.StaticLine());
  }
}

void HudPreviewHost::Tick() {
  // Must match the 100 ms interval. Time counts ticks, so a late tick slows the sample instead of
  // skipping part of it.
  time_ += 0.1;
  view_.ShowLevel(HudPreviewSample::LevelAt(time_));
  ShowLine(sample_.LineAt(time_));
}

void HudPreviewHost::ShowLine(const std::optional<DraftLine>& line) {
  view_.ShowDraft(true, line.value_or(DraftLine{}));
  Q_EMIT DraftShown(line);
}

void HudPreviewHost::HoldPanelWidth(std::optional<double> width) {
  // Connects once, however often a width is held.
  if (!followsLayout_) {
    followsLayout_ = true;
    connect(&view_, &DictationHudView::LayoutChanged, this, &HudPreviewHost::ApplyHeldWidth);
  }
  heldWidth_ = width;
  ApplyHeldWidth();
}

void HudPreviewHost::ApplyHeldWidth() {
  // LayoutChanged leads back here, so the flag stops a signal raised during LayOut from recursing.
  if (applying_) return;
  applying_ = true;
  QQuickItem* capsule = view_.Capsule();
  try {
    const double laidOut = view_.LayOut(heldWidth_);
    if (laidOut <= 0) view_.LayOut();
    const bool held = laidOut > 0 && heldWidth_;
    // The held width is a minimum: holding 300, a layout of 280 gives 300 and one of 320 gives
    // 320.
    capsule->setWidth(held ? std::max(laidOut, *heldWidth_) : capsule->implicitWidth());
    FitCapsule();
  } catch (...) {
    // Without this reset, every later call would return at the guard.
    applying_ = false;
    throw;
  }
  applying_ = false;
}

void HudPreviewHost::FitCapsule() {
  QQuickItem* capsule = view_.Capsule();
  if (!heldWidth_) capsule->setWidth(capsule->implicitWidth());
  capsule->setHeight(capsule->implicitHeight());
}

void HudPreviewHost::Detach() { card_->setParentItem(nullptr); }
