/*
 * Drives the dictation capsule: the constructor makes one QML item, and the rest of the code finds
 * its named children and sets their properties. State comes in through the Show methods and
 * ApplyAppearance, is kept in members, and Rebuild turns it into the visible control groups in
 * panel_ and emits LayoutChanged. LayOut measures the row and shares spare width among the preset
 * title, the status text, the level and the gaps. User input goes the other way, from QML signals
 * through slots to signals such as ModeChosen. Language requests run as coroutines, and a failed
 * one comes back as a clickable notice.
 */
#include "Hud/DictationHudView.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QLocale>
#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPauseAnimation>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QSequentialAnimationGroup>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Hud/HudIndicatorGeometry.h"
#include "Hud/HudLevelIndicator.h"
#include "Hud/HudQml.h"
#include "Hud/VoicePromptVisibility.h"
#include "Translation/DownloadFailure.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Windows/DisplayFacts.h"
#include "Windows/InstantTargetMemory.h"
#include "Foundation/Unawaited.h"

namespace {

using namespace Qt::StringLiterals;
using G = HudControlGroup;

constexpr double kDefaultStatusSlot = 280;
// Spare width up to this much beyond the natural width still counts as the compact layout.
constexpr double kRoomyThreshold = 2;
constexpr double kStatusHeight = 18;
constexpr double kRepeatGap = 32;
// Pixels per second; Scroll divides the distance by it to get the duration.
constexpr double kScrollSpeed = 45;
constexpr int kScrollDelayMilliseconds = 800;
// Width differences below half a pixel neither start a scroll nor present the status again.
constexpr double kSlotTolerance = 0.5;
constexpr double kCompactPresetWidth = 80;
constexpr std::int64_t kLevelInterval = 100;

// The modes the mode button cycles through, in order.
const QStringList& Modes() {
  // Built on the first call and then fixed for the process, so modeIndex_ keeps pointing at the
  // same mode.
  static const QStringList modes =
      VoicePromptVisibility::ShownModes({u"plainDictation"_s, u"translatedDictation"_s, u"promptDictation"_s});
  return modes;
}

// The icon of each mode, style and the stop button, named by what it shows.
QString IconOf(const QString& id) {
  static const QHash<QString, QString> icons{
      {u"plainDictation"_s, u"microphone"_s}, {u"translatedDictation"_s, u"globe"_s}, {u"promptDictation"_s, u"star"_s},
      {u"none"_s, u"minus"_s},                {u"prompt"_s, u"lightning"_s},          {u"friendly"_s, u"smiley"_s},
      {u"professional"_s, u"briefcase"_s},    {u"stop"_s, u"cross"_s},
  };
  // An id without an icon gives an empty source; ShowChoices sends a letter along with each
  // style's icon.
  const auto found = icons.find(id);
  return found == icons.end() ? QString() : HudQml::IconSource(*found);
}

// Cuts by UTF-16 units and keeps the result at ten: "Terminology" (11) becomes "Terminolo…", while
// a title of exactly ten stays whole. LayOut compares the sizes to see whether a title was cut.
QString CompactTitle(const QString& title) { return title.size() > 10 ? title.left(9) + u'…' : title; }

// A steady clock, so a change of the system time can't stretch or skip the interval in ShowLevel.
std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The returned group has no parent; adding it to another group hands over ownership. Both copies
// of the status text get the same pause and duration, which keeps the distance between them
// constant while they move.
QSequentialAnimationGroup* DelayedSlide(QQuickItem* item, double from, double to, int duration) {
  auto* sequence = new QSequentialAnimationGroup();
  sequence->addAnimation(new QPauseAnimation(kScrollDelayMilliseconds));
  auto* slide = new QPropertyAnimation(item, "x");
  slide->setStartValue(from);
  slide->setEndValue(to);
  slide->setDuration(duration);
  slide->setEasingCurve(QEasingCurve::Linear);
  sequence->addAnimation(slide);
  return sequence;
}

// Holds the remembered target until its restore has finished.
QCoro::Task<void> RestoreTarget(std::shared_ptr<const InstantTargetMemory> target) { co_await target->Restore(); }

}  // namespace

DictationHudView::DictationHudView(Strings strings, QObject* parent)
    : QObject(parent), strings_(std::move(strings)) {
  // A replaceable clock: ShowLevel reads the time only through Now.
  Now = &SteadyMilliseconds;
  capsule_ = HudQml::Create(u"DictationHudView"_s);
  capsule_->setParent(this);
  level_ = qobject_cast<HudLevelIndicator*>(Element(u"Level"_s));
  appearance_ = HudAppearance::Default();
  // The status has to be set and measured before Rebuild, which asks StatusShown whether there is
  // any text.
  status_ = strings_.get_Item(u"hud.listening"_s);
  PresentStatus(kDefaultStatusSlot);
  Rebuild();
  Element(u"Stop"_s)->setProperty("icon", IconOf(u"stop"_s));
  SetToolTip(u"Stop"_s, strings_.get_Item(u"hud.stopDictation"_s));
  // The items' signals are declared in QML, so they are connected by signature text. A wrong name
  // or parameter list is only reported at run time, not by the compiler.
  connect(Element(u"Stop"_s), SIGNAL(clicked()), this, SLOT(OnStopClicked()));
  connect(Element(u"Mode"_s), SIGNAL(clicked()), this, SLOT(OnMode()));
  connect(Element(u"TermPreset"_s), SIGNAL(clicked()), this, SLOT(OnTermPresetClicked()));
  connect(Element(u"LanguageNotice"_s), SIGNAL(clicked()), this, SLOT(OnNoticeClicked()));
  connect(capsule_, SIGNAL(styleChipPressed(QString)), this, SLOT(OnStyleChipPressed(QString)));
  connect(capsule_, SIGNAL(languageChipPressed(QString)), this, SLOT(OnLanguageChipPressed(QString)));
  connect(capsule_, SIGNAL(addChipPressed(double,double)), this, SLOT(OnAddChipPressed(double,double)));
  connect(capsule_, SIGNAL(languageChipMenuAsked(QString,double,double)), this,
          SLOT(OnLanguageChipMenuAsked(QString,double,double)));
  ShowTermPreset(std::nullopt);
}

DictationHudView::~DictationHudView() { StopScrolling(); }

// findChild searches below the capsule but not the capsule itself, hence the first test. A name
// without a match gives null, and the helpers below use the result unchecked, so each name used
// here must be an objectName in the QML.
QQuickItem* DictationHudView::Element(const QString& name) const {
  if (capsule_->objectName() == name) return capsule_;
  return capsule_->findChild<QQuickItem*>(name);
}

// QQuickItem::isVisible is the effective visibility: it is false while a parent is hidden,
// whatever SetShown last set on the item itself.
bool DictationHudView::Shows(const QString& name) const { return Element(name)->isVisible(); }

void DictationHudView::SetShown(const QString& name, bool shown) { Element(name)->setVisible(shown); }

void DictationHudView::SetText(const QString& name, const QString& text) { Element(name)->setProperty("text", text); }

QString DictationHudView::Text(const QString& name) const { return Element(name)->property("text").toString(); }

void DictationHudView::SetToolTip(const QString& name, const QString& text) { Element(name)->setProperty("toolTip", text); }

void DictationHudView::ApplyAppearance(const HudAppearance& appearance) {
  // Set before the early return, because the system's motion preference can change while the
  // appearance stays equal.
  level_->ReducesMotion = DisplayPreferences::MotionReduced();
  // appearance_ starts as the default, so without the flag a first call with the default
  // appearance would return here and leave the level and the capsule unset.
  if (appearanceApplied_ && appearance == appearance_) return;
  appearanceApplied_ = true;
  appearance_ = appearance;
  level_->SetLevelStyle(appearance.LevelStyle);
  level_->SetScale(appearance.Scale);
  const QColor colour = HudIndicatorGeometry::ToColor(HudIndicatorGeometry::ColorFromHex(appearance.IndicatorColor));
  if (colour != level_->IndicatorColor) {
    level_->IndicatorColor = colour;
    level_->update();
  }
  level_->SetGlow(appearance.IndicatorGlow);
  capsule_->setProperty("levelName", strings_.get_Item(u"settings.dictation.appearance.level"_s));
  // Read back from the level, so the row follows the scale the level really holds. At 1.5 the row
  // is at least 54 high, with a radius of 27 and a padding of 15.
  const double scale = level_->Scale();
  capsule_->setProperty("rowMinimumHeight", 36 * scale);
  capsule_->setProperty("radius", 18 * scale);
  capsule_->setProperty("horizontalPadding", 10 * scale);
  // Must come before Rebuild, which looks at the draft's visibility when it chooses the
  // background.
  SetShown(u"DraftViewport"_s, liveText_ && appearance_.DraftPresentation == u"line"_s);
  Rebuild();
}

// A status that only names the mode is tied to the mode button: with the button turned off in the
// appearance, the caption goes too. Any other text that isn't empty shows regardless.
bool DictationHudView::StatusShown() const {
  return !status_.isEmpty() && (appearance_.ShowsModeButton || !StatusIsModeCaption);
}

bool DictationHudView::DotOn() const { return listening_ && appearance_.ShowsRecordingDot; }

// The one place that derives visibility from state. Methods that change a field used here call it
// afterwards. It works in two steps: the groups the appearance and state allow, then those that
// have something to show on the panel now.
void DictationHudView::Rebuild() {
  const bool statusShown = StatusShown();
  // ShowChoices counts the add chip as well, so after it has run the count is at least 1 and the
  // mode alone decides.
  const bool languages = languageCount_ > 0 && Modes().value(modeIndex_) == u"translatedDictation"_s;
  const HudPanel groups = HudControlGroups::Groups(appearance_, true, pauseShown_, styleCount_, languages, statusShown || noticeShown_, busy_);
  panel_ = HudControlGroups::OnPanel(groups, DotOn() || busy_, modeShown_, countPositive_, presetTitle_.has_value());

  const auto has = [this](G group) { return HudControlGroups::Has(panel_, group); };
  SetShown(u"ListeningDot"_s, has(G::Indicator) && DotOn());
  SetShown(u"Loading"_s, has(G::Indicator) && busy_);
  SetShown(u"IndicatorSlot"_s, has(G::Indicator));
  capsule_->setProperty("indicatorSlotWidth", HudControlGroups::IndicatorSlotWidth(panel_));
  if (!Shows(u"ListeningDot"_s)) Element(u"ListeningDot"_s)->setProperty("pulsing", false);
  SetShown(u"Mode"_s, has(G::Mode));
  SetShown(u"StatusViewport"_s, statusShown);
  SetShown(u"LanguageNotice"_s, noticeShown_);
  SetShown(u"Level"_s, has(G::Level));
  SetShown(u"Count"_s, has(G::Count));
  for (const QString& name : {u"PresetDivider"_s, u"TermPreset"_s}) SetShown(name, has(G::Terms));
  for (const QString& name : {u"PauseDivider"_s, u"PauseLabel"_s, u"Pause"_s, u"PauseValue"_s}) SetShown(name, has(G::Pause));
  SetShown(u"Divider"_s, HudControlGroups::ShowsChoiceDivider(panel_, roomy_));
  SetShown(u"Styles"_s, has(G::Styles));
  SetShown(u"Languages"_s, has(G::Languages));
  SetShown(u"Stop"_s, has(G::Close));

  // Needs the visibilities set above. A lone floating indicator gets no background; otherwise the
  // capsule is black with an alpha of 191 out of 255, about three quarters opaque.
  const bool floating = HudControlGroups::IsFloatingIndicator(panel_, appearance_.LevelStyle) && !Shows(u"DraftViewport"_s);
  capsule_->setProperty("color", floating ? QColor(Qt::transparent) : QColor(0, 0, 0, 0xBF));
  // The spare width from the last LayOut is shared out again, since the groups that take a share
  // may have changed with panel_.
  DistributeExtra(extra_);
  Q_EMIT LayoutChanged();
}

void DictationHudView::ShowIndicator(bool listening, bool busy) {
  listening_ = listening;
  busy_ = busy;
  Rebuild();
  QQuickItem* dot = Element(u"ListeningDot"_s);
  // Lowered first so that raising it is a real property change even if the dot was already
  // pulsing. It stays lowered when the dot is hidden or motion is reduced.
  dot->setProperty("pulsing", false);
  if (dot->isVisible() && !DisplayPreferences::MotionReduced()) dot->setProperty("pulsing", true);
}

void DictationHudView::ShowLevel(double level) {
  const std::int64_t now = Now();
  // Limits positive levels to one per interval, while zero passes at once so that silence shows
  // without delay. Positive levels at 0, 40 and 100 ms: the second is dropped, the third passes. A
  // dropped level doesn't move lastLevelAt_, so a steady stream can't starve the indicator.
  if (level > 0 && lastLevelAt_ && now - *lastLevelAt_ < kLevelInterval) return;
  level_->SetLevel(level);
  lastLevelAt_ = now;
}

void DictationHudView::ShowMode(const QString& modeId) {
  const qsizetype index = Modes().indexOf(modeId);
  // An unknown id, or a mode that isn't among the shown ones, leaves the current mode, icon and
  // tooltip as they are.
  if (index < 0) return;
  modeIndex_ = static_cast<int>(index);
  Element(u"Mode"_s)->setProperty("icon", IconOf(modeId));
  QString name;
  if (SecretaryModes && modeId == u"translatedDictation"_s) {
    name = strings_.get_Item(u"hud.modeChoice.secretaryTranslated"_s);
  } else if (SecretaryModes) {
    name = strings_.get_Item(u"hud.modeChoice.secretaryPlain"_s);
  } else {
    const QString menuKey = u"menu."_s + modeId;
    name = strings_.get_Item(menuKey);
  }
  SetToolTip(u"Mode"_s, name);
  modeShown_ = true;
  Rebuild();
}

QString DictationHudView::CurrentMode() const { return Modes().value(modeIndex_); }

void DictationHudView::OnMode() {
  // Secretary modes cycle through the first two entries only, so the order in Modes matters. With
  // three modes the index goes 0, 1, 2, 0; with secretary modes 0, 1, 0.
  const int choices = SecretaryModes ? 2 : static_cast<int>(Modes().size());
  const QString next = Modes().value((modeIndex_ + 1) % choices);
  // Shown before the signal, so a receiver that asks CurrentMode already gets the new mode.
  ShowMode(next);
  Q_EMIT ModeChosen(next);
}

// Shows or hides the pause slider and loads it with the current value. The range comes from the
// core on each showing; if the core refuses, the group is hidden again and PauseNow returns to 0,
// as when it isn't shown.
void DictationHudView::ShowPause(const Pause& pause) {
  pauseShown_ = pause.Shown;
  Rebuild();
  if (!pause.Shown) {
    PauseNow = 0;
    return;
  }
  try {
    pauseChoices_ = CoreBridge::DictationSettingsChoices();
  } catch (const CoreRefusedException&) {
    pauseShown_ = false;
    Rebuild();
    PauseNow = 0;
    return;
  }
  SetText(u"PauseLabel"_s, strings_.get_Item(u"hud.secretaryPause"_s));
  SetToolTip(u"Pause"_s, strings_.get_Item(u"settings.dictation.silenceSecretary"_s));
  QQuickItem* slider = Element(u"Pause"_s);
  const double minimum = pauseChoices_->MinimumVadSilenceSeconds;
  const double maximum = pauseChoices_->HudPauseMaximumSeconds;
  // Each of these properties can make the slider emit valueChanged. The guard makes OnPauseMoved
  // ignore that, so loading a value isn't reported as the user's choice.
  pauseGuard_ = true;
  slider->setProperty("from", minimum);
  slider->setProperty("to", maximum);
  slider->setProperty("stepSize", pauseChoices_->VadSilenceStepSeconds);
  // std::clamp needs its lower bound not above the upper one; the inner max keeps that true even
  // if the HUD maximum lies below the minimum.
  slider->setProperty("value", std::clamp(pause.Seconds, minimum, std::max(minimum, maximum)));
  pauseGuard_ = false;
  // Keeps the value as given, not as clamped for the slider. With a HUD maximum of 5 and a pause
  // of 8 seconds, the slider stands at its end while the label still tells 8.
  PauseNow = pause.Seconds;
  ShowPauseValue();
  // ShowPause runs many times on the same slider; the unique connection keeps one move from
  // calling the slot several times.
  static_cast<void>(connect(slider, SIGNAL(valueChanged()), this, SLOT(OnPauseMoved()), Qt::UniqueConnection));
}

void DictationHudView::OnPauseMoved() {
  if (pauseGuard_ || !pauseChoices_) return;
  const double step = pauseChoices_->VadSilenceStepSeconds;
  double value = Element(u"Pause"_s)->property("value").toDouble();
  // Snaps to whole steps counted from zero, then clamps. With a step of 0.25, a raw 1.13 is 4.52
  // steps, rounds to 5 and gives 1.25. A step of zero skips the division.
  if (step > 0) value = std::nearbyint(value / step) * step;
  value = std::clamp(value, pauseChoices_->MinimumVadSilenceSeconds,
                     std::max(pauseChoices_->MinimumVadSilenceSeconds, pauseChoices_->MaximumVadSilenceSeconds));
  // Moves that snap to the same value end here, so a drag emits PauseChosen once per new step. The
  // small margin absorbs floating-point error from the multiplication.
  if (std::abs(value - PauseNow) < 1e-9) return;
  PauseNow = value;
  ShowPauseValue();
  Q_EMIT PauseChosen(value);
}

void DictationHudView::ShowPauseValue() {
  SetText(u"PauseValue"_s, QLocale().toString(PauseNow, 'f', 1) + u' ' + strings_.get_Item(u"settings.dictation.secondsUnit"_s));
}

void DictationHudView::ShowInsertedCount(std::int64_t count) {
  const QString text = QString::number(count);
  // An unchanged count does no work. Any other count rebuilds, even from 9 to 10, because
  // LayoutChanged must follow a text that may be wider.
  if (text == CountText() && (count > 0) == countPositive_) return;
  SetText(u"Count"_s, text);
  countPositive_ = count > 0;
  Rebuild();
}

QString DictationHudView::CountText() const { return Text(u"Count"_s); }

void DictationHudView::ShowTermPreset(const std::optional<QString>& title) {
  presetTitle_ = title;
  // A new title starts compact; the next LayOut decides whether the full one fits. The tooltip
  // carries the full title either way.
  presetFullNameShown_ = false;
  capsule_->setProperty("termPresetMaximumWidth", kCompactPresetWidth);
  if (title) {
    SetText(u"TermPreset"_s, CompactTitle(*title));
    SetToolTip(u"TermPreset"_s, strings_.get_Item(u"hud.termPreset"_s).arg(*title));
  }
  Rebuild();
}

// Replaces both chip rows as a whole. The QML gets plain maps, while languageChips_ keeps the
// typed states that OpenRecoveryMenu needs later.
void DictationHudView::ShowChoices(const QStringList& styles, const QString& selectedStyle,
                                   const std::vector<HudLanguageChips::Chip>& chips, const QString& selectedTarget) {
  selectedStyle_ = selectedStyle;
  QVariantList styleChips;
  for (const QString& id : styles) {
    const QString nameKey = u"style."_s + id;
    const QString name = strings_.get_Item(nameKey);
    const QString letter = name.isEmpty() ? u"?"_s : name.left(1).toUpper();
    styleChips.append(QVariantMap{{u"id"_s, id},
                                  {u"icon"_s, IconOf(id)},
                                  {u"letter"_s, letter},
                                  {u"toolTip"_s, name},
                                  {u"selected"_s, id == selectedStyle}});
  }
  styleCount_ = static_cast<int>(styleChips.size());
  capsule_->setProperty("styleChips", styleChips);

  using HudLanguageChips::ChipState;
  languageChips_ = chips;
  QVariantList languageChips;
  for (const HudLanguageChips::Chip& chip : chips) {
    const QString name = HudLanguageChips::LanguageName(strings_, chip.Code);
    // Defaults for every key; the insert calls below overwrite those that the state changes. Only
    // a ready chip can be marked selected, so a target that is still downloading shows no
    // selection.
    QVariantMap shown{{u"code"_s, chip.Code}, {u"text"_s, QString()}, {u"selected"_s, false}, {u"toolTip"_s, QString()}};
    if (chip.State == ChipState::Ready) {
      shown.insert({{u"kind"_s, u"text"_s}, {u"text"_s, chip.Code.toUpper()}, {u"selected"_s, chip.Code == selectedTarget}});
    } else if (chip.State == ChipState::Downloading) {
      shown.insert({{u"kind"_s, u"downloading"_s}, {u"toolTip"_s, strings_.get_Item(u"hud.languageChip.downloading"_s).arg(name)}});
    } else {
      const QString tip = chip.State == ChipState::Missing ? strings_.get_Item(u"hud.languageChip.missing"_s)
                                                           : strings_.get_Item(u"hud.languageChip.failed"_s);
      shown.insert({{u"kind"_s, u"dim"_s}, {u"text"_s, u"!"_s}, {u"toolTip"_s, tip.arg(name)}});
    }
    languageChips.append(shown);
  }
  // The add chip stands even without a chosen language: it is how the first one is added from the HUD.
  languageChips.append(QVariantMap{{u"code"_s, QString()},
                                   {u"kind"_s, u"add"_s},
                                   {u"text"_s, u"+"_s},
                                   {u"selected"_s, false},
                                   {u"toolTip"_s, strings_.get_Item(u"hover.languages.add"_s)}});
  languageCount_ = static_cast<int>(languageChips.size());
  capsule_->setProperty("languageChips", languageChips);
  Rebuild();
}

void DictationHudView::OnLanguageChipPressed(const QString& code) { Q_EMIT TargetChosen(code); }

void DictationHudView::OnAddChipPressed(double x, double y) { OpenAddMenu({x, y}); }

void DictationHudView::OnLanguageChipMenuAsked(const QString& code, double x, double y) { OpenRecoveryMenu(code, {x, y}); }

// Opens the menu for adding a language. The menu deletes itself on closing, so the returned
// pointer is valid only while it is open and must not be deleted or kept by the caller.
QMenu* DictationHudView::OpenAddMenu(const QPointF& at) {
  // The menu takes the focus; the application the user dictates into gets it back afterwards.
  std::shared_ptr<const InstantTargetMemory> target;
  if (auto captured = InstantTargetMemory::Capture(TargetReader)) {
    target = std::make_shared<const InstantTargetMemory>(std::move(*captured));
  }
  const QPointer<DictationHudView> self(this);
  QMenu* menu = PopUp(HudLanguageChips::AddMenu(strings_, LanguagesModel.get(), CoreBridge::TranslationTargetOrder()), at,
                      [self](const QString& code) {
                        if (self) self->AskLanguages([code](TranslationLanguagesModel& languages) { return languages.AddAsync(code); }, code);
                      });
  // Tied to hiding, not to a choice, so the focus also goes back when the menu is dismissed. The
  // lambda shares ownership of the target until the menu is gone.
  if (target) connect(menu, &QMenu::aboutToHide, menu, [target] { Unawaited::Run(RestoreTarget(target)); });
  return menu;
}

QMenu* DictationHudView::OpenRecoveryMenu(const QString& code, const QPointF& at) {
  using HudLanguageChips::ChipState;
  const auto chip = std::find_if(languageChips_.begin(), languageChips_.end(), [&](const HudLanguageChips::Chip& c) {
    return c.Code == code && (c.State == ChipState::Missing || c.State == ChipState::Failed);
  });
  // Only a missing or failed language has something to recover; for any other code no menu opens
  // and the result is null.
  if (chip == languageChips_.end()) return nullptr;
  const QPointer<DictationHudView> self(this);
  return PopUp({HudLanguageChips::RecoveryItem(strings_, *chip)}, at, [self](const QString& code) {
    if (self) self->AskLanguages([code](TranslationLanguagesModel& languages) { return languages.DownloadAsync(code); }, code);
  });
}

// Without a model the request is dropped silently. Otherwise it runs unawaited, and a failure
// comes back through TellLanguagesFailure.
void DictationHudView::AskLanguages(LanguagesAsk ask, QString code) {
  if (LanguagesModel) Unawaited::Run(AskLanguagesAsync(QPointer<DictationHudView>(this), LanguagesModel, std::move(ask), std::move(code)));
}

// Takes everything by value, because the coroutine outlives the call that started it. It shares
// ownership of the model but only watches the view, which may be destroyed during a long download.
QCoro::Task<void> DictationHudView::AskLanguagesAsync(QPointer<DictationHudView> self, std::shared_ptr<TranslationLanguagesModel> model,
                                                      LanguagesAsk ask, QString code) {
  const std::function<QCoro::Task<bool>()> run = [model, ask] { return ask(*model); };
  const std::optional<QString> failure = co_await DownloadFailureOf(model, code, run);
  if (!failure) co_return;
  AppLog::Note(QStringLiteral("перевод: ") + *failure);
  // The view is checked again after the wait: the failure is logged in any case but shown only if
  // the view still exists. The request moves on with it so that the notice can repeat it.
  if (self) self->TellLanguagesFailure(std::move(ask), std::move(code));
}

void DictationHudView::TellLanguagesFailure(LanguagesAsk ask, QString code) {
  HudTranslationNotice::Notice notice;
  try {
    notice = HudTranslationNotice::DownloadRefused(strings_);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("перевод: ") + AppLog::Loggable(refusal));
    return;
  }
  const QPointer<DictationHudView> self(this);
  // A click on the notice sends the same request again, and another failure leads back here with a
  // new notice.
  ShowLanguageNotice(notice.Text, notice.ActionText.value_or(QString()), [self, ask, code] {
    if (self) self->AskLanguages(ask, code);
  });
}

// Shows the items at a point in global screen coordinates, as QMenu::popup expects. Each action
// holds its own copy of the callback and its code, so neither depends on the caller's variables
// after the return.
QMenu* DictationHudView::PopUp(const std::vector<HudLanguageChips::MenuItem>& items, const QPointF& at,
                               std::function<void(const QString& code)> choose) {
  auto* menu = new QMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const HudLanguageChips::MenuItem& item : items) {
    QAction* action = menu->addAction(item.Text);
    action->setEnabled(item.Enabled);
    connect(action, &QAction::triggered, menu, [choose, code = item.Code] { choose(code); });
  }
  // The view may go while its menu is open; the menu goes with it.
  connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
  menu->popup(at.toPoint());
  return menu;
}

void DictationHudView::OnStyleChipPressed(const QString& id) {
  // Only records and reports the choice; the selected marks in styleChips are set anew by the next
  // ShowChoices.
  selectedStyle_ = id;
  Q_EMIT StyleChosen(id);
}

void DictationHudView::ShowDraft(bool liveText, const QString& confirmed, const QString& tail) {
  ShowDraft(liveText, DraftLine{confirmed, tail});
}

// Wires the viewport on the first call only, since a second connection would place the line twice
// per resize. Later calls swap the text and rebuild only when the line appears or disappears, so
// ordinary dictation updates cause no new layout of the capsule.
void DictationHudView::ShowDraft(bool liveText, const std::optional<DraftLine>& line) {
  if (!draftWired_) {
    draftWired_ = true;
    capsule_->setProperty("draftName", strings_.get_Item(u"settings.dictation.liveText.accessibility"_s));
    connect(Element(u"DraftViewport"_s), SIGNAL(widthChanged()), this, SLOT(OnDraftViewportResized()));
  }
  liveText_ = liveText;
  const bool hidden = HudDraftLine::IsHidden(line);
  // The line is read only when it isn't hidden, which relies on IsHidden being true for an empty
  // optional.
  SetText(u"DraftConfirmed"_s, hidden ? QString() : line->Confirmed);
  SetText(u"DraftTail"_s, hidden ? QString() : line->Tail);
  const bool visible = liveText && appearance_.DraftPresentation == u"line"_s;
  if (visible != Shows(u"DraftViewport"_s)) {
    SetShown(u"DraftViewport"_s, visible);
    Rebuild();
  }
  PlaceDraftLine();
}

void DictationHudView::OnDraftViewportResized() { PlaceDraftLine(); }

void DictationHudView::PlaceDraftLine() {
  QQuickItem* viewport = Element(u"DraftViewport"_s);
  // Nothing can be placed before the viewport has a width; OnDraftViewportResized calls again once
  // it gets one. The negated comparison also rejects NaN.
  if (!viewport->isVisible() || !(viewport->width() > 0)) return;
  const double textWidth = Element(u"DraftConfirmed"_s)->implicitWidth() + Element(u"DraftTail"_s)->implicitWidth();
  const double offset = HudDraftLine::Offset(viewport->width(), textWidth);
  capsule_->setProperty("draftSlides", !DisplayPreferences::MotionReduced());
  QQuickItem* text = Element(u"DraftText"_s);
  // Shifts of up to half a pixel are left alone. NaN needs its own test, because a comparison with
  // it is false and the text would never be placed.
  if (std::abs(text->x() - offset) > 0.5 || std::isnan(text->x())) text->setX(offset);
  // A negative offset means the start of the text has slid out on the left, so that edge fades
  // over 8 pixels, given as a share of the width: 0.025 at 320 wide, and at most 1 for a viewport
  // narrower than 8.
  capsule_->setProperty("draftFade", offset < 0 ? std::min(1.0, 8 / viewport->width()) : 0.0);
}

// An empty text removes the notice together with its click handler; otherwise the new notice
// replaces the one before.
void DictationHudView::ShowLanguageNotice(const QString& text, const QString& actionText, std::function<void()> onClick) {
  if (text.isEmpty()) {
    noticeShown_ = false;
    noticeClick_ = nullptr;
  } else {
    SetText(u"LanguageNoticeText"_s, actionText.isEmpty() ? text : text + u" · "_s + actionText);
    SetToolTip(u"LanguageNotice"_s, text);
    noticeClick_ = std::move(onClick);
    noticeShown_ = true;
  }
  Rebuild();
}

void DictationHudView::OnStopClicked() { Q_EMIT StopAsked(); }

void DictationHudView::OnTermPresetClicked() { Q_EMIT TermPresetsAsked(); }

void DictationHudView::OnNoticeClicked() {
  if (noticeClick_) noticeClick_();
}

void DictationHudView::ShowMarquee(const QString& text) {
  // The same text again must not restart a scroll that is under way. Whether the status is visible
  // is left to Rebuild.
  if (text == status_) return;
  status_ = text;
  PresentStatus(kDefaultStatusSlot);
}

bool DictationHudView::IsStatusScrolling() const { return statusAnimation_ != nullptr; }

void DictationHudView::StopScrolling() {
  if (statusAnimation_) statusAnimation_->stop();
  statusAnimation_.reset();
}

// Measures the status afresh and picks one of three forms: still if it fits the slot, wrapped if
// motion is reduced, scrolling otherwise.
void DictationHudView::PresentStatus(double slot) {
  statusSlot_ = slot;
  // A running slide would keep writing x, so it stops before the position is reset. Wrapping and
  // the fixed width from an earlier call are cleared as well, or implicitWidth would not give the
  // width of the text on one line.
  StopScrolling();
  QQuickItem* status = Element(u"Status"_s);
  QQuickItem* viewport = Element(u"StatusViewport"_s);
  status->setX(0);
  status->setProperty("wrapMode", 0);  // Text.NoWrap
  status->resetWidth();
  SetShown(u"StatusRepeat"_s, false);
  const bool reduced = DisplayPreferences::MotionReduced();
  QString shown = status_;
  // The pair goes first, so that a Windows line break becomes one space and not two. With reduced
  // motion the breaks stay, as that form may take several lines.
  if (!reduced) shown.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
  status->setProperty("text", shown);
  naturalStatusWidth_ = status->implicitWidth();
  viewport->setImplicitWidth(std::min(slot, naturalStatusWidth_));
  viewport->setImplicitHeight(kStatusHeight);
  if (naturalStatusWidth_ <= slot + kSlotTolerance) return;
  if (reduced) {
    status->setWidth(slot);
    status->setProperty("wrapMode", 1);  // Text.WordWrap
    // Read after the width and wrap mode are set, since only then does it cover all wrapped lines.
    viewport->setImplicitHeight(status->implicitHeight());
    return;
  }
  Scroll(naturalStatusWidth_);
}

// Slides the text out to the left while a copy follows behind a gap and ends at x = 0. For a text
// 400 wide the distance is 432, which at 45 pixels per second takes 9600 ms after the initial
// pause. It runs once.
void DictationHudView::Scroll(double natural) {
  QQuickItem* repeat = Element(u"StatusRepeat"_s);
  repeat->setProperty("text", Text(u"Status"_s));
  repeat->setVisible(true);
  repeat->setX(natural + kRepeatGap);
  const int duration = static_cast<int>(std::lround((natural + kRepeatGap) / kScrollSpeed * 1000));
  auto group = std::make_unique<QParallelAnimationGroup>();
  group->addAnimation(DelayedSlide(Element(u"Status"_s), 0, -(natural + kRepeatGap), duration));
  group->addAnimation(DelayedSlide(repeat, natural + kRepeatGap, 0, duration));
  group->start();
  statusAnimation_ = std::move(group);
}

void DictationHudView::SetStatusSlot(double slot) {
  const double natural = naturalStatusWidth_;
  // If the text fits both the old and the new slot, only the viewport's width has to follow.
  // Otherwise a real change of slot presents the status again: a text 500 wide going from 280 to
  // 400 starts over with the new limit.
  const bool fitsBoth = natural <= statusSlot_ + kSlotTolerance && natural <= slot + kSlotTolerance;
  if (!status_.isEmpty() && std::abs(slot - statusSlot_) >= kSlotTolerance && !fitsBoth) {
    PresentStatus(slot);
    return;
  }
  statusSlot_ = slot;
  Element(u"StatusViewport"_s)->setImplicitWidth(std::min(slot, natural));
}

double DictationHudView::MeasuredWidth() {
  // The row does its layout in the polish step, normally just before a frame. Forcing it here
  // makes implicitWidth include the changes made a moment ago.
  Element(u"Row"_s)->ensurePolished();
  return capsule_->implicitWidth();
}

// Brings the row to a fixed state first: compact title, no spare width, divider by group, default
// status slot. The result then doesn't depend on the layout before. It leaves the row in that
// state.
double DictationHudView::MeasureNatural() {
  presetFullNameShown_ = false;
  capsule_->setProperty("termPresetMaximumWidth", kCompactPresetWidth);
  if (presetTitle_) SetText(u"TermPreset"_s, CompactTitle(*presetTitle_));
  extra_ = 0;
  DistributeExtra(0);
  SetShown(u"Divider"_s, HudControlGroups::Has(panel_, G::Styles) || HudControlGroups::Has(panel_, G::Languages));
  Element(u"StatusViewport"_s)->setImplicitWidth(std::min(kDefaultStatusSlot, naturalStatusWidth_));
  return MeasuredWidth();
}

double DictationHudView::NaturalWidth() {
  const double natural = MeasureNatural();
  // Puts the status width and the divider back to the current layout after measuring; the compact
  // title and the zero spare width stay until the next LayOut.
  Element(u"StatusViewport"_s)->setImplicitWidth(std::min(statusSlot_, naturalStatusWidth_));
  SetShown(u"Divider"_s, HudControlGroups::ShowsChoiceDivider(panel_, roomy_));
  return natural;
}

// Fits the content to the offered width and returns the natural width, not the one used. With a
// natural width of 300, an offer of 302 or none at all stays compact, while 303 counts as roomy.
double DictationHudView::LayOut(std::optional<double> width) {
  const double natural = NaturalWidth();
  if (!width || *width <= natural + kRoomyThreshold) {
    roomy_ = false;
    SetShown(u"Divider"_s, HudControlGroups::ShowsChoiceDivider(panel_, false));
    SetStatusSlot(kDefaultStatusSlot);
    return natural;
  }
  roomy_ = true;
  double measured = natural;
  const bool divider = HudControlGroups::ShowsChoiceDivider(panel_, true);
  if (divider != Shows(u"Divider"_s)) {
    SetShown(u"Divider"_s, divider);
    measured = MeasuredWidth();
  }
  if (Shows(u"TermPreset"_s) && presetTitle_ && presetTitle_->size() > CompactTitle(*presetTitle_).size()) {
    SetText(u"TermPreset"_s, *presetTitle_);
    // Tries the full title by really setting it and measuring, with the width limit lifted. If the
    // row then exceeds the offer, both the text and the limit go back.
    capsule_->setProperty("termPresetMaximumWidth", std::numeric_limits<double>::infinity());
    const double desired = MeasuredWidth();
    if (*width >= desired) {
      measured = desired;
      presetFullNameShown_ = true;
    } else {
      SetText(u"TermPreset"_s, CompactTitle(*presetTitle_));
      capsule_->setProperty("termPresetMaximumWidth", kCompactPresetWidth);
    }
  }
  double extra = std::max(0.0, *width - measured);
  QQuickItem* viewport = Element(u"StatusViewport"_s);
  if (viewport->isVisible()) {
    const HudControlGroups::StatusSlot grown = HudControlGroups::GrowStatusSlot(viewport->implicitWidth(), naturalStatusWidth_, extra);
    SetStatusSlot(grown.Slot);
    extra = grown.Rest;
  } else {
    SetStatusSlot(kDefaultStatusSlot);
  }
  // Only what the title and the status leave over is stored and shared; Rebuild uses the stored
  // amount again.
  extra_ = extra;
  DistributeExtra(extra);
  return natural;
}

void DictationHudView::DistributeExtra(double extra) {
  const HudControlGroups::ExtraShares shares = HudControlGroups::DistributeExtra(panel_, appearance_.LevelStyle, extra);
  level_->SetExtraWidth(shares.LevelExtra);
  capsule_->setProperty("levelMargin", shares.LevelGap);
  // The group's own gap before the stop button is added even when there is no spare width, so a
  // call with 0 still matters.
  capsule_->setProperty("stopMargin", HudControlGroups::CloseGapExtra(panel_) + shares.CloseGap);
}
