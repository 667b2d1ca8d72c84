// The dictation section's appearance tab: what the capsule HUD shows, its scale, the level
// indicator's style and colour, the live draft's presentation and chips, the secretary pause
// control, and a live preview of the HUD that follows every change.
#include <QtCore/QLocale>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "Dictation/DictationLiveDraft.h"
#include "Dictation/SecretaryPause.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Hud/DictationHudView.h"
#include "Hud/HudAppearance.h"
#include "Hud/HudPreviewHost.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"

using nlohmann::json;

namespace {

// The colours are written in upper case, the form ColourChoice also gives a chosen colour before
// it stores it.
const QStringList kIndicatorPalette{QStringLiteral("#FFFFFF"), QStringLiteral("#FF453A"), QStringLiteral("#FF9F0A"),
                                    QStringLiteral("#FFD60A"), QStringLiteral("#32D74B"), QStringLiteral("#64D2FF"),
                                    QStringLiteral("#0A84FF"), QStringLiteral("#BF5AF2")};
const QStringList kChipPalette{QStringLiteral("#000000"), QStringLiteral("#2C2C2E"), QStringLiteral("#FFFFFF"),
                               QStringLiteral("#FF453A"), QStringLiteral("#FF9F0A"), QStringLiteral("#32D74B"),
                               QStringLiteral("#0A84FF"), QStringLiteral("#BF5AF2")};

// The flags the tab's controls follow, from the stored appearance.
QVariantMap AppearanceFlags(const HudAppearance& appearance) {
  // The colour and glow controls need both a visible level and a style other than bar. With the
  // level shown in the bar style, levelOn is true and levelColours is false. closeHidden is
  // inverted, because it brings up an explanation while the close button is off.
  return {{QStringLiteral("levelOn"), appearance.ShowsLevel},
          {QStringLiteral("levelColours"), appearance.ShowsLevel && appearance.LevelStyle != QStringLiteral("bar")},
          {QStringLiteral("chips"), appearance.DraftPresentation == QStringLiteral("chips")},
          {QStringLiteral("closeHidden"), !appearance.ShowsCloseButton}};
}

// The control names a flag and not a fixed state, so AppearanceWrite can enable or disable it by
// changing the view's flags, without building the page again. ShownBy does the same for whether a
// block is visible.
QVariantMap EnabledBy(QVariantMap control, const QString& flag) {
  control.insert(QStringLiteral("enabledBy"), flag);
  return control;
}

QVariantMap ShownBy(QVariantMap block, const QString& flag) {
  block.insert(QStringLiteral("shownBy"), flag);
  return block;
}

// A stored value that is not in the list gives -1 from indexOf, which becomes 0, so the first
// entry is selected. An empty list gives 0 as well.
int IndexOrFirst(const QStringList& items, const QString& item) { return std::max(0, static_cast<int>(items.indexOf(item))); }

}  // namespace

// The one path by which this tab's controls store a change. It applies the single key to the text
// loaded from the store at that moment, so the other settings are carried over, then updates the
// flags and the preview from the result.
void SettingsWindow::AppearanceWrite(const QString& key, const json& value) {
  const QString written = HudAppearanceEdit::Apply(dictation_.Load(), key, value);
  dictationCopy_.Keep(written);
  dictation_.Save(written);
  // The new flags are merged into the present ones, because the view also holds liveTextOff, which
  // AppearanceFlags does not supply. toMap returns a copy, so the merged map has to be set back as
  // a whole.
  QVariantMap flags = view_->property("flags").toMap();
  const QVariantMap now = AppearanceFlags(HudAppearance::FromSettings(written));
  for (auto it = now.begin(); it != now.end(); ++it) flags.insert(it.key(), it.value());
  view_->setProperty("flags", flags);
  ShowHudPreview();
}

QVariantMap SettingsWindow::AppearanceToggle(bool state, const QString& name, const QString& key) {
  return SettingsBlocks::Switch(state, name, Act([this, key](const QVariant& on) { AppearanceWrite(key, on.toBool()); }));
}

// The value, the range and the step stay in the stored unit. Only the scale of 100 and the suffix
// make it a percentage: a stored 0.35 stands for 35 %.
QVariantMap SettingsWindow::PercentSlider(const QString& key, double value, double minimum, double maximum, double step) {
  // The last written value is shared between all copies of the action and outlives this call, so a
  // later move can be compared with it.
  const auto last = std::make_shared<double>(value);
  const QString moved = Act([this, key, minimum, maximum, step, last](const QVariant& chosen) {
    // Snapped to the step from the minimum, ties to even, within the range.
    const double steps = std::nearbyint((chosen.toDouble() - minimum) / step);
    // With a minimum of 0 and a step of 0.05, a choice of 0.37 is 7.4 steps, rounds to 7 and gives
    // 0.35. The clamp matters where the range is not a whole number of steps and rounding up would
    // pass the maximum.
    const double snapped = std::clamp(minimum + steps * step, minimum, maximum);
    // While dragging, many moves land on the same step: after 0.37, a move to 0.36 also snaps to
    // 0.35 and writes nothing. The small tolerance is there because steps computed in floating
    // point need not compare equal.
    if (std::abs(snapped - *last) < 1e-9) return;
    *last = snapped;
    AppearanceWrite(key, snapped);
  });
  return SettingsBlocks::Scaled(key, minimum, maximum, step, 100, QStringLiteral(" %"), value, moved);
}

// Builds the block for a palette with a box for a colour of one's own. The colour last written is
// kept beside the action, starting from the stored one.
QVariantMap SettingsWindow::ColourChoice(const QString& label, const QString& current, const QString& key,
                                         const QStringList& palette) {
  return QVariantMap{{QStringLiteral("kind"), QStringLiteral("colourChoice")},
                     {QStringLiteral("name"), label},
                     {QStringLiteral("current"), current},
                     {QStringLiteral("palette"), palette},
                     {QStringLiteral("action"), Act([this, key, shown = std::make_shared<QString>(current)](const QVariant& chosen) {
                        // The box reports on Enter and again when it loses the focus: a colour
                        // already shown, in any case, is written once.
                        const QString colour = chosen.toString().trimmed().toUpper();
                        // Text that is not a colour is ignored and leaves the remembered colour
                        // alone, so the next valid entry is still compared with the last one
                        // written.
                        if (!HudAppearanceEdit::IsColor(colour) || colour.compare(*shown, Qt::CaseInsensitive) == 0) return;
                        *shown = colour;
                        AppearanceWrite(key, colour.toStdString());
                      })}};
}

// Builds the first rows of the panel: the presentation of the draft, the offer to turn live text
// on when it is off, and the chip colour and opacity, which follow the chips flag.
QVariantList SettingsWindow::DraftAppearanceRows(const HudAppearance& appearance,
                                                 const CoreBridge::HudAppearanceChoicesRecord& choices) {
  using namespace SettingsBlocks;
  QStringList captions;
  const QString captionPrefix = QStringLiteral("settings.dictation.appearance.draft.");
  for (const QString& presentation : choices.HudDraftPresentations) {
    // The text key is the prefix plus the presentation's own name, so chips is looked up as
    // settings.dictation.appearance.draft.chips. Each presentation the core offers needs a text
    // under such a key.
    captions << strings_.get_Item(captionPrefix + presentation);
  }
  const QString draft = Text("settings.dictation.appearance.draft");
  QVariantList rows{HelpRow(draft, Text("settings.dictation.appearance.draft.hint"), HelpName(draft),
                            Choice(captions, IndexOrFirst(choices.HudDraftPresentations, appearance.DraftPresentation), 200,
                                   Act([this, presentations = choices.HudDraftPresentations](const QVariant& index) {
                                     // The control reports a position, which is turned back into a
                                     // name through a copy of the list the captions were made
                                     // from. Both must keep the same order. A position outside the
                                     // list, such as -1 for no selection, is ignored.
                                     const int at = index.toInt();
                                     if (at >= 0 && at < presentations.size()) {
                                       AppearanceWrite(QStringLiteral("hudDraftPresentation"), presentations[at].toStdString());
                                     }
                                   })))};
  // These two blocks are built only if live text is off when the page is drawn.
  if (!DictationLiveDraft::LiveTextEnabled(DictationSettings())) {
    rows.append(ShownBy(Explanation(Text("settings.howItWorks"), {Text("settings.dictation.appearance.draft.offHint")}), QStringLiteral("liveTextOff")));
    rows.append(ShownBy(Split({Button(Text("settings.dictation.liveText.enable"), Act([this](const QVariant&) {
                                 // AppearanceWrite does not touch liveTextOff, so the flag is
                                 // lowered by hand after the write. That hides the notice and this
                                 // button without a redraw.
                                 AppearanceWrite(QStringLiteral("liveText"), true);
                                 QVariantMap flags = view_->property("flags").toMap();
                                 flags.insert(QStringLiteral("liveTextOff"), false);
                                 view_->setProperty("flags", flags);
                               }))},
                              {}),
                        QStringLiteral("liveTextOff")));
  }
  const QString chip = Text("settings.dictation.appearance.chipBackground");
  rows.append(Row(chip, EnabledBy(ColourChoice(chip, appearance.ChipBackgroundColor, QStringLiteral("hudChipBackgroundColor"),
                                               kChipPalette),
                                  QStringLiteral("chips"))));
  // Opacity is stored as a fraction from 0 to 1 and moves in steps of 0.05, or five percent.
  QVariantMap opacity = PercentSlider(QStringLiteral("hudChipBackgroundOpacity"), appearance.ChipBackgroundOpacity, 0, 1, 0.05);
  // The row below has an empty label, so the slider carries the chip caption as its name.
  opacity.insert(QStringLiteral("name"), chip);
  rows.append(Row(QString(), EnabledBy(opacity, QStringLiteral("chips"))));
  return rows;
}

// Reads the built-in defaults, not the user's settings, because the hint tells what the pause is
// when nothing was changed. The number has two decimals in the user's locale, so 1.5 reads 1.50 or
// 1,50. A missing default is shown as 0.
QString SettingsWindow::DefaultSecretaryPauseLabel() const {
  const std::optional<double> seconds =
      SecretaryPause::Number(CoreBridge::DictationSettingsDefault(), "vadSilenceForSecretarySeconds");
  return QLocale().toString(seconds.value_or(0), 'f', 2) + u' ' + Text("settings.dictation.secondsUnit");
}

QVariantMap SettingsWindow::HudPreviewCard() {
  using namespace SettingsBlocks;
  // The host is created on the first build and then kept, so the modes chosen in the preview
  // survive a redraw of the page.
  if (!previewHost_) previewHost_ = std::make_unique<HudPreviewHost>(strings_);
  // The host outlives the page it was last shown on, so it is detached before a new card takes it
  // in, and then brought up to date with the settings.
  previewHost_->Detach();
  ShowHudPreview();
  const QVariantMap modes{
      {QStringLiteral("kind"), QStringLiteral("previewModes")},
      {QStringLiteral("hold"), Text("settings.dictation.appearance.preview.hold")},
      {QStringLiteral("secretary"), Text("settings.dictation.appearance.preview.secretary")},
      {QStringLiteral("translated"), Text("settings.dictation.appearance.preview.translated")},
      {QStringLiteral("secretaryOn"), previewHost_->ShowsSecretary},
      {QStringLiteral("translatedOn"), previewHost_->ShowsTranslated},
      {QStringLiteral("modeAction"), Act([this](const QVariant& secretary) {
         // A report that changes nothing ends here, so the preview is not started over for it.
         if (secretary.toBool() == previewHost_->ShowsSecretary) return;
         previewHost_->ShowsSecretary = secretary.toBool();
         previewHost_->ShowMode();
         // The pause display depends on whether the secretary mode is shown, so it is refreshed
         // after the mode. The translated switch below has no part in the pause and needs no such
         // step.
         ShowHudPreview();
       })},
      {QStringLiteral("translatedAction"), Act([this](const QVariant& on) {
         if (on.toBool() == previewHost_->ShowsTranslated) return;
         previewHost_->ShowsTranslated = on.toBool();
         previewHost_->ShowMode();
       })}};
  return Card({Heading(Text("settings.dictation.appearance.preview.title")), modes, Hosted(QStringLiteral("hudPreview")),
               Explanation(Text("settings.howItWorks"), {Text("settings.dictation.appearance.preview.hint")})});
}

// Brings the preview in line with the stored settings. It is called after every write, and does
// nothing until HudPreviewCard has created the host.
void SettingsWindow::ShowHudPreview() {
  if (!previewHost_) return;
  double pause = 0;
  try {
    pause = SecretaryPause::Effective(DictationSettings(), CoreBridge::DictationSettingsDefault());
  } catch (const std::exception&) {
    // A pause that cannot be worked out shows as 0.
  }
  previewHost_->PauseSeconds = pause;
  previewHost_->HostedView().ApplyAppearance(HudAppearance::FromSettings(DictationSettings()));
  previewHost_->HostedView().ShowPause({previewHost_->ShowsSecretary, pause});
}

void SettingsWindow::AddDictationAppearanceBlocks() {
  using namespace SettingsBlocks;
  // The blocks are collected first and added at the very end, so an exception halfway leaves the
  // single notice and not half a page.
  QVariantList blocks;
  try {
    const CoreBridge::HudAppearanceChoicesRecord choices = CoreBridge::DictationHudAppearanceChoices();
    dictationCopy_.Forget();
    const HudAppearance appearance = HudAppearance::FromSettings(DictationSettings());
    QVariantMap flags = AppearanceFlags(appearance);
    // Live text is not part of the HUD appearance, so its flag is added here. Unlike
    // AppearanceWrite, this sets the whole map anew, as the page is starting from scratch.
    flags.insert(QStringLiteral("liveTextOff"), !DictationLiveDraft::LiveTextEnabled(DictationSettings()));
    view_->setProperty("flags", flags);

    QVariantList panel = DraftAppearanceRows(appearance, choices);
    // Appends straight to the panel, so the order of the calls is the order of the rows. It holds
    // the panel by reference and must not be kept beyond this block.
    const auto toggleRow = [this, &panel](const char* labelKey, bool state, const char* key) {
      const QString label = Text(labelKey);
      panel.append(Row(label, AppearanceToggle(state, label, QString::fromLatin1(key))));
    };
    toggleRow("settings.dictation.appearance.recordingDot", appearance.ShowsRecordingDot, "showsHUDRecordingDot");
    toggleRow("settings.dictation.appearance.closeButton", appearance.ShowsCloseButton, "showsHUDCloseButton");
    panel.append(ShownBy(Explanation(Text("settings.howItWorks"), {Text("settings.dictation.appearance.closeButton.hint")}), QStringLiteral("closeHidden")));
    // The range and the step come from the core's choices, so the limits are not repeated here.
    panel.append(Row(Text("settings.dictation.appearance.scale"),
                     PercentSlider(QStringLiteral("hudScale"), appearance.Scale, choices.MinimumHUDScale,
                                   choices.MaximumHUDScale, choices.HudScaleStep)));
    toggleRow("settings.dictation.appearance.level", appearance.ShowsLevel, "showsHUDLevel");
    QStringList styles;
    const QString stylePrefix = QStringLiteral("settings.dictation.appearance.levelStyle.");
    for (const QString& style : choices.HudLevelStyles) {
      styles << strings_.get_Item(stylePrefix + style);
    }
    // The style can be chosen whenever the level is shown. The colour and glow rows further down
    // also need a style other than bar.
    panel.append(Row(Text("settings.dictation.appearance.levelStyle"),
                     EnabledBy(Choice(styles, IndexOrFirst(choices.HudLevelStyles, appearance.LevelStyle), 200,
                                      Act([this, levelStyles = choices.HudLevelStyles](const QVariant& index) {
                                        const int at = index.toInt();
                                        // Same rule as for the draft presentation: the position is
                                        // checked, then translated through the list that gave the
                                        // captions.
                                        if (at >= 0 && at < levelStyles.size()) {
                                          AppearanceWrite(QStringLiteral("hudLevelStyle"), levelStyles[at].toStdString());
                                        }
                                      })),
                               QStringLiteral("levelOn"))));
    const QString radar = Text("settings.dictation.appearance.radarColor");
    panel.append(Row(radar, EnabledBy(ColourChoice(radar, appearance.IndicatorColor, QStringLiteral("hudRadarColor"),
                                                   kIndicatorPalette),
                                      QStringLiteral("levelColours"))));
    panel.append(Row(Text("settings.dictation.appearance.radarGlow"),
                     EnabledBy(PercentSlider(QStringLiteral("hudRadarGlow"), appearance.IndicatorGlow,
                                             choices.MinimumHUDRadarGlow, choices.MaximumHUDRadarGlow, choices.HudRadarGlowStep),
                               QStringLiteral("levelColours"))));
    panel.append(Explanation(Text("settings.howItWorks"), {Text("settings.dictation.appearance.radarGlow.hint")}));
    const QString mode = Text("settings.dictation.appearance.mode");
    panel.append(HelpRow(mode, Text("settings.dictation.appearance.mode.hint"), HelpName(mode),
                         AppearanceToggle(appearance.ShowsModeButton, mode, QStringLiteral("showsHUDModeButton"))));

    const QString pause = Text("settings.dictation.appearance.secretaryPause");
    // The order here is the order on the page, with the preview first. HudPreviewCard also applies
    // the stored appearance to the preview as it is built.
    blocks = {HudPreviewCard(),
              Heading(Text("settings.dictation.appearance.panel")),
              Card(panel),
              Heading(Text("settings.dictation.appearance.secretary")),
              Card({Row(pause, AppearanceToggle(appearance.ShowsSecretaryPauseControl, pause,
                                                QStringLiteral("showsSecretaryPauseControl"))),
                    Explanation(Text("settings.howItWorks"),
                                {Text("settings.dictation.appearance.secretaryPause.hint").arg(DefaultSecretaryPauseLabel())})}),
              Card({Explanation(Text("settings.howItWorks"), {Text("settings.dictation.appearance.appliesNext")})})};
  } catch (const CoreRefusedException&) {
    // A refusal by the core or a logic error replaces the whole tab with one notice. Exceptions of
    // other kinds are passed on to the caller.
    blocks = {NotYet(QStringLiteral("dictation"))};
  } catch (const std::logic_error&) {
    blocks = {NotYet(QStringLiteral("dictation"))};
  }
  for (const QVariant& block : blocks) Add(block.toMap());
}
