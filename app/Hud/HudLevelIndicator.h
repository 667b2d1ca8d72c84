#pragma once

#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>

#include <cstdint>

class QPainterPath;

// The microphone level drawn as a bar, bars, dots, a ribbon or a wave, eased towards each new
// level over 80 ms, with an optional glow. Reports itself as a read-only progress bar from 0 to 1
// whose value is the target level (`HudLevelAccessible`).
class HudLevelIndicator : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(double value READ TargetLevel NOTIFY TargetChanged)

 public:
  explicit HudLevelIndicator(QQuickItem* parent = nullptr);

  const QString& LevelStyle() const { return style_; }
  void SetLevelStyle(const QString& style);
  double Scale() const { return scale_; }
  // Not a positive finite number: 1.
  void SetScale(double scale);
  double Glow() const { return glow_; }
  // Held to [0, 1]; not a finite number: 0.
  void SetGlow(double glow);
  double ExtraWidth() const { return extraWidth_; }
  // Widens the "bar" style only; negative or not finite: 0.
  void SetExtraWidth(double extraWidth);
  QColor IndicatorColor = QColor(255, 255, 255);
  bool ReducesMotion = false;

  Q_INVOKABLE void SetLevel(double level);
  double TargetLevel() const { return target_; }
  double ShownLevel() const { return shown_; }
  bool IsEasing() const { return timer_.isActive(); }

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void TargetChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void StopMotion();
  void Tick();
  void UpdateSize();
  void PaintBar(QPainter& painter, double width, double height) const;
  void PaintShape(QPainter& painter) const;
  void PaintGlow(QPainter& painter, const QPainterPath& shape, double baseWidth) const;
  void PaintRibbon(QPainter& painter) const;

  QString style_ = QStringLiteral("bar");
  double scale_ = 1;
  double glow_ = 0;
  double extraWidth_ = 0;
  double target_ = 0;
  double shown_ = 0;
  double start_ = 0;
  std::int64_t startTime_ = 0;
  bool styleChanged_ = false;
  QTimer timer_;
};
