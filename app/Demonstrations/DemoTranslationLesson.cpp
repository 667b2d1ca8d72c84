/*
 * Plays a translated dictation on a HUD stage inside a QML view. Clicks and choices in the view
 * and on the stage reach slots that change the model, and each slot that goes through ends in
 * Repaint, which rebuilds what the stage and the view show from the model alone. The model decides
 * which steps are allowed, so the slots do not check the order of the actions. The stage's item is
 * shown inside the view but belongs to the stage, which fixes the order of teardown.
 */
#include "Demonstrations/DemoTranslationLesson.h"

#include <QtQuick/QQuickItem>

#include "Demonstrations/PaintingFlag.h"
#include "Hud/HudLanguageChips.h"
#include "Look/QmlSurfaces.h"

namespace {

using namespace Qt::StringLiterals;

// Preparation is one state for all languages: once Ready every chip is ready, while during
// Preparing only the target's chip shows a download and the others stay missing.
HudLanguageChips::ChipState ChipStateOf(DemoTranslationModel::Preparation preparation, bool target) {
  using Preparation = DemoTranslationModel::Preparation;
  using State = HudLanguageChips::ChipState;
  if (preparation == Preparation::Ready) return State::Ready;
  if (preparation == Preparation::Preparing && target) return State::Downloading;
  return State::Missing;
}

}  // namespace

DemoTranslationLesson::DemoTranslationLesson(DemoLessonKit& kit) : kit_(kit), stage_(kit.Texts(), true, 108) {
  QVariantMap properties = kit_.ViewProperties();
  // An empty map stands in until the Repaint at the end of the constructor fills the property.
  properties[u"view"_s] = QVariantMap{};
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"TranslationLesson"_s, properties);
  kit_.ShortcutRow(view_->findChild<QQuickItem*>(u"HoldShortcut"_s), u"settings.dictation.appearance.preview.hold"_s,
                   u"pushToTalkTranslated"_s);
  kit_.ShortcutRow(view_->findChild<QQuickItem*>(u"SecretaryShortcut"_s), u"menu.translatedDictation"_s,
                   u"secretaryTranslated"_s);
  QQuickItem* slot = view_->findChild<QQuickItem*>(u"StageSlot"_s);
  stage_.Item()->setParentItem(slot);
  stage_.Item()->setWidth(slot->width());
  stage_.Item()->setHeight(108);
  // The stage item is the connection's context, so the link ends with either item. Only the width
  // follows the slot; the height stays at 108.
  connect(slot, &QQuickItem::widthChanged, stage_.Item(), [this, slot] { stage_.Item()->setWidth(slot->width()); });
  // The view's signals are declared in QML and have no C++ member to point to, so they are
  // connected by text. Renaming one of these slots means changing its string here too.
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  connect(view_, SIGNAL(chosen(QString, QString)), this, SLOT(OnChosen(QString, QString)));
  connect(&stage_.View(), &DictationHudView::TargetChosen, this, &DemoTranslationLesson::OnTargetChosen);
  connect(&stage_.View(), &DictationHudView::StopAsked, this, &DemoTranslationLesson::OnStopAsked);
  Repaint();
}

DemoTranslationLesson::~DemoTranslationLesson() {
  // The stage is a member and outlives this body, so its item leaves the slot before the view that
  // holds the slot is deleted.
  stage_.Item()->setParentItem(nullptr);
  delete view_;
}

void DemoTranslationLesson::OnAction(const QString& name) {
  if (name == u"prepare"_s) model_.Prepare();
  else if (name == u"complete"_s) model_.CompletePreparation();
  else if (name == u"start"_s) model_.Start();
  else if (name == u"speak"_s) model_.Speak();
  else if (name == u"finish"_s) model_.Finish();
  else if (name == u"reset"_s) model_.Reset();
  Repaint();
}

void DemoTranslationLesson::OnChosen(const QString& what, const QString& value) {
  // Repaint sets the view's property, which can make its controls report a choice; such an echo
  // must not be taken for the user's.
  if (painting_) return;
  if (what == u"mode"_s) {
    const bool secretary = value == u"secretary"_s;
    // Only a real change clears the dictation, so choosing the current mode again keeps the
    // output.
    if (secretary != model_.Progressive()) {
      model_.SetProgressive(secretary);
      model_.ClearDictation();
    }
  } else if (what == u"sentence"_s && value != model_.Sentence()) {
    model_.SetSentence(value);
    model_.ClearDictation();
  }
  Repaint();
}

void DemoTranslationLesson::OnTargetChosen(const QString& code) {
  model_.SetTarget(code);
  Repaint();
}

void DemoTranslationLesson::OnStopAsked() {
  model_.Cancel();
  Repaint();
}

void DemoTranslationLesson::Repaint() {
  const PaintingFlag painting(painting_);
  const QStringList sentences = DemoTranslationSamples::Sentences();
  HudAppearance appearance = HudAppearance::Default();
  appearance.DraftPresentation = u"line"_s;
  stage_.Configure(appearance, model_.Progressive(), true);
  std::vector<HudLanguageChips::Chip> chips;
  for (const QString& code : DemoTranslationModel::Targets()) {
    // With "fr" as target and Preparing, "fr" is Downloading and "de" is Missing.
    chips.push_back({code, ChipStateOf(model_.PreparationStage(), code == model_.Target()), std::nullopt});
  }
  stage_.View().ShowTermPreset(std::nullopt);
  stage_.View().ShowChoices({}, QString(), chips, model_.Target());
  stage_.Show(true, model_.Heard(), QString(), model_.Output().isEmpty() ? 0 : 1);
  stage_.View().ShowLevel(model_.IsRecording() ? 0.5 : 0);
  const auto stage = static_cast<int>(model_.DictationStage());
  // The enums go to QML as their numbers, Preparing as 1 and Done as 3, so reordering the
  // enumerators changes what the view receives.
  view_->setProperty(
      "view", QVariantMap{{u"preparation"_s, static_cast<int>(model_.PreparationStage())},
                          {u"stage"_s, stage},
                          {u"secretary"_s, model_.Progressive()},
                          {u"selected"_s, kit_.Text(u"demo.translation.practice.selected"_s)
                                              .arg(HudLanguageChips::LanguageName(kit_.Texts(), model_.Target()))},
                          {u"canStart"_s, model_.CanStart()},
                          {u"sentences"_s, sentences},
                          {u"sentenceIndex"_s, model_.Sentence() == sentences.value(1) ? 1 : 0},
                          {u"output"_s, model_.Output()}});
}
