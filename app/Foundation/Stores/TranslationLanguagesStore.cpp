#include "Foundation/Stores/TranslationLanguagesStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/Stores/StoreFile.h"

namespace {

nlohmann::json Parsed(const QString& text) {
  nlohmann::json parsed = nlohmann::json::parse(text.toStdString(), nullptr, false);
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

QString TextOf(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}  // namespace

TranslationLanguagesStore::TranslationLanguagesStore(TranslationStyleStore style, SubtitleAppearanceStore subtitles,
                                                     HoverSettingsStore hover)
    : style_(std::move(style)), subtitles_(std::move(subtitles)), hover_(std::move(hover)) {}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Current() {
  const nlohmann::json hover = Parsed(hover_.Load());
  const auto direction = hover.find("direction");
  const nlohmann::json way = direction != hover.end() && direction->is_object() ? *direction : nlohmann::json::object();
  const QString style = style_.Load();
  return {style, TextOf(Parsed(subtitles_.Load()), "translationTarget"), TextOf(way, "from"), TextOf(way, "to")};
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Add(const QString& language) {
  return Applied(QStringLiteral("add"), Current(), language);
}

CoreBridge::LanguagesSelection TranslationLanguagesStore::Remove(const QString& language) {
  return Applied(QStringLiteral("remove"), Current(), language);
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
                                                                  const QString& language) {
  const CoreBridge::LanguagesSelection selection =
      CoreBridge::TranslationLanguagesApply(action, current, language, QString(), false);
  Persist(selection);
  if (LanguagesChanged) LanguagesChanged(selection);
  return selection;
}

void TranslationLanguagesStore::Persist(const CoreBridge::LanguagesSelection& selection) {
  style_.Save(selection.Style);
  if (style_.Load() != selection.Style) return;
  nlohmann::json subtitles = Parsed(subtitles_.Load());
  subtitles["translationTarget"] = selection.SubtitleTarget.toStdString();
  subtitles_.Save(QString::fromStdString(subtitles.dump()));
  if (TextOf(Parsed(subtitles_.Load()), "translationTarget") != selection.SubtitleTarget) return;
  nlohmann::json hover = Parsed(hover_.Load());
  hover["direction"] = {{"from", selection.HoverFrom.toStdString()}, {"to", selection.HoverTo.toStdString()}};
  hover_.Save(QString::fromStdString(hover.dump()));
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
