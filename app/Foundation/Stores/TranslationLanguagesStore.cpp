#include "Foundation/Stores/TranslationLanguagesStore.h"

#include <nlohmann/json.hpp>

#include <QtCore/QFileInfo>

#include "Foundation/AppFolders.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/JsonReader.h"

namespace {

nlohmann::json LanguagesStoreJson(const QString& text) {
  nlohmann::json parsed = JsonReader::Parse(text.toStdString());
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

QString LanguagesStoreText(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

QStringList LanguagesStoreTexts(const nlohmann::json& object, const char* key) {
  QStringList texts;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return texts;
  for (const nlohmann::json& each : *found) {
    if (each.is_string() && !each.get<std::string>().empty()) texts.append(QString::fromStdString(each.get<std::string>()));
  }
  return texts;
}

// A target a removal put in place of another, moved on to the first chosen language the user does
// not speak when there is one: translating speech into its own language gives nothing.
QString UnspokenTarget(const QString& picked, const QString& before, const QStringList& targets, const QStringList& spoken) {
  if (picked == before || !spoken.contains(picked)) return picked;
  for (const QString& target : targets) {
    if (!spoken.contains(target)) return target;
  }
  return picked;
}

}  // namespace

TranslationLanguagesStore::TranslationLanguagesStore()
    : TranslationLanguagesStore(TranslationStyleStore(), SubtitleAppearanceStore(), HoverSettingsStore()) {}

TranslationLanguagesStore::TranslationLanguagesStore(TranslationStyleStore style, SubtitleAppearanceStore subtitles,
                                                     HoverSettingsStore hover, QString markerPath)
    : style_(std::move(style)),
      subtitles_(std::move(subtitles)),
      hover_(std::move(hover)),
      markerPath_(markerPath.isEmpty() ? AppFolders::InRoot(QStringLiteral("translation-languages-migration.json"))
                                       : std::move(markerPath)) {}

bool TranslationLanguagesStore::AnySettingsFile() const {
  return QFileInfo::exists(style_.Path()) || QFileInfo::exists(subtitles_.Path()) || QFileInfo::exists(hover_.Path());
}

bool TranslationLanguagesStore::IsFreshInstallPending() const {
  const Marker marker = ReadMarker(markerPath_);
  if (marker.Version > 0) return false;
  if (!AnySettingsFile()) return true;
  return marker.FreshInterfaceLanguage.value_or(QString()).size() > 0 && !QFileInfo::exists(style_.Path());
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Prepare(const QString& interfaceLanguage) {
  if (prepared_) return pending_ ? Applied(QStringLiteral("align"), Current(), {}) : Current();
  const Marker marker = ReadMarker(markerPath_);
  pending_ = marker.Version <= 0;
  prepared_ = true;
  const bool styleExists = QFileInfo::exists(style_.Path());
  if (!pending_ || (styleExists && marker.SelectionIsDurable == true)) return Applied(QStringLiteral("align"), Current(), {});
  const QString recorded = marker.FreshInterfaceLanguage.value_or(QString());
  const bool noFiles = !AnySettingsFile();
  if (!noFiles && (recorded.isEmpty() || styleExists)) return Applied(QStringLiteral("migrate"), Current(), {});
  const QString language = recorded.isEmpty() ? interfaceLanguage : recorded;
  if (noFiles) WriteMarker(markerPath_, Marker{0, language, std::nullopt});
  return Applied(QStringLiteral("fresh"), Current(), {}, language, !InterfaceLanguageRules::UsesLegacyFirstRunDefaults(language));
}

bool TranslationLanguagesStore::MarkDurable() const {
  Marker marker = ReadMarker(markerPath_);
  if (marker.SelectionIsDurable == true) return true;
  marker.SelectionIsDurable = true;
  marker.Version = 0;
  WriteMarker(markerPath_, marker);
  return ReadMarker(markerPath_).SelectionIsDurable == true;
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Current() {
  const nlohmann::json hover = LanguagesStoreJson(hover_.Load());
  const auto direction = hover.find("direction");
  const nlohmann::json way = direction != hover.end() && direction->is_object() ? *direction : nlohmann::json::object();
  const QString style = style_.Load();
  return {style, LanguagesStoreText(LanguagesStoreJson(subtitles_.Load()), "translationTarget"), LanguagesStoreText(way, "from"), LanguagesStoreText(way, "to")};
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Add(const QString& language) {
  return Applied(QStringLiteral("add"), Current(), language);
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Remove(const QString& language) {
  const CoreBridge::LanguagesSelection before = Current();
  CoreBridge::LanguagesSelection selection =
      CoreBridge::TranslationLanguagesApply(QStringLiteral("remove"), before, language, {}, false);
  const QStringList spoken = LanguagesStoreTexts(LanguagesStoreJson(subtitles_.Load()), "sourceLanguages");
  nlohmann::json style = LanguagesStoreJson(selection.Style);
  const QStringList targets = LanguagesStoreTexts(style, "targets");
  const QString styleTarget = LanguagesStoreText(style, "target");
  const QString styleTargetBefore = LanguagesStoreText(LanguagesStoreJson(before.Style), "target");
  const QString keptStyleTarget = UnspokenTarget(styleTarget, styleTargetBefore, targets, spoken);
  if (keptStyleTarget != styleTarget) {
    style["target"] = keptStyleTarget.toStdString();
    selection.Style = QString::fromStdString(style.dump());
  }
  selection.SubtitleTarget = UnspokenTarget(selection.SubtitleTarget, before.SubtitleTarget, targets, spoken);
  return Committed(selection);
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Align(const std::optional<QString>& subtitleTarget,
                                                                const std::optional<QString>& hoverFrom,
                                                                const std::optional<QString>& hoverTo) {
  CoreBridge::LanguagesSelection selection = Current();
  if (subtitleTarget) selection.SubtitleTarget = *subtitleTarget;
  if (hoverFrom) selection.HoverFrom = *hoverFrom;
  if (hoverTo) selection.HoverTo = *hoverTo;
  return Applied(QStringLiteral("align"), selection, QString());
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Applied(const QString& action,
                                                                  const CoreBridge::LanguagesSelection& current,
                                                                  const QString& language,
                                                                  const QString& interfaceLanguage,
                                                                  bool interfaceDefaults) {
  return Committed(CoreBridge::TranslationLanguagesApply(action, current, language, interfaceLanguage, interfaceDefaults));
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Committed(const CoreBridge::LanguagesSelection& selection) {
  Persist(selection);
  if (LanguagesChanged) LanguagesChanged(selection);
  return selection;
}

void TranslationLanguagesStore::Persist(const CoreBridge::LanguagesSelection& selection) {
  style_.Save(selection.Style);
  if (style_.Load() != selection.Style) return;
  const bool durable = !pending_ || MarkDurable();
  nlohmann::json subtitles = LanguagesStoreJson(subtitles_.Load());
  subtitles["translationTarget"] = selection.SubtitleTarget.toStdString();
  subtitles_.Save(QString::fromStdString(subtitles.dump()));
  if (LanguagesStoreText(LanguagesStoreJson(subtitles_.Load()), "translationTarget") != selection.SubtitleTarget) return;
  nlohmann::json hover = LanguagesStoreJson(hover_.Load());
  hover["direction"] = {{"from", selection.HoverFrom.toStdString()}, {"to", selection.HoverTo.toStdString()}};
  hover_.Save(QString::fromStdString(hover.dump()));
  const nlohmann::json written = LanguagesStoreJson(hover_.Load());
  const auto direction = written.find("direction");
  if (direction == written.end() || !direction->is_object() || LanguagesStoreText(*direction, "from") != selection.HoverFrom ||
      LanguagesStoreText(*direction, "to") != selection.HoverTo) {
    return;
  }
  if (!pending_ || !durable) return;
  WriteMarker(markerPath_, Marker{1, std::nullopt, std::nullopt});
  if (ReadMarker(markerPath_).Version > 0) pending_ = false;
}

TranslationLanguagesStore::Marker TranslationLanguagesStore::ReadMarker(const QString& path) {
  nlohmann::json stored;
  try {
    if (!StoreFile::Exists(path)) return Marker{};
    stored = StoreFile::ReadObject(path);
  } catch (const StoreException& failure) {
    if (failure.Kind() == StoreFailure::WrongKind) throw;
    return Marker{};
  }
  return Marker{StoreFile::Read<std::int32_t>(stored, "version").value_or(0),
                StoreFile::Read<QString>(stored, "freshInterfaceLanguage"), StoreFile::Read<bool>(stored, "selectionIsDurable")};
}

void TranslationLanguagesStore::WriteMarker(const QString& path, const Marker& marker) {
  nlohmann::ordered_json stored;
  stored["version"] = marker.Version;
  stored["freshInterfaceLanguage"] =
      marker.FreshInterfaceLanguage ? nlohmann::ordered_json(marker.FreshInterfaceLanguage->toStdString()) : nullptr;
  stored["selectionIsDurable"] = marker.SelectionIsDurable ? nlohmann::ordered_json(*marker.SelectionIsDurable) : nullptr;
  try {
    StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), QString::fromStdString(stored.dump()));
  } catch (const StoreException& failure) {
    if (failure.Kind() != StoreFailure::Io && failure.Kind() != StoreFailure::Access) throw;
  }
}
