#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

#include "Hud/HudDraftLine.h"

class QQuickItem;

// The live draft as word chips, the newest seven words of it; confirmed words in full, the rest
// dimmed. The item belongs to the row. UI thread only.
class DemoDraftChipsRow {
 public:
  DemoDraftChipsRow();
  ~DemoDraftChipsRow();
  DemoDraftChipsRow(const DemoDraftChipsRow&) = delete;
  DemoDraftChipsRow& operator=(const DemoDraftChipsRow&) = delete;

  QQuickItem* Item() const { return item_; }
  void Show(const std::optional<DraftLine>& draft);
  // "#RRGGBB" (anything else is white) at an opacity held to 0…1; the last draft is drawn again.
  void ApplyBackground(const QString& colour, double opacity);
  const QColor& Background() const { return background_; }
  bool DarkText() const { return darkText_; }

 private:
  QQuickItem* item_ = nullptr;
  QColor background_ = QColor::fromRgba(0xBF000000);
  bool darkText_ = false;
  std::optional<DraftLine> last_;
};
