// The translation section's my-languages and hover cards and the recording section's general tab:
// the pages that hold the hover, subtitle and meeting combinations.
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Speech/FailureTypeName.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/Windows/MyLanguagesSection.h"

using nlohmann::json;

namespace {

bool FlagOf(const json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

void SettingsWindow::AddTranslationBlocks() {
  Add(SettingsBlocks::Heading(Text("translation.languages.title")));
  if (const std::optional<QVariantMap> card = MyLanguagesCard()) Add(*card);
  Add(SettingsBlocks::Heading(Text("settings.hover.section")));
  Add(HoverCard());
}

std::shared_ptr<TranslationLanguagesModel> SettingsWindow::Languages() {
  // The window's own model asks nothing about downloads: the model has its own condition.
  if (!places_.Languages) places_.Languages = std::make_shared<ChosenTranslationLanguages>(ChosenTranslationLanguages::Wiring{});
  return places_.Languages;
}

std::optional<QVariantMap> SettingsWindow::MyLanguagesCard() {
  std::shared_ptr<TranslationLanguagesModel> languages;
  try {
    languages = Languages();
  } catch (const std::exception& failure) {
    Q_EMIT Trouble(FailureTypeName(failure), QString::fromUtf8(failure.what()));
    return std::nullopt;
  }
  MyLanguagesSection::Options options;
  options.AskConfirm = Confirmation();
  options.RefreshCatalog = places_.RefreshCatalog;
  auto section = std::make_unique<MyLanguagesSection>(
      strings_, std::move(languages), [this](const QString& message) { ShowTrouble(message); }, std::move(options));
  section->Build();
  const QString name = QStringLiteral("myLanguages") + QString::number(hostedCards_.size());
  hostedCards_.emplace_back(name, std::move(section));
  return SettingsBlocks::Hosted(name);
}

QVariantMap SettingsWindow::HoverCard() {
  using namespace SettingsBlocks;
  const json hover = HoverLook();
  const bool enabled = FlagOf(hover, "isEnabled");
  const QString toggleLabel = Text("settings.hover.toggleLabel");
  QVariantList items{Row(toggleLabel, Switch(enabled, toggleLabel, Act([this](const QVariant& on) {
                                                RememberHover(QStringLiteral("isEnabled"), on.toBool());
                                                Show(QStringLiteral("translation"));
                                                Q_EMIT HoverChanged();
                                              })))};
  if (!enabled) return Card(items);
  items.append(Row(Text("settings.hover.holdHotkey"), HoverHoldRecorder()));
  items.append(Row(Text("settings.hover.toggleHotkey"), HoverKeyRecorder()));
  const QString improve = Text("hover.aiImprove");
  items.append(Row(improve, Switch(FlagOf(hover, "improveTranslationWithAI"), improve, Act([this](const QVariant& on) {
                                     RememberHover(QStringLiteral("improveTranslationWithAI"), on.toBool());
                                     Q_EMIT HoverChanged();
                                   }))));
  const CoreBridge::HoverSettleLimitsRecord limits = CoreBridge::HoverSettingsLimits();
  const auto settle = hover.find("settleMilliseconds");
  const double value = settle != hover.end() && settle->is_number() ? settle->get<double>() : limits.MinimumSettle;
  const QString moved = Act([this](const QVariant& to) {
    RememberHover(QStringLiteral("settleMilliseconds"), static_cast<std::int32_t>(std::trunc(to.toDouble())));
  });
  items.append(Row(Text("settings.hover.delay"),
                   Number(QStringLiteral("settleMilliseconds"), limits.MinimumSettle, limits.MaximumSettle, 50,
                          Text("settings.subtitles.msUnit"), 0, value, moved)));
  return Card(items);
}

void SettingsWindow::AddRecordingBlocks() {
  using namespace SettingsBlocks;
  QString tab = SubTab(QStringLiteral("recording"));
  const std::vector<std::pair<QString, QString>> tabs = {
      {QStringLiteral("general"), Text("settings.recording.tab.general")},
      {QStringLiteral("applications"), Text("settings.recording.tab.applications")},
      {QStringLiteral("languages"), Text("settings.recording.tab.languages")},
      {QStringLiteral("appearance"), Text("settings.recording.tab.appearance")},
      {QStringLiteral("advanced"), Text("settings.recording.tab.advanced")}};
  const bool known = std::any_of(tabs.begin(), tabs.end(), [&tab](const auto& entry) { return entry.first == tab; });
  if (!known) tab = QStringLiteral("general");
  Add(Segmented(QStringLiteral("recording"), tab, tabs));
  if (tab == QStringLiteral("advanced")) {
    Add(AudioCard());
    return;
  }
  if (tab != QStringLiteral("general")) {
    AddTabHeading(tab, tabs);
    return;
  }
  Add(Heading(Text("settings.general.hotkeySection")));
  Add(Card({Row(Text("settings.general.startStop"), StartStopRecorder()),
            Row(Text("settings.meeting.recordMeeting"), MeetingHotkeyRecorder())}));
  Add(Heading(Text("settings.subtitles.feedSection")));
  const bool cleanup = FlagOf(subtitleCopy_.Look(), "autoCleanup");
  const QString label = Text("settings.subtitles.onlyCurrentPhrase");
  Add(Card({Row(label, Switch(cleanup, label, Act([this](const QVariant& on) {
                                subtitleCopy_.Remember("autoCleanup", on.toBool());
                                Show(QStringLiteral("recording"));
                              }))),
            Explanation(Text("settings.howItWorks"),
                        {Text(cleanup ? "settings.subtitles.autoCleanupOn" : "settings.subtitles.autoCleanupOff")})}));
}
