/*
 * Holds a subtitle transcript whose changes are worked out by the core. Paragraphs live in their
 * own list, apart from the rest of the model, so Apply can send only the newest ones and splice
 * the answer back. The serialised model is kept beside them for Checkpoint, and Restore brings
 * such a snapshot back while retaining the current settings and version.
 */
#include "Subtitles/SubtitleTranscript.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"

namespace {

using Json = CoreBridge::Json;

// Malformed text gives a discarded value instead of an exception; WithoutParagraphs turns that
// into an empty object.
Json Parse(const QString& text) { return Json::parse(text.toStdString(), nullptr, false); }

// The model's settings and state; its paragraphs are kept apart.
Json WithoutParagraphs(Json model) {
  if (!model.is_object()) return Json::object();
  model.erase("paragraphs");
  return model;
}

QString Text(const Json& value) { return QString::fromStdString(value.dump()); }

// A missing, non-numeric or negative value counts as 0, and a fraction is cut: 3.7 gives 3.
std::size_t Count(const Json& model, const char* key) {
  const auto found = model.find(key);
  if (found == model.end() || !found->is_number()) return 0;
  if (found->is_number_float()) return static_cast<std::size_t>(std::max(0.0, found->get<double>()));
  if (found->is_number_integer() && found->get<std::int64_t>() < 0) return 0;
  return found->get<std::size_t>();
}

}  // namespace

bool SubtitleTranscript::Snapshot::operator==(const Snapshot& other) const {
  return Paragraphs == other.Paragraphs && Model == other.Model;
}

QString SubtitleTranscript::Snapshot::ToString() const {
  Json list = Json::array();
  if (Paragraphs) list = Json(*Paragraphs);
  return QStringLiteral("Snapshot { Paragraphs = ") + Text(list) + QStringLiteral(", Model = ") + Model +
         QStringLiteral(" }");
}

SubtitleTranscript::SubtitleTranscript(bool autoCleanup, const QString& translationTarget, const QString& languageMode)
    : tailLength_(static_cast<std::size_t>(std::max(0, CoreBridge::SubtitleTailLength()))),
      text_(CoreBridge::SubtitlesNew(languageMode, autoCleanup, translationTarget,
                                     std::numeric_limits<std::int32_t>::max())) {
  model_ = WithoutParagraphs(Parse(text_));
}

std::optional<std::int64_t> SubtitleTranscript::Apply(const Json& action) {
  Json model = model_;
  // With 100 paragraphs and a tail of 20, omitted is 80 and paragraphs 80 to 99 are sent.
  const std::size_t omitted = paragraphs_.size() > tailLength_ ? paragraphs_.size() - tailLength_ : 0;
  model["paragraphs"] = Json::array();
  model["paragraphs"].get_ref<Json::array_t&>().assign(paragraphs_.begin() + static_cast<std::ptrdiff_t>(omitted),
                                                       paragraphs_.end());
  model["omittedParagraphs"] = omitted;

  // Members change only after this call, so an exception from it leaves the transcript as it was.
  CoreBridge::ParsedSubtitleStep step = CoreBridge::SubtitlesApplyParsed(std::move(model), action);
  // Must be serialised before the paragraphs are moved out of the answer below.
  QString text = Text(step.Model);
  Json& next = step.Model;
  const std::size_t kept = Count(next, "omittedParagraphs");
  // If 80 were omitted and the core answers 75, the five oldest paragraphs are to go.
  const std::size_t dropped = omitted > kept ? omitted - kept : 0;

  // The older paragraphs stay where they are; only the tail the core answered for is replaced.
  paragraphs_.erase(paragraphs_.begin() + static_cast<std::ptrdiff_t>(omitted), paragraphs_.end());
  // Comes after the tail is erased, because omitted is an index into the list before its front is
  // cut.
  paragraphs_.erase(paragraphs_.begin(), paragraphs_.begin() + static_cast<std::ptrdiff_t>(dropped));
  const auto answered = next.is_object() ? next.find("paragraphs") : next.end();
  if (answered != next.end() && answered->is_array()) {
    paragraphs_.insert(paragraphs_.end(), std::make_move_iterator(answered->begin()),
                       std::make_move_iterator(answered->end()));
  }
  model_ = WithoutParagraphs(std::move(next));
  text_ = std::move(text);
  return step.Version;
}

CoreBridge::Json SubtitleTranscript::Lines() const {
  Json lines = Json::array();
  for (const Json& paragraph : paragraphs_) {
    const auto line = paragraph.is_object() ? paragraph.find("line") : paragraph.end();
    // A paragraph without a line yields null, which keeps indexes equal to paragraph positions.
    lines.push_back(line != paragraph.end() ? *line : Json());
  }
  return lines;
}

std::int64_t SubtitleTranscript::Version() const {
  const auto version = model_.find("version");
  if (version == model_.end() || !version->is_number_integer()) return 0;
  return version->get<std::int64_t>();
}

SubtitleTranscript::Snapshot SubtitleTranscript::Checkpoint() const {
  // Copies the full list, as the serialised model holds only the tail that the core last returned.
  return {std::make_shared<const ParagraphList>(paragraphs_), text_};
}

void SubtitleTranscript::Restore(const Snapshot& snapshot) {
  Json restored = Parse(snapshot.Model);
  if (!restored.is_object()) restored = Json::object();
  // These keep their live values. Were the version to fall from 9 back to 5, new changes could
  // reuse numbers that SubtitlePhraseCheckpoint has marked as withdrawn.
  for (const char* key : {"languageMode", "autoCleanup", "translationTarget", "version"}) {
    const auto value = model_.find(key);
    restored[key] = value != model_.end() ? *value : Json();
  }
  text_ = Text(restored);
  model_ = WithoutParagraphs(std::move(restored));
  paragraphs_ = snapshot.Paragraphs ? *snapshot.Paragraphs : ParagraphList();
}
