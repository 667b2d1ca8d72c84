#include "Foundation/Stores/TranscriptStore.h"

#include <QtCore/QFile>
#include <QtCore/QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/StoreLock.h"

namespace {

using Json = nlohmann::json;

Json TextOrNull(const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(nullptr); }

// Unix seconds as the number the text reads as; 0 when it is not one.
Json Seconds(const QString& text) {
  bool whole = false;
  const qint64 seconds = text.trimmed().toLongLong(&whole);
  if (whole) return seconds;
  bool number = false;
  const double fraction = text.trimmed().toDouble(&number);
  return number && std::isfinite(fraction) ? Json(fraction) : Json(0);
}

Json Parsed(const QStringList& entries) {
  Json array = Json::array();
  for (const QString& entry : entries) array.push_back(Json::parse(entry.toStdString()));
  return array;
}

// A null among an entry's lines holds nothing to show; its other lines are what the entry holds.
void WithoutNullLines(Json& entry) {
  if (!entry.is_object()) return;
  for (const char* member : {"lines", "dictationLines"}) {
    const auto lines = entry.find(member);
    if (lines == entry.end() || !lines->is_array()) continue;
    Json kept = Json::array();
    for (Json& line : *lines) {
      if (!line.is_null()) kept.push_back(std::move(line));
    }
    *lines = std::move(kept);
  }
}

// The array's text, newest entries first, as many as fit in a file a store reads back: the oldest
// go, as with the count. Characters outside ASCII go out as \u sequences (six bytes a Cyrillic
// letter); readers take either form. A newest entry too large on its own is kept, for the write to
// refuse it and leave the history as it was.
std::string Bounded(const Json& entries) {
  std::string text = "[";
  for (const Json& entry : entries) {
    const std::string item = entry.dump(-1, ' ', true);
    const bool first = text.size() == 1;
    if (!first && static_cast<std::int64_t>(text.size() + 1 + item.size() + 1) > StoreFile::MaximumBytes) break;
    if (!first) text += ',';
    text += item;
  }
  return text + ']';
}

}  // namespace

TranscriptStore::TranscriptStore() : TranscriptStore(AppFolders::InRoot(QStringLiteral("transcripts.json"))) {}

TranscriptStore::TranscriptStore(QString path) : path_(std::move(path)) {}

QStringList TranscriptStore::Load() const {
  try {
    return Decoded();
  } catch (const StoreException&) {
    return {};
  }
}

bool TranscriptStore::Unreadable() const {
  // Opened, not read: a large history is read only where it is shown.
  QFile file(path_);
  return StoreFile::Exists(path_) && !file.open(QIODevice::ReadOnly);
}

QStringList TranscriptStore::Decoded(bool* refused) const {
  Json stored;
  try {
    if (!StoreFile::Exists(path_)) return {};
    stored = StoreFile::ReadJson(path_);
  } catch (const StoreException& failure) {
    if (failure.Kind() != StoreFailure::Damaged) throw;  // a damaged file was set aside: no entries
    return {};
  }
  QStringList entries;
  if (!stored.is_array()) {
    // Another kind of root holds no history this program wrote: damaged like a file that does not
    // parse, and set aside rather than written over by the next entry.
    StoreFile::SetAsideBroken(path_, QStringLiteral("не список"));
    return entries;
  }
  for (Json entry : stored) {
    if (entry.is_null()) continue;
    WithoutNullLines(entry);
    try {
      entries.append(CoreBridge::TranscriptDecode(QString::fromStdString(entry.dump())));
    } catch (const CoreRefusedException&) {
      // An entry the core cannot read is left out; the others stay.
      if (refused != nullptr) *refused = true;
    }
  }
  return entries;
}

Json TranscriptStore::Writable(bool& refused) const {
  refused = false;
  return Parsed(Decoded(&refused));
}

QString TranscriptStore::Add(const QString& startedAt, const QString& sourceName, const QString& text,
                             const std::optional<QString>& outcome, const std::optional<QString>& translated,
                             const std::optional<QString>& translatedLanguageCode) const {
  if (!CoreBridge::ShouldStore(text.isEmpty() ? 0 : 1, false)) return {};
  const QString id = QUuid::createUuid().toString(QUuid::Id128);
  const StoreLock lock(path_);
  const Json line{{"text", text.toStdString()},
                  {"kind", "dictation"},
                  {"translated", TextOrNull(translated)},
                  {"translatedLanguageCode", TextOrNull(translatedLanguageCode)}};
  const Json entry{{"id", id.toStdString()},           {"startedAt", Seconds(startedAt)},
                   {"sourceName", sourceName.toStdString()}, {"outcome", TextOrNull(outcome)},
                   {"lines", Json::array()},           {"dictationLines", Json::array({line})}};
  bool refused = false;
  Json entries = Writable(refused);
  entries.insert(entries.begin(), entry);
  if (entries.size() > MaximumEntries) entries.erase(entries.begin() + MaximumEntries, entries.end());
  Write(entries, refused);
  return id;
}

QString TranscriptStore::AddSubtitles(double startedAt, const QString& sourceName, const Json& lines) const {
  if (!CoreBridge::ShouldStore(lines.is_array() ? static_cast<int>(lines.size()) : 0, false)) return {};
  const QString id = QUuid::createUuid().toString(QUuid::Id128);
  Json entries = Json::array({Json{{"id", id.toStdString()},
                                   {"startedAt", startedAt},
                                   {"sourceName", sourceName.toStdString()},
                                   {"lines", lines},
                                   {"dictationLines", Json::array()}}});
  const StoreLock lock(path_);
  bool refused = false;
  for (const Json& entry : Writable(refused)) {
    if (entries.size() == MaximumEntries) break;
    entries.push_back(entry);
  }
  Write(entries, refused);
  return id;
}

void TranscriptStore::AttachSummary(const QString& id, const QString& summary) const {
  if (id.isEmpty() || summary.isEmpty()) return;
  const StoreLock lock(path_);
  Json entries = Json::array();
  bool found = false;
  bool refused = false;
  for (Json entry : Writable(refused)) {
    if (!entry.is_object()) continue;
    if (entry.contains("id") && entry.at("id") == id.toStdString()) {
      entry["summary"] = summary.toStdString();
      found = true;
    }
    entries.push_back(std::move(entry));
  }
  if (found) Write(entries, refused);
}

void TranscriptStore::Remove(const QStringList& ids) const {
  const StoreLock lock(path_);
  std::set<std::string> removing;
  for (const QString& id : ids) removing.insert(id.toStdString());
  Json kept = Json::array();
  bool removed = false;
  bool refused = false;
  for (const Json& entry : Writable(refused)) {
    const auto id = entry.is_object() ? entry.find("id") : entry.end();
    if (entry.is_object() && id != entry.end() && id->is_string() && removing.count(id->get<std::string>()) != 0) {
      removed = true;
    } else {
      kept.push_back(entry);
    }
  }
  if (removed) Write(kept, refused);
}

void TranscriptStore::Write(const Json& entries, bool refused) const {
  if (refused) {
    StoreFile::SetAsideBroken(path_, QStringLiteral("записи, которых ядро не читает"));
    // A file that could not be moved aside is not written over.
    if (StoreFile::Exists(path_)) throw StoreException(StoreFailure::Io, path_.toStdString() + ": не отставлен, не перезаписан");
  }
  StoreFile::WriteThrough(path_, path_ + QStringLiteral(".new"), QString::fromStdString(Bounded(entries)));
}
