#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <memory>
#include <optional>
#include <vector>

#include "Dictation/PixelRect.h"
#include "Foundation/Strings.h"
#include "Hud/DraftChips.h"
#include "Hud/HudDraftLine.h"

class QQuickItem;
class QQuickWindow;

// The click-through window that shows the live draft as chips just above the HUD, when the
// appearance asks for chips. Hidden, not closed, between dictations. UI thread only.
class DraftChipsWindow : public QObject {
  Q_OBJECT

 public:
  explicit DraftChipsWindow(Strings strings, QObject* parent = nullptr);
  ~DraftChipsWindow() override;

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Content() const { return content_; }

  // The chips' colour ("#RRGGBB") and opacity; the text turns dark on a light chip.
  void ApplyBackground(const QString& colourText, double opacity);
  // Centred 36 units above the HUD, inside the working area (pixels; widths in units).
  void PlaceAbove(PixelPoint hudPosition, double hudWidth, PixelRect workingArea, double scaling);
  void SetLine(const std::optional<DraftLine>& line);
  void Show();
  // Room for seven average words and the margins.
  double MinimumWidth() const;

  const std::vector<DraftChipWord>& Words() const { return words_; }
  PixelPoint Position() const { return position_; }

 private:
  void Redraw(bool animate);
  double ViewportWidth() const;

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* content_ = nullptr;
  std::vector<DraftChipWord> words_;
  PixelPoint position_;
};
