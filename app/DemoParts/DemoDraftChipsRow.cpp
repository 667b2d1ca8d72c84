/*
 * Turns a draft into a list of text and confirmed pairs and hands it to a QML item together with
 * the chip colours. Show keeps the draft it was given, so ApplyBackground can recompute the
 * colours and send everything again through Show.
 */
#include "DemoParts/DemoDraftChipsRow.h"

#include <QtQuick/QQuickItem>

#include "Hud/DraftChips.h"
#include "Hud/HudIndicatorGeometry.h"
#include "Look/QmlSurfaces.h"

namespace {

constexpr std::size_t kChipsRowWords = 7;

}  // namespace

DemoDraftChipsRow::DemoDraftChipsRow() : item_(QmlSurfaces::Create(QStringLiteral("DemoParts"), QStringLiteral("DraftChipsRow"), {})) {
  // Gives the item its starting colours and an empty list.
  Show(std::nullopt);
}

DemoDraftChipsRow::~DemoDraftChipsRow() { delete item_; }

void DemoDraftChipsRow::ApplyBackground(const QString& colour, double opacity) {
  background_ = HudIndicatorGeometry::ToColor(HudIndicatorGeometry::ColorFromHex(colour), HudIndicatorGeometry::WithAlpha(opacity));
  darkText_ = DraftChips::UsesDarkText(static_cast<std::uint8_t>(background_.red()), static_cast<std::uint8_t>(background_.green()),
                                       static_cast<std::uint8_t>(background_.blue()));
  Show(last_);
}

void DemoDraftChipsRow::Show(const std::optional<DraftLine>& draft) {
  last_ = draft;
  QVariantList chips;
  if (!HudDraftLine::IsHidden(draft)) {
    const std::vector<DraftChipWord> words = DraftChips::Tokens(draft->Confirmed, draft->Tail);
    // Ten words start at index 3 and leave seven. The comparison comes first because the
    // subtraction is unsigned and would wrap for fewer than seven.
    const std::size_t first = words.size() > kChipsRowWords ? words.size() - kChipsRowWords : 0;
    for (std::size_t i = first; i < words.size(); ++i) {
      chips.append(QVariantMap{{QStringLiteral("text"), words[i].Text}, {QStringLiteral("confirmed"), words[i].IsConfirmed}});
    }
  }
  // Sent on every call, also for a hidden draft, whose empty list removes the chips shown before.
  item_->setProperty("chipColor", background_);
  item_->setProperty("darkText", darkText_);
  item_->setProperty("chips", chips);
}
