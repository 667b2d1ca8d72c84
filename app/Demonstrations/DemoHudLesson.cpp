/*
 * Lets the user try out HUD appearances on a live preview. The view's signals arrive at the On
 * slots, which change appearance_, preset_ or width_ and then, except for the width, call Apply.
 * Apply runs the refreshers, which put the controls back in line with those values, and passes the
 * appearance to the preview and the chips. Drafts travel the other way, from the preview through
 * ShowDraft to the chips. The applying_ flag keeps the controls' own updates from being taken for
 * user input.
 */
#include "Demonstrations/DemoHudLesson.h"

#include <QtCore/QLocale>
#include <QtQuick/QQuickItem>

#include <cmath>

#include "DemoParts/HudPresets.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Look/QmlSurfaces.h"

namespace {

using namespace Qt::StringLiterals;

QVariantMap HudLessonItem(const QString& id, const QString& label) { return {{u"id"_s, id}, {u"label"_s, label}}; }

}  // namespace

// Starting reads visual_, so visual_ has to be declared before appearance_. The controls are then
// looked up in the finished view, which is why BuildRefreshers comes after its creation and Apply
// comes last.
DemoHudLesson::DemoHudLesson(DemoLessonKit& kit, QString visual)
    : kit_(kit), visual_(std::move(visual)), appearance_(Starting()), preview_(kit.Texts()) {
  const bool hud = visual_ == u"hud"_s;
  QVariantList drafts;
  // Hiding the draft is offered in the "hud" visual alone; the others start with "line" and choose
  // between "line" and "chips".
  if (hud) drafts.append(HudLessonItem(u"hidden"_s, kit_.Text(u"settings.dictation.appearance.draft.hidden"_s)));
  drafts.append(HudLessonItem(u"line"_s, kit_.Text(u"settings.dictation.appearance.draft.line"_s)));
  drafts.append(HudLessonItem(u"chips"_s, kit_.Text(u"settings.dictation.appearance.draft.chips"_s)));
  const CoreBridge::HudAppearanceChoicesRecord choices = CoreBridge::DictationHudAppearanceChoices();
  QVariantList levels;
  for (const QString& style : choices.HudLevelStyles) levels.append(HudLessonItem(style, HudPresets::LevelStyleTitle(kit_.Texts(), style)));
  QVariantMap properties = kit_.ViewProperties();
  properties[u"visual"_s] = visual_;
  properties[u"presets"_s] = QVariantList{HudLessonItem(u"classic"_s, kit_.Text(u"whatsNew.demo.classic"_s)),
                                          HudLessonItem(u"compact"_s, kit_.Text(u"whatsNew.demo.compact"_s)),
                                          HudLessonItem(u"minimal"_s, kit_.Text(u"whatsNew.demo.minimal"_s))};
  properties[u"drafts"_s] = drafts;
  properties[u"levels"_s] = levels;
  properties[u"scaleFrom"_s] = choices.MinimumHUDScale;
  properties[u"scaleTo"_s] = choices.MaximumHUDScale;
  properties[u"scaleStep"_s] = choices.HudScaleStep;
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"HudLesson"_s, properties);

  QQuickItem* chipsSlot = Control(u"ChipsSlot"_s);
  chips_.Item()->setParentItem(chipsSlot);
  chips_.Item()->setWidth(chipsSlot->width());
  connect(chipsSlot, &QQuickItem::widthChanged, chips_.Item(), [this, chipsSlot] { chips_.Item()->setWidth(chipsSlot->width()); });
  QQuickItem* previewSlot = Control(u"PreviewSlot"_s);
  preview_.Card()->setParentItem(previewSlot);
  // The card takes both dimensions now; later it follows the slot's width, and its height stays.
  preview_.Card()->setSize(QSizeF(previewSlot->width(), previewSlot->height()));
  connect(previewSlot, &QQuickItem::widthChanged, preview_.Card(), [this, previewSlot] { preview_.Card()->setWidth(previewSlot->width()); });
  connect(&preview_, &HudPreviewHost::DraftShown, this, &DemoHudLesson::ShowDraft);

  connect(view_, SIGNAL(chosen(QString, QString)), this, SLOT(OnChosen(QString, QString)));
  connect(view_, SIGNAL(toggled(QString, bool)), this, SLOT(OnToggled(QString, bool)));
  connect(view_, SIGNAL(moved(QString, double)), this, SLOT(OnMoved(QString, double)));
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  BuildRefreshers();
  Apply();
}

// The preview and the chips are members that outlive this body, so they leave the view before it
// is deleted.
DemoHudLesson::~DemoHudLesson() {
  preview_.Detach();
  chips_.Item()->setParentItem(nullptr);
  delete view_;
}

HudAppearance DemoHudLesson::Starting() const {
  HudAppearance appearance = HudAppearance::Default();
  if (visual_ != u"hud"_s) appearance.DraftPresentation = u"line"_s;
  return appearance;
}

QQuickItem* DemoHudLesson::Control(const QString& name) const { return view_->findChild<QQuickItem*>(name); }

// One action per control that puts it back in line with the appearance, in the order of the page.
void DemoHudLesson::BuildRefreshers() {
  // The id is passed as a function because it has to be read at each refresh, not once when the
  // refresher is built. A control that the view lacks gets no refresher.
  const auto mark = [this](const QString& name, const std::function<QString()>& id) {
    if (QQuickItem* segments = Control(name)) {
      refreshers_.emplace_back([segments, id] {
        segments->setProperty("selected", id());
        // Functions declared in QML take their arguments as QVariant, hence the wrapped id.
        QMetaObject::invokeMethod(segments, "mark", Q_ARG(QVariant, id()));
      });
    }
  };
  mark(u"Presets"_s, [this] { return preset_; });
  mark(u"DraftChoice"_s, [this] { return appearance_.DraftPresentation; });
  refreshers_.emplace_back([this] {
    // These controls are looked up at each refresh without a check, so the view must contain them
    // for every visual.
    Control(u"WidthSlider"_s)->setProperty("value", width_);
    Control(u"WidthLabel"_s)->setProperty("text", QLocale().toString(width_));
  });
  // The view may hold several pickers with this name, and each one gets its own refresher.
  for (QQuickItem* picker : view_->findChildren<QQuickItem*>(u"LevelStyle"_s)) {
    refreshers_.emplace_back([this, picker] {
      const QVariantList levels = view_->property("levels").toList();
      // The picker works by position, so the style is searched for in the list that the view was
      // given. A style that is not in it leaves -1.
      int index = -1;
      for (int i = 0; i < levels.size(); ++i) {
        if (levels[i].toMap().value(u"id"_s).toString() == appearance_.LevelStyle) index = i;
      }
      picker->setProperty("currentIndex", index);
    });
  }
  refreshers_.emplace_back([this] {
    Control(u"RecordingDotBox"_s)->setProperty("checked", appearance_.ShowsRecordingDot);
    Control(u"CloseButtonBox"_s)->setProperty("checked", appearance_.ShowsCloseButton);
  });
  refreshers_.emplace_back([this] {
    Control(u"ScaleSlider"_s)->setProperty("value", appearance_.Scale);
    // The scale is a factor and the label a percentage: 1.25 is shown as 125 followed by the
    // locale's percent sign.
    Control(u"ScaleLabel"_s)->setProperty("text", QLocale().toString(std::round(appearance_.Scale * 100)) + QLocale().percent());
  });
}

void DemoHudLesson::Apply() {
  applying_ = true;
  // Clears the flag on every way out of Apply, an exception included; if it stayed set, the slots
  // would ignore all further input.
  struct ClearsApplying {
    bool& flag;
    ~ClearsApplying() { flag = false; }
  } clears{applying_};
  for (const auto& refresh : refreshers_) refresh();
  preview_.PauseSeconds = 0;
  preview_.HostedView().ApplyAppearance(appearance_);
  preview_.HostedView().ShowPause({preview_.ShowsSecretary, preview_.PauseSeconds});
  // The chosen width applies to the "hud" visual; for the others no width is held.
  preview_.HoldPanelWidth(visual_ == u"hud"_s ? std::optional<double>(width_) : std::nullopt);
  chips_.ApplyBackground(appearance_.ChipBackgroundColor, appearance_.ChipBackgroundOpacity);
  const bool chips = appearance_.DraftPresentation == u"chips"_s;
  chips_.Item()->setVisible(chips);
  Control(u"ChipsSlot"_s)->setVisible(chips);
}

void DemoHudLesson::ShowDraft(const std::optional<DraftLine>& draft) {
  // With another presentation the chips are given no draft, so they do not keep showing an old
  // one.
  chips_.Show(appearance_.DraftPresentation == u"chips"_s ? draft : std::nullopt);
}

void DemoHudLesson::OnChosen(const QString& control, const QString& id) {
  if (applying_) return;
  if (control == u"preset"_s) {
    preset_ = id;
    // A preset replaces the whole appearance, including a draft, level style or scale chosen
    // before. Later single changes leave preset_ as it is.
    appearance_ = HudPresets::Preset(id);
  } else if (control == u"draft"_s) {
    appearance_.DraftPresentation = id;
  } else if (control == u"level"_s) {
    appearance_.LevelStyle = id;
    // Choosing a style also turns the level on, so that the choice can be seen.
    appearance_.ShowsLevel = true;
  } else {
    return;
  }
  Apply();
}

void DemoHudLesson::OnToggled(const QString& control, bool checked) {
  if (applying_) return;
  if (control == u"recordingDot"_s) appearance_.ShowsRecordingDot = checked;
  else if (control == u"closeButton"_s) appearance_.ShowsCloseButton = checked;
  else return;
  Apply();
}

// The width updates its label and the panel without Apply, so the slider is not written to while
// it moves. With the usual rounding mode 420.5 becomes 420 and 421.5 becomes 422. The scale is
// part of the appearance and goes through Apply.
void DemoHudLesson::OnMoved(const QString& control, double value) {
  if (applying_) return;
  if (control == u"width"_s) {
    // Halves go to the even neighbour.
    width_ = static_cast<int>(std::nearbyint(value));
    Control(u"WidthLabel"_s)->setProperty("text", QLocale().toString(width_));
    preview_.HoldPanelWidth(width_);
    return;
  }
  if (control == u"scale"_s) {
    appearance_.Scale = value;
    Apply();
  }
}

void DemoHudLesson::OnAction(const QString& name) {
  if (name != u"reset"_s) return;
  // Starting brings back the visual's own first appearance, which keeps the "line" draft outside
  // "hud"; the plain "classic" preset would not set it.
  appearance_ = Starting();
  preset_ = u"classic"_s;
  width_ = 420;
  Apply();
}
