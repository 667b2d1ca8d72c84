#pragma once

#include <QtCore/QObject>

#include <functional>
#include <vector>

#include "DemoParts/DemoDraftChipsRow.h"
#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/IDemoLesson.h"
#include "Hud/HudAppearance.h"
#include "Hud/HudPreviewHost.h"

// The HUD appearance lessons ("hud", "liveDictation" and "indicators"): the user changes the
// capsule's look on a copy of the appearance and sees it at once on the animated preview of the
// real capsule. Nothing is saved; leaving the page forgets every choice.
class DemoHudLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  DemoHudLesson(DemoLessonKit& kit, QString visual);
  ~DemoHudLesson() override;

  QQuickItem* View() const override { return view_; }
  // Takes the preview out of the page, which ends its clock.
  void Stop() override { preview_.Detach(); }

  const HudAppearance& Appearance() const { return appearance_; }
  const QString& PresetId() const { return preset_; }
  int Width() const { return width_; }
  HudPreviewHost& Preview() { return preview_; }
  const DemoDraftChipsRow& Chips() const { return chips_; }

 private Q_SLOTS:
  void OnChosen(const QString& control, const QString& id);
  void OnToggled(const QString& control, bool checked);
  void OnMoved(const QString& control, double value);
  void OnAction(const QString& name);

 private:
  HudAppearance Starting() const;
  void BuildRefreshers();
  void Apply();
  void ShowDraft(const std::optional<DraftLine>& draft);
  QQuickItem* Control(const QString& name) const;

  DemoLessonKit& kit_;
  QString visual_;
  HudAppearance appearance_;
  QString preset_ = QStringLiteral("classic");
  int width_ = 420;
  HudPreviewHost preview_;
  DemoDraftChipsRow chips_;
  std::vector<std::function<void()>> refreshers_;
  bool applying_ = false;
  QQuickItem* view_ = nullptr;
};
