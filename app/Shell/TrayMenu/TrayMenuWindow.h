#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Windows/WindowsTray.h"

class QQuickItem;
class QQuickWindow;

// The tray's own popup menu: borderless, on top, sized to its content, shown at the pointer and
// gone when it loses activation, on Escape or after a row was chosen. UI thread only.
class TrayMenuWindow : public QObject {
  Q_OBJECT

 public:
  using ActionHandler = std::function<void(const QString& role)>;

  explicit TrayMenuWindow(QString version, QObject* parent = nullptr);
  ~TrayMenuWindow() override;

  // Fills the rows, shows the window at the pointer (screen pixels) and places it, again whenever
  // its laid-out size changes while it shows.
  void ShowAt(const std::vector<TrayItem>& items, QPoint pointer, ActionHandler onAction);
  // Above the pointer, centred on it, held inside the working area of the pointer's screen.
  void PlaceNear(QPoint pointer);
  void Hide();
  // "title@height" per shown row, joined by " | ", "—" for a row without a title.
  QString RowsReport() const;
  QQuickWindow& Window() { return *window_; }

  // The window's top left for a window of `size` pixels and the pointer, within `area`; a window
  // larger than the area sticks to its left or top.
  static QPoint Placement(QSize size, QPoint pointer, QRect area);
  // Between Qt's screen units and physical pixels: Qt keeps a screen's origin where it is and
  // scales the extent from it.
  static QRect ScreenPixels(QRect area, QPoint origin, double scaling);
  static QPoint ScreenUnits(QPoint pixels, QPoint origin, double scaling);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnRowPressed(const QString& role);

 private:
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  ActionHandler onAction_;
  std::optional<QPoint> pointer_;
};
