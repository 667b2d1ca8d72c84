#include "Foundation/Stores/MeetingStore.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/FileStamp.h"
#include "Foundation/Stores/MeetingLinesText.h"
#include "Foundation/Stores/MeetingRunLock.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/StoreLock.h"

namespace {

using Json = nlohmann::json;

std::int64_t MeetingNow() { return QDateTime::currentSecsSinceEpoch(); }

Json MeetingNullWhenEmpty(const QString& text) { return text.isEmpty() ? Json(nullptr) : Json(text.toStdString()); }

std::string MeetingUtf8(const QString& text) { return text.toStdString(); }

QString MeetingTextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

Json RecordObject(const QString& text) {
  Json value = Json::parse(MeetingUtf8(text), nullptr, false);
  return value.is_object() ? value : Json();
}

// The meeting files directly in the folder: those named by a meeting id. Other JSON files there
// are the user's own and left alone.
QStringList MeetingRecordFiles(const QString& folder) {
  QStringList files;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
    if (MeetingStore::IsId(QFileInfo(name).completeBaseName())) files.append(dir.filePath(name));
  }
  return files;
}

// Whether a stored object is the record its file names: one whose id names another file is no
// meeting of this file's, and would be listed under an id that names none.
bool RecordOfFile(const Json& stored, const QString& path) {
  const auto id = stored.find("id");
  return id == stored.end() || !id->is_string() ||
         QString::fromStdString(id->get<std::string>()) == QFileInfo(path).completeBaseName();
}

QString AudioFileOf(const Json& record) {
  const auto audio = record.find("audio");
  return audio != record.end() && audio->is_object() ? MeetingTextOf(*audio, "fileURL") : QString();
}

// The records decoded last, each with the text it was decoded from: a window that reads one
// meeting several times while it opens decodes a long record once.
struct DecodedRecord {
  QString Path;
  QString Text;
  Json Record;
};
constexpr std::size_t DecodedKept = 2;
std::mutex decodedLock;
std::deque<DecodedRecord> decoded;

std::optional<Json> DecodedBefore(const QString& path, const QString& text) {
  const std::lock_guard guard(decodedLock);
  for (const DecodedRecord& record : decoded) {
    if (record.Path == path && record.Text == text) return record.Record;
  }
  return std::nullopt;
}

void KeepDecoded(const QString& path, const QString& text, const Json& record) {
  const std::lock_guard guard(decodedLock);
  std::erase_if(decoded, [&path](const DecodedRecord& kept) { return kept.Path == path; });
  decoded.push_front({path, text, record});
  if (decoded.size() > DecodedKept) decoded.pop_back();
}

// A decoded record that `after` replaced by adding `line` at `at` to `before` is that line longer.
void GrowDecoded(const QString& path, const QString& before, const QString& after, std::size_t at, Json line) {
  const std::lock_guard guard(decodedLock);
  for (DecodedRecord& record : decoded) {
    if (record.Path != path || record.Text != before) continue;
    Json& lines = record.Record["lines"];
    if (!lines.is_array() || at > lines.size()) {
      std::erase_if(decoded, [&path](const DecodedRecord& kept) { return kept.Path == path; });
      return;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    record.Text = after;
    return;
  }
}

// The record text the last line was added to, as written, and the file's stamp once it was
// in place. One slot: one meeting runs at a time.
struct AppendedText {
  QString Path;
  FileStamp Stamp;
  MeetingLinesText Lines;
  QString Written;
};
std::mutex appendedLock;
std::optional<AppendedText> appended;

std::optional<AppendedText> TakeAppendedText(const QString& path) {
  const std::optional<FileStamp> stamp = StampAt(path);
  const std::lock_guard guard(appendedLock);
  std::optional<AppendedText> taken = std::exchange(appended, std::nullopt);
  if (!taken || taken->Path != path || !stamp || !(taken->Stamp == *stamp)) return std::nullopt;
  return taken;
}

// Kept only while the path still names the file this write made: another writer may have put its
// own text there in the moment since, and that text is read, never written over.
void KeepAppendedText(const QString& path, const std::optional<FileStamp>& ours, MeetingLinesText lines, QString written) {
  const std::optional<FileStamp> stamp = StampAt(path);
  if (!stamp || !ours || stamp->Device != ours->Device || stamp->Node != ours->Node || stamp->Size != ours->Size) return;
  const std::lock_guard guard(appendedLock);
  appended = AppendedText{path, *stamp, std::move(lines), std::move(written)};
}

}  // namespace

MeetingStore::MeetingStore() : MeetingStore(AppFolders::InRoot(QStringLiteral("recordings"))) {}

MeetingStore::MeetingStore(QString folder) : folder_(std::move(folder)) {}

QString MeetingStore::PathFor(const QString& id) const { return QDir(folder_).filePath(id + QStringLiteral(".json")); }

std::optional<Json> MeetingStore::Load(const QString& id) const {
  const QString path = PathFor(id);
  try {
    if (!StoreFile::Exists(path)) return std::nullopt;
    if (std::optional<Json> known = DecodedBefore(path, StoreFile::ReadText(path))) return known;
    // Read as JSON only when new: a file that is none is set aside.
    const QString text = StoreFile::ReadJsonText(path);
    const Json record = RecordObject(CoreBridge::MeetingDecode(text, id));
    if (record.is_null()) return std::nullopt;
    KeepDecoded(path, text, record);
    return record;
  } catch (const StoreException&) {
  } catch (const CoreRefusedException&) {
  } catch (const std::invalid_argument&) {
  }
  return std::nullopt;
}

void MeetingStore::Write(const QString& id, const Json& record) const {
  const QString path = PathFor(id);
  const QString normalized = CoreBridge::MeetingNormalize(QString::fromStdString(record.dump()));
  StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), normalized);
}

template <class ChangeFunction>
bool MeetingStore::Change(const QString& id, ChangeFunction change) const {
  const StoreLock lock(folder_);
  std::optional<Json> record = Load(id);
  if (!record) return false;
  if (change(*record)) Write(id, *record);
  return true;
}

QString MeetingStore::NewId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

bool MeetingStore::IsId(const QString& text) {
  const QUuid id = QUuid::fromString(text);
  return !id.isNull() && id.toString(QUuid::WithoutBraces) == text;
}

bool MeetingStore::Has(const QString& id) const { return StoreFile::Exists(PathFor(id)); }

bool MeetingStore::SetAside(const QString& id) const { return StoreFile::Exists(PathFor(id) + QStringLiteral(".broken")); }

QString MeetingStore::RunLockPath(const QString& id) const { return QDir(folder_).filePath(id + QStringLiteral(".running")); }

bool MeetingStore::Running(const QString& id) const { return MeetingRunLock::Held(RunLockPath(id)); }

void MeetingStore::Create(const QString& id, const QString& title, const QString& applicationDisplayName,
                          std::int64_t startedAt) const {
  Write(id, Json{{"id", MeetingUtf8(id)},
                 {"title", MeetingUtf8(title)},
                 {"startedAt", startedAt},
                 {"completion", "interrupted"},
                 {"applicationDisplayName", MeetingUtf8(applicationDisplayName)},
                 {"lines", Json::array()},
                 {"summaryState", "notRequested"}});
}

QString MeetingStore::Begin(const QString& title, const QString& applicationDisplayName) const {
  const QString id = NewId();
  try {
    Create(id, title, applicationDisplayName, MeetingNow());
  } catch (const StoreException&) {
  } catch (const CoreRefusedException&) {
  }
  return id;
}

std::int64_t MeetingStore::Now() { return MeetingNow(); }

QString MeetingStore::AddLine(const QString& id, const QString& channel, const QString& text, double endOffset,
                              const QString& originalLanguage, const QString& translatedText,
                              const QString& translatedLanguage, std::optional<double> startOffset) const {
  if (id.isEmpty() || text.trimmed().isEmpty()) return {};
  const StoreLock lock(folder_);
  const QString path = PathFor(id);
  // A running meeting's record is only ever added to: the text last written, while the file is
  // still that text, takes the new line in place, and a long meeting's line costs what a short
  // one's does. Any other write, here or in another process, sends it back to the file.
  std::optional<AppendedText> appendedTo = TakeAppendedText(path);
  std::optional<MeetingLinesText> written;
  QString before;
  std::optional<Json> record;
  if (appendedTo) {
    written = std::move(appendedTo->Lines);
    before = std::move(appendedTo->Written);
  } else {
    record = Load(id);
    if (!record) return {};
    written = MeetingLinesText::Of(*record);
  }
  const auto lines = [&record] {
    return record->contains("lines") && (*record)["lines"].is_array() ? (*record)["lines"] : Json::array();
  };
  const std::string channelText = MeetingUtf8(channel);
  const double start = startOffset.value_or(written ? written->PreviousEnd(channelText) : PreviousEnd(lines(), channel));
  const QString lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const Json line{{"id", MeetingUtf8(lineId)},
                  {"channel", channelText},
                  {"startOffset", std::min(start, endOffset)},
                  {"endOffset", endOffset},
                  {"originalText", MeetingUtf8(text)},
                  {"originalLanguage", MeetingNullWhenEmpty(originalLanguage)},
                  {"translatedText", MeetingNullWhenEmpty(translatedText)},
                  {"translatedLanguage", MeetingNullWhenEmpty(translatedLanguage)}};
  if (const std::optional<std::size_t> at = written ? written->Insert(line) : std::nullopt) {
    const QString after = QString::fromStdString(written->Text());
    const std::optional<FileStamp> ours = StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), after);
    // The next read of the record, the meeting window's, finds it decoded.
    if (!before.isNull()) GrowDecoded(path, before, after, *at, written->LineAt(*at));
    KeepAppendedText(path, ours, std::move(*written), after);
    return lineId;
  }
  if (!record) record = Load(id);
  if (!record) return {};
  Json all = lines();
  all.push_back(line);
  (*record)["lines"] = CoreBridge::MeetingTimelineOrder(all);
  Write(id, *record);
  return lineId;
}

double MeetingStore::PreviousEnd(const Json& lines, const QString& channel) {
  double end = 0;
  bool found = false;
  if (!lines.is_array()) return end;
  for (const Json& line : lines) {
    if (!line.is_object() || MeetingTextOf(line, "channel") != channel) continue;
    const auto offset = line.find("endOffset");
    if (offset == line.end() || !offset->is_number()) continue;
    end = found ? std::max(end, offset->get<double>()) : offset->get<double>();
    found = true;
  }
  return end;
}

void MeetingStore::SaveSpeakerNumbers(const QString& id, const QMap<QString, int>& labels) const {
  if (labels.isEmpty()) return;
  Change(id, [&](Json& record) {
    if (!record.contains("lines") || !record["lines"].is_array()) return true;
    for (Json& line : record["lines"]) {
      if (!line.is_object()) continue;
      const auto number = labels.constFind(MeetingTextOf(line, "id"));
      if (number != labels.cend() && line.contains("id")) line["speaker"] = *number;
    }
    return true;
  });
}

void MeetingStore::SetLineTranslations(const QString& id,
                                       const QMap<QString, std::pair<QString, QString>>& translations) const {
  if (translations.isEmpty()) return;
  Change(id, [&](Json& record) {
    if (!record.contains("lines") || !record["lines"].is_array()) return false;
    bool changed = false;
    for (Json& line : record["lines"]) {
      if (!line.is_object() || !line.contains("id")) continue;
      const auto found = translations.constFind(MeetingTextOf(line, "id"));
      if (found == translations.constEnd()) continue;
      const bool translated = !found->first.isEmpty();
      line["translatedText"] = translated ? Json(MeetingUtf8(found->first)) : Json(nullptr);
      line["translatedLanguage"] = translated ? Json(MeetingUtf8(found->second)) : Json(nullptr);
      changed = true;
    }
    return changed;
  });
}

void MeetingStore::SaveSpeakerNames(const QString& id, const QMap<int, QString>& names) const {
  Change(id, [&](Json& record) {
    Json kept = Json::object();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
      if (name.key() >= 1 && !name.value().trimmed().isEmpty()) kept[std::to_string(name.key())] = MeetingUtf8(name.value().trimmed());
    }
    record["speakerNames"] = kept;
    return true;
  });
}

void MeetingStore::AttachAudio(const QString& id, const QString& path, const QString& ownership) const {
  Change(id, [&](Json& record) {
    record["audio"] = {{"ownership", MeetingUtf8(ownership)}, {"fileURL", MeetingUtf8(path)}};
    return true;
  });
}

void MeetingStore::Rename(const QString& id, const QString& title) const {
  Change(id, [&](Json& record) {
    record["title"] = MeetingUtf8(title.trimmed());
    return true;
  });
}

QString MeetingStore::AudioPath(const QString& id) const {
  const std::optional<Json> record = Load(id);
  return record ? AudioPathOf(*record) : QString();
}

QString MeetingStore::AudioPathOf(const Json& record) {
  const QString path = AudioFileOf(record);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void MeetingStore::End(const QString& id, const QString& completion) const {
  Change(id, [&](Json& record) {
    record["endedAt"] = MeetingNow();
    record["completion"] = MeetingUtf8(completion);
    return true;
  });
}

bool MeetingStore::AttachSummary(const QString& id, const QString& facts, const QString& preset, const QString& language,
                                 const QString& markdown, const QString& plainText) const {
  const Json parsed = Json::parse(MeetingUtf8(facts));
  return Change(id, [&](Json& record) {
    const QString storedMarkdown = markdown.isEmpty() ? facts : markdown;
    record["factLayer"] = {{"facts", parsed}, {"version", 1}};
    record["renderedSummary"] = {{"markdown", MeetingUtf8(storedMarkdown)},
                                 {"plainText", MeetingUtf8(plainText.isEmpty() ? storedMarkdown : plainText)},
                                 {"preset", MeetingUtf8(preset)},
                                 {"language", MeetingUtf8(language)},
                                 {"renderedAt", MeetingNow()}};
    record["summaryState"] = "completed";
    record["summaryPreset"] = MeetingUtf8(preset);
    record["summaryLanguage"] = MeetingUtf8(language);
    return true;
  });
}

void MeetingStore::SaveEditedSummary(const QString& id, const QString& markdown) const {
  if (markdown.isNull()) throw std::invalid_argument("markdown");
  Change(id, [&](Json& record) {
    const auto rendered = record.find("renderedSummary");
    const QString renderedMarkdown = rendered != record.end() && rendered->is_object() && rendered->contains("markdown")
                                         ? MeetingTextOf(*rendered, "markdown")
                                         : QString();
    std::optional<QString> edited;
    try {
      edited = CoreBridge::MeetingDisplayedSummary(markdown, renderedMarkdown, QString()).NormalizedEdited;
    } catch (const CoreRefusedException&) {
      if (!markdown.trimmed().isEmpty()) edited = markdown;
    }
    if (edited) record["editedMarkdown"] = MeetingUtf8(*edited);
    else record.erase("editedMarkdown");
    return true;
  });
}

void MeetingStore::SummaryFailed(const QString& id) const {
  Change(id, [&](Json& record) {
    record["summaryState"] = "failed";
    return true;
  });
}

QStringList MeetingStore::Index() const {
  struct Row {
    QString Text;
    double StartedAt = 0;
  };
  std::vector<Row> rows;
  for (const QString& path : MeetingRecordFiles(folder_)) {
    try {
      Json record = StoreFile::ReadObject(path);
      if (!RecordOfFile(record, path)) continue;
      const auto lines = record.find("lines");
      record["lineCount"] = lines != record.end() && lines->is_array() ? lines->size() : 0;
      // A row reads no line: a long meeting's lines are not sent to be decoded for its count.
      record["lines"] = Json::array();
      const auto audio = record.find("audio");
      record["hasAudio"] = audio != record.end() && !audio->is_null();
      const std::string request = record.dump();
      const QString row = QString::fromStdString(
          CoreBridge::Take(CoreBridge::pelko_meeting_index_entry_decode(request), QStringLiteral("pelko_meeting_index_entry_decode"), request));
      const Json decoded = RecordObject(row);
      const auto startedAt = decoded.is_object() ? decoded.find("startedAt") : decoded.end();
      rows.push_back({row, decoded.is_object() && startedAt != decoded.end() && startedAt->is_number() ? startedAt->get<double>() : 0});
    } catch (const StoreException&) {
    } catch (const CoreRefusedException&) {
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.StartedAt > b.StartedAt; });
  QStringList texts;
  for (const Row& row : rows) texts.append(row.Text);
  return texts;
}

int MeetingStore::MarkUnfinished(const std::function<bool(const QString&)>& repairWave) const {
  int count = 0;
  for (const QString& path : MeetingRecordFiles(folder_)) {
    try {
      if (Running(QFileInfo(path).completeBaseName())) continue;
      const StoreLock lock(folder_);
      const QString text = StoreFile::ReadJsonText(path);
      const Json stored = RecordObject(text);
      if (stored.is_null() || !RecordOfFile(stored, path)) continue;
      const auto endedAt = stored.find("endedAt");
      if (endedAt != stored.end() && !endedAt->is_null()) continue;
      const std::string decoded = MeetingUtf8(CoreBridge::MeetingDecode(text, QFileInfo(path).completeBaseName()));
      Json record = RecordObject(QString::fromStdString(CoreBridge::Take(
          CoreBridge::pelko_meeting_record_interrupt(decoded), QStringLiteral("pelko_meeting_record_interrupt"), decoded)));
      if (record.is_null()) continue;
      const QString audio = AudioFileOf(record);
      if (QFileInfo(audio).suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0 && !repairWave(audio)) {
        continue;
      }
      record["endedAt"] = MeetingNow();
      record["completion"] = "interrupted";
      // Through a temporary file like every other save: a start killed mid-write keeps the record.
      const QString normalized = CoreBridge::MeetingNormalize(QString::fromStdString(record.dump()));
      StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), normalized);
      ++count;
    } catch (const StoreException&) {
    } catch (const CoreRefusedException&) {
    } catch (const std::invalid_argument&) {
    }
  }
  return count;
}

void MeetingStore::Forget(const QString& id) const {
  const StoreLock lock(folder_);
  const std::optional<Json> record = Load(id);
  const QString audio = record ? AudioFileOf(*record) : QString();
  bool programs = false;
  if (!audio.isEmpty()) {
    try {
      const QString ownership = MeetingTextOf((*record)["audio"], "ownership");
      const QString route = CoreBridge::MeetingDeletionRoute(ownership.isNull() ? QStringLiteral("") : ownership);
      programs = route == QStringLiteral("includingManagedAudio");
    } catch (const CoreRefusedException&) {
    }
  }
  // The recording goes first: one left behind a deleted record would be named by no record, and
  // nothing would ever remove it.
  if (programs) {
    try {
      StoreFile::Delete(audio);
    } catch (const StoreException& failure) {
      throw RecordingKeptException(failure.Kind(), failure.what(), audio);
    }
  }
  StoreFile::Delete(PathFor(id));
}
