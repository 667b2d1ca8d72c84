#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include "Foundation/Strings.h"
#include "Hud/DictationHudView.h"

class QQuickItem;

// The small framed stage that shows the program's real HUD capsule inside a lesson. The capsule
// never takes the keyboard focus, and takes the pointer only on an interactive stage.
class DemoHudStage : public QObject {
  Q_OBJECT
 public:
  DemoHudStage(Strings strings, bool interactive, int height, QObject* parent = nullptr);
  ~DemoHudStage() override;

  QQuickItem* Item() const { return stage_; }
  DictationHudView& View() { return view_; }

  void Configure(const HudAppearance& appearance, bool secretary, bool translated);
  void Show(bool active, const QString& confirmed, const QString& volatileText, std::int64_t inserted);

 private:
  void FitCapsule();

  Strings strings_;
  DictationHudView view_;
  QQuickItem* stage_ = nullptr;
};
