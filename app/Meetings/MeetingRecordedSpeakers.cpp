#include "Meetings/MeetingRecordedSpeakers.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Speech/SpeakerEmbedder.h"

namespace {

using Json = nlohmann::json;
using Result = std::pair<MeetingRecordedSpeakers::Outcome, std::int32_t>;

const QString Prefix = QStringLiteral("разметка по записи: ");

double OffsetOf(const Json& line, const char* key) {
  const auto found = line.find(key);
  return found != line.end() && found->is_number() ? found->get<double>() : 0;
}

QString LineIdOf(const Json& line) {
  const auto found = line.find("id");
  return found != line.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The speakers were found but their numbers did not reach the record.
Result NotWritten(const MeetingRecordedSpeakers::Note& note, const std::exception& failure, std::int32_t speakers) {
  note(Prefix + QStringLiteral("номера не записались — ") + AppLog::Loggable(failure));
  return {MeetingRecordedSpeakers::Outcome::Unavailable, speakers};
}

std::optional<WaveFile::Audio> ReadRecording(const QString& path, const MeetingRecordedSpeakers::Note& note) {
  try {
    return MeetingAudioEncoding::ReadAudio(path);
  } catch (const SystemFailureException& failure) {
    note(Prefix + QStringLiteral("звук не прочитался — ") + QString::fromUtf8(failure.what()));
  } catch (const std::runtime_error& failure) {
    // File failures, damaged data and the media layer's failures alike.
    note(Prefix + QStringLiteral("звук не прочитался — ") + QString::fromUtf8(failure.what()));
  }
  return std::nullopt;
}

// The sample range of a line within the recording; empty when it lies outside.
std::pair<std::size_t, std::size_t> SampleRange(double start, double end, std::int32_t rate, std::size_t count) {
  const double total = static_cast<double>(count);
  const double first = std::floor(std::clamp(start * rate, 0.0, total));
  const double last = std::floor(std::clamp(end * rate, first, total));
  return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

}  // namespace

Result MeetingRecordedSpeakers::Label(const QString& meetingId, const MeetingStore* store, const QString& speakerModelFile,
                                      const Note& note, const CancellationToken& cancellation) {
  if (store == nullptr) throw std::invalid_argument("store");
  if (!note) throw std::invalid_argument("note");
  const QString audio = store->AudioPath(meetingId);
  if (audio.isEmpty() || !QFileInfo(audio).isFile()) {
    note(Prefix + QStringLiteral("звука нет"));
    return {Outcome::Unavailable, 0};
  }
  const std::optional<Json> record = store->Load(meetingId);
  const auto lines = record ? record->find("lines") : Json::const_iterator();
  if (!record || lines == record->end() || !lines->is_array() || lines->empty()) return {Outcome::Unavailable, 0};

  CoreBridge::SpeakerLimitsRecord limits;
  try {
    limits = CoreBridge::MeetingSpeakerLimits();
  } catch (const CoreRefusedException&) {
    note(Prefix + QStringLiteral("ядро не назвало числа разметки"));
    return {Outcome::Unavailable, 0};
  }
  const std::unique_ptr<SpeakerEmbedder> extractor = SpeakerEmbedder::Open(speakerModelFile, 1);
  if (!extractor) {
    note(Prefix + QStringLiteral("модели отпечатков нет"));
    return {Outcome::Unavailable, 0};
  }
  if (!extractor->MatchesCore()) {
    note(Prefix + QStringLiteral("модель даёт %1 чисел — не та").arg(extractor->Dimension()));
    return {Outcome::Unavailable, 0};
  }
  const std::optional<WaveFile::Audio> sound = ReadRecording(audio, note);
  if (!sound) return {Outcome::Unavailable, 0};

  std::vector<CoreBridge::SpeakerEmbedding> prints;
  for (const Json& line : *lines) {
    cancellation.ThrowIfCancellationRequested();
    if (!line.is_object() || line.value("channel", Json()) == "me") continue;
    const QString id = LineIdOf(line);
    if (id.isEmpty()) continue;
    const double start = OffsetOf(line, "startOffset");
    const double end = OffsetOf(line, "endOffset");
    if (end - start < limits.MinimumPhraseSeconds) continue;
    const auto [first, last] = SampleRange(start, end, sound->SampleRate, sound->Samples.size());
    if (last <= first) continue;
    const std::vector<float> piece(sound->Samples.begin() + static_cast<std::ptrdiff_t>(first),
                                   sound->Samples.begin() + static_cast<std::ptrdiff_t>(last));
    std::vector<float> embedding = extractor->Embedding(piece, sound->SampleRate);
    if (!embedding.empty()) prints.push_back({id, end - start, std::move(embedding)});
  }
  if (prints.empty()) {
    note(Prefix + QStringLiteral("ни одной фразы нужной длины"));
    return {Outcome::Unavailable, 0};
  }

  CoreBridge::SpeakerGrouping grouping;
  try {
    grouping = CoreBridge::MeetingSpeakers(prints);
  } catch (const CoreRefusedException& failure) {
    note(Prefix + QStringLiteral("ядро отказало — ") + AppLog::Loggable(failure));
    return {Outcome::Unavailable, 0};
  }
  note(Prefix + QStringLiteral("%1 голосов по %2 отпечаткам").arg(grouping.SpeakerCount).arg(prints.size()));
  if (grouping.Labels.empty()) {
    return grouping.SpeakerCount == 1 ? Result{Outcome::SingleSpeaker, 1} : Result{Outcome::Unavailable, grouping.SpeakerCount};
  }
  QMap<QString, int> numbers;
  for (const auto& [lineId, number] : grouping.Labels) numbers.insert(lineId, number);
  // The store keeps the record as it was when the write cannot land.
  try {
    store->SaveSpeakerNumbers(meetingId, numbers);
  } catch (const StoreException& failure) {
    return NotWritten(note, failure, grouping.SpeakerCount);
  } catch (const CoreRefusedException& failure) {
    return NotWritten(note, failure, grouping.SpeakerCount);
  } catch (const SystemFailureException& failure) {
    return NotWritten(note, failure, grouping.SpeakerCount);
  }
  return {Outcome::Labelled, grouping.SpeakerCount};
}
