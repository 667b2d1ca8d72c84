/*
 * Turns the live draft into chips in a window of its own: SetLine splits the line into words, and
 * Redraw passes their arrangement to the QML item as properties. Redraw works from the stored
 * words and the window's current width, so a new line, a changed width and a new background all
 * end there. PlaceAbove sets that width, and until it exceeds the margins Redraw leaves the item
 * untouched. SetLine and PlaceAbove can therefore come in either order.
 */
#include "Hud/DraftChipsWindow.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include "Hud/HudIndicatorGeometry.h"
#include "Hud/HudQml.h"
#include "Windows/DisplayFacts.h"

namespace {

using namespace Qt::StringLiterals;

constexpr double kViewportMargins = 16;

// A text's width with its trailing white space, in the default typeface at size 13.
double Measure(const QString& text) {
  QFont font;
  font.setPixelSize(13);
  return QFontMetricsF(font).horizontalAdvance(text);
}

}  // namespace

DraftChipsWindow::DraftChipsWindow(Strings strings, QObject* parent)
    : QObject(parent), strings_(std::move(strings)), window_(std::make_unique<QQuickWindow>()) {
  // Never takes the focus, stays out of the task switcher and lets clicks through.
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    Qt::WindowTransparentForInput);
  window_->setColor(Qt::transparent);
  window_->setHeight(32);
  content_ = HudQml::Create(u"DraftChipsWindow"_s, {{u"viewportName"_s, strings_.get_Item(u"settings.dictation.liveText.accessibility"_s)}});
  // The QObject parent makes the window delete the item, so content_ is a borrowed pointer; the
  // visual parent on the next line is what gets it drawn. Neither implies the other.
  content_->setParent(window_.get());
  content_->setParentItem(window_->contentItem());
  // Copied by hand because the handler below reacts to later changes, and to the width alone; the
  // height stays as set above.
  content_->setSize(window_->size());
  connect(window_.get(), &QWindow::widthChanged, this, [this](int width) {
    content_->setWidth(width);
    Redraw(false);
  });
}

// Defined here because the header merely forward-declares QQuickWindow, and unique_ptr needs the
// complete type to delete it.
DraftChipsWindow::~DraftChipsWindow() = default;

void DraftChipsWindow::ApplyBackground(const QString& colourText, double opacity) {
  const QColor colour = HudIndicatorGeometry::ToColor(HudIndicatorGeometry::ColorFromHex(colourText), HudIndicatorGeometry::WithAlpha(opacity));
  content_->setProperty("chipBackground", colour);
  // The text colour is chosen from the chip's own red, green and blue; the opacity plays no part.
  content_->setProperty("darkText", DraftChips::UsesDarkText(colour.red(), colour.green(), colour.blue()));
  Redraw(false);
}

double DraftChipsWindow::MinimumWidth() const {
  const QString sample = QStringList(7, u"average"_s).join(u' ');
  return DraftChips::MinimumWidth(Measure(sample), Measure(u" "_s), 7);
}

// Widths are in units and positions in pixels, so scaling must be above 0. With the HUD at X 1000,
// 300 units wide, a ribbon of 500 and scaling 1.5, x is 1000 + (300 - 500) * 1.5 / 2 = 850.
void DraftChipsWindow::PlaceAbove(PixelPoint hudPosition, double hudWidth, PixelRect workingArea, double scaling) {
  const double width = DraftChips::RibbonWidth(workingArea.Width / scaling, hudWidth, MinimumWidth());
  // A changed width redraws the chips through the widthChanged handler; rounding up keeps the
  // ribbon from losing part of a unit.
  window_->setWidth(static_cast<int>(std::ceil(width)));
  const double left = workingArea.X;
  const double right = static_cast<double>(workingArea.X) + workingArea.Width;
  // std::clamp needs its upper bound to be no less than the lower one; the inner max ensures it,
  // and a ribbon wider than the area starts at the left edge.
  const double x = std::clamp(hudPosition.X + (hudWidth - width) * scaling / 2, left, std::max(left, right - width * scaling));
  const double y = std::max(hudPosition.Y - 36 * scaling, static_cast<double>(workingArea.Y));
  position_ = {static_cast<std::int32_t>(std::nearbyint(x)), static_cast<std::int32_t>(std::nearbyint(y))};
  window_->setPosition(position_.X, position_.Y);
}

void DraftChipsWindow::SetLine(const std::optional<DraftLine>& line) {
  std::vector<DraftChipWord> next;
  if (!HudDraftLine::IsHidden(line)) next = DraftChips::Tokens(line->Confirmed, line->Tail);
  // New words slide in only when the old ones all stand unchanged before them; a corrected or
  // shortened draft is redrawn in place. This must be worked out before words_ is replaced.
  const bool added = next.size() > words_.size() && DraftChips::UnchangedPrefix(words_, next) == static_cast<int>(words_.size());
  words_ = std::move(next);
  Redraw(added);
}

void DraftChipsWindow::Show() { window_->show(); }

double DraftChipsWindow::ViewportWidth() const { return window_->width() - kViewportMargins; }

void DraftChipsWindow::Redraw(bool animate) {
  const double available = ViewportWidth();
  // The words stay stored, so the redraw after a later width change still shows them.
  if (available <= 0) return;
  const DraftChipArrangement arrangement = DraftChips::Arrange(words_, available, Measure);
  QVariantList chips;
  // Drawn holds indices that apply to both Slots and words_, so the arrangement must come from the
  // same words_ that are read here.
  for (int index : arrangement.Drawn) {
    chips.append(QVariantMap{{u"x"_s, arrangement.Slots[index].X},
                             {u"width"_s, arrangement.Slots[index].Width},
                             {u"text"_s, words_[index].Text},
                             {u"confirmed"_s, words_[index].IsConfirmed}});
  }
  content_->setProperty("chips", chips);
  content_->setProperty("slides", animate && !DisplayPreferences::MotionReduced());
  content_->setProperty("rowOffset", arrangement.Offset);
  // The fade is a share of the viewport, 8 units of it, and applies only when the row is shifted
  // left: a viewport of 400 gives 0.02.
  content_->setProperty("fade", arrangement.Offset < 0 ? std::min(1.0, 8 / available) : 0.0);
}
