#pragma once

#include <QtCore/QObject>

#include <memory>

class QQuickItem;
class QQuickWindow;

// A small borderless panel below a control of a subtitle window, holding one surface; it goes
// away when the user clicks elsewhere or closes it. UI thread only.
class SubtitleFlyout : public QObject {
  Q_OBJECT

 public:
  // Takes the surface into its window; `anchor` none places it at the origin.
  SubtitleFlyout(QQuickItem& content, QQuickItem* anchor, QObject* parent = nullptr);
  ~SubtitleFlyout() override;

  QQuickWindow& Window() { return *window_; }
  void Close();

 private:
  std::unique_ptr<QQuickWindow> window_;
  bool wasActive_ = false;
  bool closed_ = false;
};
