// The dictation section: its tab strip; the plain tab's microphone, combinations, secretary pause,
// recognition, term use, sounds and paste delay; the translated tab's languages.
#include <QtCore/QLocale>

#include "Dictation/SecretaryPause.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"

using nlohmann::json;

// Narrows the remembered tab to one of four keys: anything but the three named here, an empty or
// unknown key included, becomes "plain", so AddDictationBlocks needs no case for an unknown tab.
QString SettingsWindow::DictationTab() const {
  const QString tab = SubTab(QStringLiteral("dictation"));
  const bool other = tab == QStringLiteral("withTranslation") || tab == QStringLiteral("terms") || tab == QStringLiteral("appearance");
  return other ? tab : QStringLiteral("plain");
}

// Adds the strip and then the body of the current tab. The last call needs no test of its own,
// because "withTranslation" is the one key left after the three branches. A new tab has to be
// added in DictationTab, in the list and as a branch: without the first it falls back to "plain",
// without the last it shows the languages.
void SettingsWindow::AddDictationBlocks() {
  const QString tab = DictationTab();
  const std::vector<std::pair<QString, QString>> tabs = {
      {QStringLiteral("plain"), Text("settings.dictation.tab.plain")},
      {QStringLiteral("withTranslation"), Text("settings.dictation.tab.withTranslation")},
      {QStringLiteral("terms"), Text("settings.processing.terms")},
      {QStringLiteral("appearance"), Text("settings.dictation.appearance.title")}};
  Add(Segmented(QStringLiteral("dictation"), tab, tabs));
  if (tab == QStringLiteral("plain")) {
    AddDictationPlainBlocks();
    return;
  }
  if (tab == QStringLiteral("terms")) {
    ProcessingTermsBlocks();
    return;
  }
  if (tab == QStringLiteral("appearance")) {
    AddDictationAppearanceBlocks();
    return;
  }
  AddMyLanguagesBlocks();
}

void SettingsWindow::AddDictationPlainBlocks() {
  using namespace SettingsBlocks;
  // The core supplies the limits for the silence and paste delay sliders, so a changed limit there
  // reaches this page without an edit here.
  const CoreBridge::DictationSettingsChoicesRecord choices = CoreBridge::DictationSettingsChoices();
  const QString seconds = Text("settings.dictation.secondsUnit");
  Add(MicrophoneCard());
  Add(Heading(Text("settings.dictation.modesSection")));
  Add(DictationModesCard());

  Add(Heading(Text("settings.dictation.secretarySection")));
  // The general silence threshold is only shown here, not edited. A missing or non-numeric value
  // shows as zero, and the default QLocale picks the decimal separator: 0.7 reads "0.70" or "0,70"
  // before the unit.
  const std::optional<json> silence = DictationValue(QStringLiteral("vadSilenceThresholdSeconds"));
  const double hold = silence && silence->is_number() ? silence->get<double>() : 0.0;
  QVariantList secretary{
      Row(Text("settings.dictation.silenceHold"), Shown(QLocale().toString(hold, 'f', 2) + u' ' + seconds))};
  // The secretary's slider and its explanation join the list before the card is built, so they
  // share one card with the threshold above. When SecretaryPause hides them, the card keeps just
  // the read-only row.
  if (SecretaryPause::IsShown(DictationSettings())) {
    secretary << NumberRow(Text("settings.dictation.silenceSecretary"), QStringLiteral("vadSilenceForSecretarySeconds"),
                           choices.MinimumVadSilenceSeconds, choices.MaximumVadSilenceSeconds, choices.VadSilenceStepSeconds,
                           seconds, 2)
              << Explanation(Text("settings.howItWorks"), {Text("settings.secretary.silenceExplanation")});
  }
  Add(Card(secretary));

  Add(Heading(Text("settings.dictation.recognitionSection")));
  // The caption is held in a variable because it serves twice, as the row's label and as the
  // source of the help button's accessible name.
  const QString engine = Text("settings.dictation.engine");
  const QString attenuate = Text("settings.dictation.attenuateInput");
  Add(Card({HelpRow(engine, Text("settings.dictation.engine.onnx.hint"), HelpName(engine), Shown(Text("settings.dictation.engine.onnx"))),
            Hint(Text("settings.dictation.recognitionShared")),
            HelpRow(attenuate, Text("settings.dictation.attenuateInput.hint"), HelpName(attenuate),
                    ImproveRecognitionSwitch(attenuate))}));

  Add(Heading(Text("settings.processing.terms")));
  Add(TermUseCard());

  Add(Heading(Text("settings.dictation.soundSection")));
  Add(Card({Row(Text("settings.sound.start"), SoundPicker(QStringLiteral("soundForPlainDictation"))),
            Row(Text("settings.sound.stop"), SoundPicker(QStringLiteral("stopSoundForPlainDictation")))}));

  Add(Heading(Text("settings.dictation.pasteDelay")));
  Add(Card(
      {NumberRow(Text("settings.dictation.pasteDelay"), QStringLiteral("pasteDelayMilliseconds"),
                 choices.MinimumPasteDelayMilliseconds, choices.MaximumPasteDelayMilliseconds, 10, QStringLiteral("ms"), 0),
       NumberRow(Text("settings.dictation.playbackAttenuation"), QStringLiteral("playbackAttenuationPercent"), 0, 100, 5,
                 QStringLiteral("%"), 0)}));
}

// Builds the card for the dictation combinations. The table is a map made by hand with the kind
// "modes", for which SettingsBlocks has no builder, so its key names must match what the page
// reads. Its cells run from the two push-to-talk roles to the two secretary roles, plain before
// translated; the first and third, and the second and fourth, are the partners named by
// SettingsCombos::PressActionPartnerOf.
QVariantMap SettingsWindow::DictationModesCard() {
  const QVariantMap table{
      {QStringLiteral("kind"), QStringLiteral("modes")},
      {QStringLiteral("plainTitle"), Text("settings.dictation.plainHotkey")},
      {QStringLiteral("translatedTitle"), Text("settings.dictation.translatedHotkey")},
      {QStringLiteral("holdTitle"), Text("settings.dictation.holdRow")},
      {QStringLiteral("tapTitle"), Text("settings.dictation.tapRow")},
      {QStringLiteral("explanationCaption"), Text("settings.howItWorks")},
      {QStringLiteral("holdExplanation"), Text("settings.dictation.holdExplanation")},
      {QStringLiteral("modesExplanation"), Text("settings.dictation.modesExplanation")},
      {QStringLiteral("cells"), QVariantList{PressActionRecorder(QStringLiteral("pushToTalk")),
                                             PressActionRecorder(QStringLiteral("pushToTalkTranslated")),
                                             PressActionRecorder(QStringLiteral("secretary")),
                                             PressActionRecorder(QStringLiteral("secretaryTranslated"))}}};
  const QString howItWorks = Text("settings.howItWorks");
  return SettingsBlocks::Card(
      {table,
       SettingsBlocks::Row(Text("settings.hotkey.copyLast"),
              KeyRecorder(QStringLiteral("comboForCopyLastDictation"), QStringLiteral("copyLastDictation"))),
       SettingsBlocks::Explanation(howItWorks, {Text("settings.hotkey.copyLastExplanation")}),
       SettingsBlocks::Row(Text("settings.hotkey.reportLast"),
              KeyRecorder(QStringLiteral("comboForReportLastDictation"), QStringLiteral("reportLastDictation"))),
       SettingsBlocks::Explanation(howItWorks, {Text("settings.hotkey.reportLastExplanation")})});
}

// Builds a slider row bound to one dictation setting: the key that is read for the starting value
// is also the one the action stores under.
QVariantMap SettingsWindow::NumberRow(const QString& label, const QString& key, double minimum, double maximum,
                                      double step, const QString& unit, int decimals) {
  const std::optional<json> stored = DictationValue(key);
  // A missing or non-numeric setting puts the slider at its minimum. That is display only: this
  // method stores nothing until the action runs.
  const double value = stored && stored->is_number() ? stored->get<double>() : minimum;
  // The key and decimals are captured by copy because the action runs after this call has
  // returned, when references to its parameters would dangle. The decimals go to Remember as well
  // as to the slider, so both work with the same precision, such as 2 for the secretary's pause
  // and 0 for the paste delay.
  const QString action = Act([this, key, decimals](const QVariant& moved) { Remember(key, moved.toDouble(), decimals); });
  return SettingsBlocks::Row(label, SettingsBlocks::Number(key, minimum, maximum, step, unit, decimals, value, action));
}
