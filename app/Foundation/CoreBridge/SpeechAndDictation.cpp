/*
 * Puts the speech, dictation, speaker and audio-source questions to the core as JSON and turns its
 * answers into typed values. A wrapper builds a request, writes it to a string, passes it to the
 * matching `pelko_` entry function, lets Answer read the returned text, and picks the fields out
 * by name. The entry name and the request travel along to those readers, so that a refusal can
 * report both. Between calls the code shown keeps nothing but the static cell inside an entry
 * function. An answer that lacks a required field ends in an exception, while a few optional
 * fields fall back to a stated default.
 */
#include "Foundation/CoreBridge/SpeechAndDictation.h"

#include <charconv>
#include <cstdlib>

#include <QtCore/QUrl>

#include "Foundation/Truncated.h"

namespace CoreBridge {

// The cell is a function-local static: it is built on the first call, which C++ guards against
// concurrent threads, and reused afterwards. The returned pointer is handed straight to Answer by
// the typed wrapper, and no wrapper here releases it itself.
char* pelko_dictation_press_constants() {
  static EntryCell cell("pelko_dictation_press_constants");
  return cell.Call();
}

char* pelko_dictation_press_mode(const std::string& request) {
  static EntryCell cell("pelko_dictation_press_mode");
  return cell.Call(request);
}

char* pelko_dictation_hold_poll(const std::string& request) {
  static EntryCell cell("pelko_dictation_hold_poll");
  return cell.Call(request);
}

// The record is filled by position, so the reads must keep the field order of
// PressConstantsRecord. Four of the five are doubles, and two of them swapped would still compile.
// There is no request, hence the empty braces given to the readers.
PressConstantsRecord DictationPressConstants() {
  const QString entry = QStringLiteral("pelko_dictation_press_constants");
  const Json answer = Answer(pelko_dictation_press_constants(), entry, {});
  // The core always sends every constant: one missing is a fault, not a zero.
  return {Required<double>(answer, "holdThresholdSeconds", entry, {}),
          Required<double>(answer, "pollIntervalSeconds", entry, {}),
          Required<std::int32_t>(answer, "pollMissesToRelease", entry, {}),
          Required<double>(answer, "pollSelfCheckSeconds", entry, {}),
          Required<double>(answer, "minRecordingDuration", entry, {})};
}

PressMode DictationPressMode(const QString& source, std::optional<double> releasedAfterSeconds, double elapsedSeconds,
                             bool modifierHeld) {
  const QString entry = QStringLiteral("pelko_dictation_press_mode");
  // A key still held is sent as JSON null, which differs from 0.0, a key released at once. Both
  // branches are spelled as Request because the conditional needs one common type.
  const std::string request =
      Written(Request{{"source", Node(source)},
                       {"releasedAfterSeconds", releasedAfterSeconds ? Request(*releasedAfterSeconds) : Request()},
                       {"elapsedSeconds", elapsedSeconds},
                       {"modifierHeld", modifierHeld}});
  const QString mode = Required<QString>(Answer(pelko_dictation_press_mode(request), entry, request), "mode", entry, request);
  if (mode == QStringLiteral("secretary")) return PressMode::Secretary;
  if (mode == QStringLiteral("holdToTalk")) return PressMode::HoldToTalk;
  if (mode == QStringLiteral("undecided")) return PressMode::Undecided;
  // A mode outside the three known words is treated like a missing one, so a new word in the core
  // must be added here and to PressMode together. Falling back to Undecided would hide the
  // mismatch.
  throw CoreRefusedException::MissingField(entry, QStringLiteral("mode"), QString::fromStdString(request));
}

QString DictationHoldPoll(const std::vector<bool>& samples, double elapsedSeconds) {
  const QString entry = QStringLiteral("pelko_dictation_hold_poll");
  const std::string request = Written(Request{{"samples", samples}, {"elapsedSeconds", elapsedSeconds}});
  // The verdict is passed on as text and not compared with a list of known words, unlike the mode
  // in DictationPressMode, so the caller has to deal with a word it does not know.
  return Required<QString>(Answer(pelko_dictation_hold_poll(request), entry, request), "verdict", entry, request);
}

char* pelko_unknown_token_clean(const std::string& request) {
  static EntryCell cell("pelko_unknown_token_clean");
  return cell.Call(request);
}

QString UnknownTokenClean(const QString& text, const QString& before) {
  // Only a null QString is rejected. An empty but non-null text passes, holds no mark and comes
  // back unchanged.
  if (text.isNull()) throw std::invalid_argument("text");
  if (before.isNull()) throw std::invalid_argument("before");
  // The search is exact: "a <unk> b" goes on to the core, while "a <UNK> b" is returned as it is,
  // with no call made.
  if (!text.contains(QStringLiteral("<unk>"), Qt::CaseSensitive)) return text;
  const QString entry = QStringLiteral("pelko_unknown_token_clean");
  const std::string request = Written(Request{{"text", Node(text)}, {"before", Node(before)}});
  return Optional<QString>(Answer(pelko_unknown_token_clean(request), entry, request), "text", text, entry, request);
}

char* pelko_audio_source_list_microphones(const std::string& request) {
  static EntryCell cell("pelko_audio_source_list_microphones");
  return cell.Call(request);
}

char* pelko_audio_source_list_applications(const std::string& request) {
  static EntryCell cell("pelko_audio_source_list_applications");
  return cell.Call(request);
}

// Sends the names with their positions and uses the returned positions to pick from the caller's
// own list. The result therefore holds the original AudioSource values, not ones rebuilt from
// JSON, and two sources of the same name stay distinct.
std::vector<AudioSource> OrderAudioSources(const std::vector<AudioSource>& sources, bool applications) {
  // The same key names the list in the request and in the answer, so it must change together with
  // the entry chosen below.
  const char* key = applications ? "applications" : "devices";
  const QString entry = applications ? QStringLiteral("pelko_audio_source_list_applications")
                                     : QStringLiteral("pelko_audio_source_list_microphones");
  // Starting from an explicit array makes an empty list go out as [] and not as null.
  Request listed = Request::array();
  for (std::size_t index = 0; index < sources.size(); ++index) {
    listed.push_back(Request{{"name", Node(sources[index].Name())}, {"isPlaying", true}, {"index", index}});
  }
  const std::string request = Written(Request{{key, std::move(listed)}, {"ownPrefix", ""}});
  const Json answer = Answer(applications ? pelko_audio_source_list_applications(request)
                                          : pelko_audio_source_list_microphones(request),
                             entry, request);
  std::vector<AudioSource> ordered;
  for (const Json& element : RequiredArray(answer, key, entry, request)) {
    // With sources A, B, C and the answered indexes 2, 0 the result is C, A. A negative index
    // becomes a huge unsigned number in the cast, so the bounds check of at() catches it too.
    ordered.push_back(sources.at(static_cast<std::size_t>(Required<std::int64_t>(element, "index", entry, request))));
  }
  return ordered;
}

char* pelko_meeting_speaker_limits() {
  static EntryCell cell("pelko_meeting_speaker_limits");
  return cell.Call();
}

SpeakerLimitsRecord MeetingSpeakerLimits() {
  const QString entry = QStringLiteral("pelko_meeting_speaker_limits");
  const Json answer = Answer(pelko_meeting_speaker_limits(), entry, {});
  // The dimension is read as a double and then brought to the record's integer field, while the
  // other three limits stay doubles. These values are positional as well, in the order of
  // SpeakerLimitsRecord.
  return {Truncated(Required<double>(answer, "embeddingDimension", entry, {})),
          Required<double>(answer, "minimumPhraseSeconds", entry, {}),
          Required<double>(answer, "minimumClusterSeconds", entry, {}), Required<double>(answer, "threshold", entry, {})};
}

PELKO_REQUEST_STUB(pelko_meeting_speakers)
PELKO_REQUEST_STUB(pelko_meeting_speaker_stems)
PELKO_REQUEST_STUB(pelko_speech_segments)

namespace {

// A component as its shortest single-precision text reads: 0.1f goes as 0.1, not as the double
// nearest to the float.
double Component(float value) {
  // The shortest text of a float, such as "-1.17549435e-38" with its 15 characters, leaves ample
  // room here for the terminator. The terminator has to be written by hand because to_chars adds
  // none and strtod needs one.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  *written.ptr = '\0';
  // Widening 0.1f directly would give about 0.10000000149 and put those digits into the request;
  // reading "0.1" back as a double gives a number that is written as 0.1.
  return std::strtod(text, nullptr);
}

}  // namespace

// Each voice print becomes an object with its line, length and vector, and the answer maps lines
// to speaker numbers. Prints without a line id are still sent, with a null "lineID", so they can
// take part in the grouping.
SpeakerGrouping MeetingSpeakers(const std::vector<SpeakerEmbedding>& embeddings) {
  const QString entry = QStringLiteral("pelko_meeting_speakers");
  Request listed = Request::array();
  for (const SpeakerEmbedding& embedding : embeddings) {
    Request vector = Request::array();
    for (const float value : embedding.Vector) vector.push_back(Component(value));
    listed.push_back(Request{{"lineID", embedding.LineId ? Node(*embedding.LineId) : Json()},
                             {"seconds", embedding.Seconds},
                             {"vector", std::move(vector)}});
  }
  const std::string request = Written(Request{{"embeddings", std::move(listed)}});
  const Json answer = Answer(pelko_meeting_speakers(request), entry, request);
  SpeakerGrouping grouping;
  const auto labels = answer.find("labels");
  // Labels that are absent or not an object leave the map empty without an exception. The speaker
  // count below is required in either case.
  if (labels != answer.end() && labels->is_object()) {
    for (const auto& [line, speaker] : labels->items()) {
      // Null has to be skipped before the required read, which expects a number. From {"a": 1,
      // "b": null} only "a" reaches the map, so a caller must allow for lines without a speaker.
      if (speaker.is_null()) continue;
      grouping.Labels[QString::fromStdString(line)] = Required<std::int32_t>(*labels, line.c_str(), entry, request);
    }
  }
  grouping.SpeakerCount = Required<std::int32_t>(answer, "speakerCount", entry, request);
  return grouping;
}

QStringList MeetingSpeakerStems(const QStringList& names) {
  const QString entry = QStringLiteral("pelko_meeting_speaker_stems");
  const std::string request = Written(Request{{"names", Nodes(names)}});
  const Json answer = Answer(pelko_meeting_speaker_stems(request), entry, request);
  const auto stems = answer.find("stems");
  // Texts receives a pointer into `answer`, or null when the key is absent. The answer is
  // therefore kept in a named local that outlives the call.
  return Texts(stems == answer.end() ? nullptr : &*stems, entry);
}

std::vector<SpeechSegment> SpeechSegments(const QString& text) {
  const QString entry = QStringLiteral("pelko_speech_segments");
  const std::string request = Written(Request{{"text", Node(text)}});
  const Json answer = Answer(pelko_speech_segments(request), entry, request);
  std::vector<SpeechSegment> segments;
  const auto found = answer.find("segments");
  // Absent or null segments mean an empty result, whereas any other value that is not an array is
  // refused below.
  if (found == answer.end() || found->is_null()) return segments;
  // The exception is built only when one of the two checks fails, and both then report the same
  // field.
  const auto wrongKind = [&] {
    return CoreRefusedException::MissingField(entry, QStringLiteral("segments"), QString::fromStdString(request));
  };
  if (!found->is_array()) throw wrongKind();
  for (const Json& segment : *found) {
    // One element of the wrong kind refuses the whole answer, so a caller does not get a partly
    // read list. A missing text or language inside an object only becomes an empty string.
    if (!segment.is_object()) throw wrongKind();
    segments.push_back({Optional<QString>(segment, "text", QStringLiteral(""), entry, request),
                        Optional<QString>(segment, "language", QStringLiteral(""), entry, request)});
  }
  return segments;
}

char* pelko_speaker_model_manifest() {
  static EntryCell cell("pelko_speaker_model_manifest");
  return cell.Call();
}

PinnedModelManifest SpeakerModelManifest() {
  const QString entry = QStringLiteral("pelko_speaker_model_manifest");
  const Json answer = Answer(pelko_speaker_model_manifest(), entry, {});
  // Its refusals report the manifest text, as there is no request.
  const QString text = QString::fromStdString(answer.dump());
  // Parsing comes first: a manifest that cannot be read is reported as "manifest", and one that
  // reads but has unexpected contents is reported under the file name below.
  const auto manifest = PinnedModelManifest::Parse(text);
  if (!manifest) throw CoreRefusedException::MissingField(entry, QStringLiteral("manifest"), text);
  const QString file = QStringLiteral("speaker-embedding.onnx");
  // The size test must stand before front(), which is undefined on an empty list; the
  // short-circuit keeps it from being reached.
  if (manifest->Id != QStringLiteral("speaker") || manifest->Files.size() != 1 || manifest->Files.front().Path != file ||
      !IsHttps(manifest->OriginalUrl) || !IsHttps(manifest->ConvertedUrl)) {
    throw CoreRefusedException::MissingField(entry, file, text);
  }
  return *manifest;
}

bool IsHttps(const std::optional<QString>& text) {
  if (!text) return false;
  // Strict mode makes malformed text invalid instead of repairing it. A text without a scheme,
  // such as "host/model", is relative and fails, and "http" fails on the scheme comparison.
  const QUrl address(*text, QUrl::StrictMode);
  return address.isValid() && !address.isRelative() && address.scheme().toLower() == QStringLiteral("https");
}

PELKO_REQUEST_STUB(pelko_source_picker_rows)

QString SourceId(const AudioSource* source) {
  if (!source) return QString();
  if (const auto* application = source->AsApplication()) return application->ExecutablePath;
  // A source that is not an application is taken to be an input device, and the pointer is used
  // without a test. A third kind of source would need its own branch before this line.
  return source->AsInputDevice()->Id;
}

namespace {

Request SourceIds(const std::vector<AudioSource>& sources) {
  Request ids = Request::array();
  for (const AudioSource& source : sources) ids.push_back(Request{{"id", Node(SourceId(&source))}});
  return ids;
}

// Nothing selected is JSON null. Otherwise the kind is decided in order: application first, then
// the one fixed id that stands for the system output, and a microphone for all other input
// devices.
Request SelectedSource(const AudioSource* selected) {
  if (!selected) return Request();
  const QString id = SourceId(selected);
  const char* kind = selected->AsApplication()                        ? "application"
                     : id == QStringLiteral("pelko:system-output") ? "output"
                                                                     : "microphone";
  return Request{{"kind", kind}, {"id", Node(id)}};
}

}  // namespace

Json SourcePickerRows(bool meeting, const AudioSource* selected, const AudioSource* application,
                      const std::optional<QString>& microphone, const std::vector<AudioSource>& applications,
                      const std::vector<AudioSource>& microphones) {
  const QString entry = QStringLiteral("pelko_source_picker_rows");
  // An `application` argument that is really an input device yields null here and is sent just
  // like no application.
  const auto* selectedApplication = application ? application->AsApplication() : nullptr;
  Request body;
  body["mode"] = meeting ? "meeting" : "subtitles";
  body["selected"] = SelectedSource(selected);
  body["application"] = selectedApplication ? Node(selectedApplication->ExecutablePath) : Json();
  body["microphone"] = microphone ? Node(*microphone) : Json();
  body["applications"] = SourceIds(applications);
  body["microphones"] = SourceIds(microphones);
  const std::string request = Written(body);
  return Answer(pelko_source_picker_rows(request), entry, request);
}

PELKO_REQUEST_STUB(pelko_dictation_microphone)
PELKO_REQUEST_STUB(pelko_voice_punctuation_apply)

MicrophoneChoiceRecord DictationMicrophone(const std::optional<QString>& preferred, const QStringList& availableIds) {
  const QString entry = QStringLiteral("pelko_dictation_microphone");
  const std::string request =
      Written(Request{{"preferred", preferred ? Node(*preferred) : Json()}, {"availableUIDs", Nodes(availableIds)}});
  const Json answer = Answer(pelko_dictation_microphone(request), entry, request);
  MicrophoneChoiceRecord choice;
  // The resolved id is optional in the record, so callers must test it before use, while the
  // fall-back flag has to be present in the answer.
  choice.ResolvedId = detail::Field<QString>(answer, "resolvedUID", entry, request);
  choice.FellBack = Required<bool>(answer, "fellBack", entry, request);
  return choice;
}

QString VoicePunctuationApply(const QString& text, const std::optional<Json>& commands) {
  const QString entry = QStringLiteral("pelko_voice_punctuation_apply");
  Request body = {{"text", Node(text)}};
  // With no commands the key is left out entirely. An optional that holds a JSON null is a
  // different case: the key is then sent with null.
  if (commands) body["commands"] = *commands;
  const std::string request = Written(body);
  return Required<QString>(Answer(pelko_voice_punctuation_apply(request), entry, request), "text", entry, request);
}

}  // namespace CoreBridge
