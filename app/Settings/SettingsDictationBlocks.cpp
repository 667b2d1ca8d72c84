// The dictation section: its tab strip and the plain tab's combinations, secretary pause, term
// use and paste delay.
#include <QtCore/QLocale>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"

using nlohmann::json;

void SettingsWindow::AddDictationBlocks() {
  QString tab = SubTab(QStringLiteral("dictation"));
  if (tab.isEmpty() || tab == QStringLiteral("style")) tab = QStringLiteral("plain");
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
  AddTabHeading(tab, tabs);
}

void SettingsWindow::AddDictationPlainBlocks() {
  Add(SettingsBlocks::Heading(Text("settings.dictation.modesSection")));
  Add(DictationModesCard());

  Add(SettingsBlocks::Heading(Text("settings.dictation.secretarySection")));
  const std::optional<json> silence = DictationValue(QStringLiteral("vadSilenceThresholdSeconds"));
  const double seconds = silence && silence->is_number() ? silence->get<double>() : 0.0;
  Add(SettingsBlocks::Card({SettingsBlocks::Row(
      Text("settings.dictation.silenceHold"),
      SettingsBlocks::Shown(QLocale().toString(seconds, 'f', 2) + u' ' + Text("settings.dictation.secondsUnit")))}));

  Add(SettingsBlocks::Heading(Text("settings.processing.terms")));
  Add(TermUseCard());

  Add(SettingsBlocks::Heading(Text("settings.dictation.pasteDelay")));
  const CoreBridge::DictationSettingsChoicesRecord choices = CoreBridge::DictationSettingsChoices();
  Add(SettingsBlocks::Card(
      {NumberRow(Text("settings.dictation.pasteDelay"), QStringLiteral("pasteDelayMilliseconds"),
                 choices.MinimumPasteDelayMilliseconds, choices.MaximumPasteDelayMilliseconds, 10, QStringLiteral("ms"), 0),
       NumberRow(Text("settings.dictation.playbackAttenuation"), QStringLiteral("playbackAttenuationPercent"), 0, 100, 5,
                 QStringLiteral("%"), 0)}));
}

QVariantMap SettingsWindow::DictationModesCard() {
  const QVariantMap table{
      {QStringLiteral("kind"), QStringLiteral("modes")},
      {QStringLiteral("plainTitle"), Text("settings.dictation.plainHotkey")},
      {QStringLiteral("translatedTitle"), Text("settings.dictation.translatedHotkey")},
      {QStringLiteral("holdTitle"), Text("settings.dictation.holdRow")},
      {QStringLiteral("tapTitle"), Text("settings.dictation.tapRow")},
      {QStringLiteral("holdExplanation"), Text("settings.dictation.holdExplanation")},
      {QStringLiteral("modesExplanation"), Text("settings.dictation.modesExplanation")},
      {QStringLiteral("cells"), QVariantList{PressActionRecorder(QStringLiteral("pushToTalk")),
                                             PressActionRecorder(QStringLiteral("pushToTalkTranslated")),
                                             PressActionRecorder(QStringLiteral("secretary")),
                                             PressActionRecorder(QStringLiteral("secretaryTranslated"))}}};
  const QString howItWorks = Text("settings.howItWorks");
  return SettingsBlocks::Card(
      {table,
       SettingsBlocks::Row(Text("menu.plainDictation"),
                           KeyRecorder(QStringLiteral("comboForPlainDictation"), QStringLiteral("plainDictation"))),
       SettingsBlocks::Row(Text("settings.hotkey.copyLast"),
              KeyRecorder(QStringLiteral("comboForCopyLastDictation"), QStringLiteral("copyLastDictation"))),
       SettingsBlocks::Explanation(howItWorks, {Text("settings.hotkey.copyLastExplanation")}),
       SettingsBlocks::Row(Text("settings.hotkey.reportLast"),
              KeyRecorder(QStringLiteral("comboForReportLastDictation"), QStringLiteral("reportLastDictation"))),
       SettingsBlocks::Explanation(howItWorks, {Text("settings.hotkey.reportLastExplanation")})});
}

QVariantMap SettingsWindow::NumberRow(const QString& label, const QString& key, double minimum, double maximum,
                                      double step, const QString& unit, int decimals) {
  const std::optional<json> stored = DictationValue(key);
  const double value = stored && stored->is_number() ? stored->get<double>() : minimum;
  const QString action = Act([this, key, decimals](const QVariant& moved) { Remember(key, moved.toDouble(), decimals); });
  return SettingsBlocks::Row(label, SettingsBlocks::Number(key, minimum, maximum, step, unit, decimals, value, action));
}
