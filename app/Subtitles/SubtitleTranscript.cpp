#include "Subtitles/SubtitleTranscript.h"

#include <algorithm>
#include <limits>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"

namespace {

using Json = CoreBridge::Json;

Json Parse(const QString& text) { return Json::parse(text.toStdString(), nullptr, false); }

QString Text(const Json& value) { return QString::fromStdString(value.dump()); }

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
      model_(CoreBridge::SubtitlesNew(languageMode, autoCleanup, translationTarget,
                                      std::numeric_limits<std::int32_t>::max())) {}

std::optional<std::int64_t> SubtitleTranscript::Apply(const Json& action) {
  Json model = Parse(model_);
  if (!model.is_object()) model = Json::object();
  const std::size_t omitted = paragraphs_.size() > tailLength_ ? paragraphs_.size() - tailLength_ : 0;
  model["paragraphs"] = Json(ParagraphList(paragraphs_.begin() + static_cast<std::ptrdiff_t>(omitted), paragraphs_.end()));
  model["omittedParagraphs"] = omitted;

  const CoreBridge::SubtitleStep step = CoreBridge::SubtitlesApply(Text(model), action);
  const Json next = Parse(step.Model);
  const std::size_t kept = Count(next, "omittedParagraphs");
  const std::size_t dropped = omitted > kept ? omitted - kept : 0;

  ParagraphList paragraphs(paragraphs_.begin() + static_cast<std::ptrdiff_t>(dropped),
                        paragraphs_.begin() + static_cast<std::ptrdiff_t>(omitted));
  const auto answered = next.find("paragraphs");
  if (answered != next.end() && answered->is_array()) {
    paragraphs.insert(paragraphs.end(), answered->begin(), answered->end());
  }
  paragraphs_ = std::move(paragraphs);
  model_ = step.Model;
  return step.Version;
}

CoreBridge::Json SubtitleTranscript::Lines() const {
  Json lines = Json::array();
  for (const Json& paragraph : paragraphs_) {
    const auto line = paragraph.is_object() ? paragraph.find("line") : paragraph.end();
    lines.push_back(line != paragraph.end() ? *line : Json());
  }
  return lines;
}

std::int64_t SubtitleTranscript::Version() const {
  const Json model = Parse(model_);
  const auto version = model.is_object() ? model.find("version") : model.end();
  if (version == model.end() || !version->is_number_integer()) return 0;
  return version->get<std::int64_t>();
}

SubtitleTranscript::Snapshot SubtitleTranscript::Checkpoint() const {
  return {std::make_shared<const ParagraphList>(paragraphs_), model_};
}

void SubtitleTranscript::Restore(const Snapshot& snapshot) {
  const Json current = Parse(model_);
  Json restored = Parse(snapshot.Model);
  if (!restored.is_object()) restored = Json::object();
  for (const char* key : {"languageMode", "autoCleanup", "translationTarget", "version"}) {
    const auto value = current.is_object() ? current.find(key) : current.end();
    restored[key] = value != current.end() ? *value : Json();
  }
  model_ = Text(restored);
  paragraphs_ = snapshot.Paragraphs ? *snapshot.Paragraphs : ParagraphList();
}
