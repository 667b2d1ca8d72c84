#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <optional>

#include "DemoParts/DemoDraftChipsRow.h"
#include "Foundation/Strings.h"
#include "Hud/HudAppearance.h"
#include "Hud/HudDraftLine.h"
#include "Hud/HudPreviewHost.h"


// The HUD demonstration: the real capsule playing a sample dictation, with the controls of one
// appearance choice above it. The appearance is its own copy; the user's settings are never
// touched.
class HudDemonstration : public QObject {
  Q_OBJECT

 public:
  // `visual`: "liveDictation", "hud", "indicators", "hudWidth" or "preview".
  HudDemonstration(QString visual, Strings strings);
  ~HudDemonstration() override;

  QQuickItem* View() const { return view_.data(); }
  HudPreviewHost& Host() { return host_; }
  const HudAppearance& Appearance() const { return appearance_; }
  // Takes the preview out of the page, which ends its clock.
  void Stop();

 private Q_SLOTS:
  void OnChosen(const QString& value);
  void OnToggled(bool checked);
  void OnWidthMoved(double value);

 private:
  void Apply();
  void ShowChips(const std::optional<DraftLine>& line);

  QString visual_;
  Strings strings_;
  HudAppearance appearance_;
  HudPreviewHost host_;
  DemoDraftChipsRow chips_;
  QPointer<QQuickItem> view_;
};
