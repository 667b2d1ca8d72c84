/*
 * Runs one interactive demonstration of the dictation panel, with `visual_` deciding which control
 * it offers: a choice of segments, a width slider, or segments with a toggle. The constructor
 * builds the QML surface for that visual, then places the host's card and the chips row inside it.
 * Control signals change either `appearance_`, which Apply pushes to the hosted panel, or the
 * host's mode flags, which take effect through ShowMode. Drafts shown by the host come back
 * through ShowChips.
 */
#include "WhatsNew/HudDemonstration.h"

#include <QtCore/QLocale>
#include <QtQuick/QQuickItem>

#include <cmath>

#include "DemoParts/HudPresets.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Look/QmlSurfaces.h"

namespace {

// Both the counter text and the width first held on the panel come from this value, so they agree
// before the slider is moved.
constexpr double StartingWidth = 400;

QVariantMap SegmentChoice(const QString& value, const QString& label) {
  return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

}  // namespace

// Members are initialised in declaration order, so `host_`, which takes the strings by move, must
// stay declared after `strings_`, which copies them.
HudDemonstration::HudDemonstration(QString visual, Strings strings)
    : visual_(std::move(visual)), strings_(strings), appearance_(HudAppearance::Default()), host_(std::move(strings)) {
  // "preview" shares the line draft with "liveDictation" but has no branch of its own below, so it
  // gets the hold and secretary segments and the toggle.
  if (visual_ == QLatin1String("liveDictation") || visual_ == QLatin1String("preview")) {
    appearance_.DraftPresentation = QStringLiteral("line");
  } else if (visual_ == QLatin1String("indicators")) {
    appearance_.ShowsLevel = true;
    appearance_.LevelStyle = QStringLiteral("wave");
  }
  QVariantMap properties{{QStringLiteral("visual"), visual_}};
  QVariantList choices;
  if (visual_ == QLatin1String("liveDictation")) {
    properties.insert(QStringLiteral("label"), strings_.get_Item(QStringLiteral("settings.dictation.appearance.draft")));
    choices = {SegmentChoice(QStringLiteral("line"), strings_.get_Item(QStringLiteral("settings.dictation.appearance.draft.line"))),
               SegmentChoice(QStringLiteral("chips"), strings_.get_Item(QStringLiteral("settings.dictation.appearance.draft.chips")))};
    properties.insert(QStringLiteral("selected"), appearance_.DraftPresentation);
  } else if (visual_ == QLatin1String("hud")) {
    properties.insert(QStringLiteral("label"), strings_.get_Item(QStringLiteral("settings.dictation.appearance.panel")));
    choices = {SegmentChoice(QStringLiteral("classic"), strings_.get_Item(QStringLiteral("whatsNew.demo.classic"))),
               SegmentChoice(QStringLiteral("compact"), strings_.get_Item(QStringLiteral("whatsNew.demo.compact"))),
               SegmentChoice(QStringLiteral("minimal"), strings_.get_Item(QStringLiteral("whatsNew.demo.minimal")))};
    properties.insert(QStringLiteral("selected"), QStringLiteral("classic"));
  } else if (visual_ == QLatin1String("indicators")) {
    properties.insert(QStringLiteral("label"), strings_.get_Item(QStringLiteral("settings.dictation.appearance.levelStyle")));
    // The styles come from the core's list, so a style added there appears here without a change.
    for (const QString& style : CoreBridge::DictationHudAppearanceChoices().HudLevelStyles) {
      choices.append(SegmentChoice(style, HudPresets::LevelStyleTitle(strings_, style)));
    }
    properties.insert(QStringLiteral("selected"), appearance_.LevelStyle);
  } else if (visual_ == QLatin1String("hudWidth")) {
    // This visual adds no segments, so `choices` goes to the surface empty.
    properties.insert(QStringLiteral("label"), strings_.get_Item(QStringLiteral("whatsNew.demo.width")));
    properties.insert(QStringLiteral("counterText"), QLocale().toString(StartingWidth));
  } else {
    choices = {SegmentChoice(QStringLiteral("hold"), strings_.get_Item(QStringLiteral("settings.dictation.appearance.preview.hold"))),
               SegmentChoice(QStringLiteral("secretary"),
                      strings_.get_Item(QStringLiteral("settings.dictation.appearance.preview.secretary")))};
    properties.insert(QStringLiteral("selected"), QStringLiteral("hold"));
    properties.insert(QStringLiteral("toggleText"),
                      strings_.get_Item(QStringLiteral("settings.dictation.appearance.preview.translated")));
  }
  properties.insert(QStringLiteral("choices"), choices);
  view_ = QmlSurfaces::Create(QStringLiteral("WhatsNew"), QStringLiteral("HudDemonstration"), properties);
  connect(view_, SIGNAL(chosen(QString)), this, SLOT(OnChosen(QString)));
  connect(view_, SIGNAL(toggled(bool)), this, SLOT(OnToggled(bool)));
  connect(view_, SIGNAL(widthMoved(double)), this, SLOT(OnWidthMoved(double)));
  // The surface must offer an item in "previewSlot" and a child named "ChipsRow"; both are used
  // right away. The card takes the slot's width and height now, but later follows only the width.
  auto* slot = view_->property("previewSlot").value<QQuickItem*>();
  host_.Card()->setParentItem(slot);
  host_.Card()->setSize(QSizeF(slot->width(), slot->height()));
  // The card is the context object, so Qt drops this connection when the card is destroyed and the
  // lambda cannot run for it afterwards.
  connect(slot, &QQuickItem::widthChanged, host_.Card(), [this, slot] { host_.Card()->setWidth(slot->width()); });
  auto* chipsSlot = view_->findChild<QQuickItem*>(QStringLiteral("ChipsRow"));
  chips_.Item()->setParentItem(chipsSlot);
  chips_.Item()->setWidth(chipsSlot->width());
  connect(chipsSlot, &QQuickItem::widthChanged, chips_.Item(), [this, chipsSlot] { chips_.Item()->setWidth(chipsSlot->width()); });
  // Connected before Apply, so a draft the host announces from then on reaches the chips row.
  connect(&host_, &HudPreviewHost::DraftShown, this, &HudDemonstration::ShowChips);
  Apply();
  if (visual_ == QLatin1String("hudWidth")) host_.HoldPanelWidth(StartingWidth);
}

// Stop may already have been called by the owner, so Detach has to bear a second call.
HudDemonstration::~HudDemonstration() { Stop(); }

void HudDemonstration::Stop() { host_.Detach(); }

// Pushes the whole appearance, not just the changed field, so it can follow any edit of
// `appearance_`. The hosted panel is updated even when the view is gone; only the chips row and
// its visibility are then skipped.
void HudDemonstration::Apply() {
  host_.PauseSeconds = 0;
  host_.HostedView().ApplyAppearance(appearance_);
  host_.HostedView().ShowPause({host_.ShowsSecretary, 0});
  if (!view_) return;
  chips_.ApplyBackground(appearance_.ChipBackgroundColor, appearance_.ChipBackgroundOpacity);
  view_->setProperty("chipsShown", appearance_.DraftPresentation == QLatin1String("chips"));
}

void HudDemonstration::ShowChips(const std::optional<DraftLine>& line) {
  // With any other draft style the row is handed no line, so a draft is not shown there as chips
  // too.
  chips_.Show(appearance_.DraftPresentation == QLatin1String("chips") ? line : std::nullopt);
}

void HudDemonstration::OnChosen(const QString& value) {
  if (visual_ == QLatin1String("liveDictation")) {
    appearance_.DraftPresentation = value;
  } else if (visual_ == QLatin1String("hud")) {
    // A preset replaces the whole appearance, while the neighbouring branches change single fields
    // and keep the rest.
    appearance_ = HudPresets::Preset(value);
  } else if (visual_ == QLatin1String("indicators")) {
    appearance_.LevelStyle = value;
    appearance_.ShowsLevel = true;
  } else {
    // Hold and secretary are modes of the host and not part of the appearance, so this branch
    // returns without Apply. Choosing the current mode again only marks the segment and does not
    // restart it through ShowMode.
    const bool secretary = value == QLatin1String("secretary");
    if (view_) view_->setProperty("selected", value);
    if (host_.ShowsSecretary == secretary) return;
    host_.ShowsSecretary = secretary;
    host_.ShowMode();
    return;
  }
  if (view_) view_->setProperty("selected", value);
  Apply();
}

void HudDemonstration::OnToggled(bool checked) {
  if (view_) view_->setProperty("toggleChecked", checked);
  // The checkbox is updated first; the mode is shown anew only when the flag really changes.
  if (host_.ShowsTranslated == checked) return;
  host_.ShowsTranslated = checked;
  host_.ShowMode();
}

void HudDemonstration::OnWidthMoved(double value) {
  // Halves go to the even neighbour.
  const double rounded = std::nearbyint(value);
  if (view_) {
    // The slider keeps the raw value, while the counter and the panel get the rounded one: at
    // 412.5 the slider stays there and both others use 412, and 413.5 gives 414.
    view_->setProperty("sliderValue", value);
    view_->setProperty("counterText", QLocale().toString(rounded));
  }
  host_.HoldPanelWidth(rounded);
}
