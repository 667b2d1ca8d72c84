#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <optional>

#include "Hud/DictationHudView.h"
#include "Hud/HudPreviewSample.h"

class QQuickItem;
class QQuickWindow;

// A living miniature of the dictation HUD for the settings window, the demonstrations and what's
// new: a real capsule shrunk into a small card, playing a sample dictation on a 100 ms clock while
// its window shows and motion is not reduced. UI thread only.
class HudPreviewHost : public QObject {
  Q_OBJECT

 public:
  explicit HudPreviewHost(Strings strings, QObject* parent = nullptr);
  ~HudPreviewHost() override;

  QQuickItem* Card() const { return card_; }
  DictationHudView& HostedView() { return view_; }

  bool ShowsSecretary = false;
  bool ShowsTranslated = false;
  double PauseSeconds = 0;
  // The system's reduced-motion preference, replaceable for tests.
  std::function<bool()> MotionReduced;

  void ShowMode();
  // Keeps the capsule at least that wide; none returns to its natural width.
  void HoldPanelWidth(std::optional<double> width);
  // Takes the card out of the item it sits in.
  void Detach();
  bool IsClockRunning() const { return clock_.isActive(); }
  double Time() const { return time_; }

 Q_SIGNALS:
  void DraftShown(const std::optional<DraftLine>& line);

 private:
  void OnWindowChanged(QQuickWindow* window);
  void RefreshClock();
  void Tick();
  void ShowLine(const std::optional<DraftLine>& line);
  void ApplyHeldWidth();
  // The capsule's own size, or the held width with its own height.
  void FitCapsule();

  Strings strings_;
  DictationHudView view_;
  QQuickItem* card_ = nullptr;
  HudPreviewSample sample_;
  QTimer clock_;
  double time_ = 0;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection visibility_;
  QMetaObject::Connection state_;
  std::optional<double> heldWidth_;
  bool followsLayout_ = false;
  bool applying_ = false;
};
