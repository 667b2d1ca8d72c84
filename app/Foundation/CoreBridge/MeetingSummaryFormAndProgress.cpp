/*
 * Asks the core for the form of a summary, its section titles, prose guidance, rendered text and
 * progress, and turns the answers into plain records. Each wrapper sends one request through a
 * pelko_ function, whose static cell lives as long as the program, and then reads the fields it
 * needs. Fields read with Required have no substitute value, while those read with Optional fall
 * back to the default written beside them. Two helpers serve pairs of wrappers that read different
 * fields of the same entry's answer. No answer is stored here, so asking again means another call.
 */
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"

#include <chrono>
#include <stdexcept>

namespace CoreBridge {
namespace {

// Fills the caller's request as well as returning the answer, because the callers pass that same
// text to the field readers for error reports. It must therefore run before any field is read.
Json FormatAnswer(const QString& preset, std::string& request) {
  request = Written(Request{{"preset", Node(preset)}});
  return Answer(pelko_summary_format(request), QStringLiteral("pelko_summary_format"), request);
}

// Shared by SummaryTypesConstants and MinorImportance. The entry takes no request, so an empty one
// stands in where an error would quote it.
Json TypesAnswer() {
  return Answer(pelko_summary_types_constants(), QStringLiteral("pelko_summary_types_constants"), {});
}

// A member of an answer object; none when absent.
std::int64_t UnixSecondsNow() {
  // The system clock counts from the Unix epoch, and the cast drops the fraction: 12.9 seconds
  // becomes 12.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

char* pelko_summary_format(const std::string& request) {
  // Each entry function has its own static cell, built on the first call, with thread-safe
  // initialisation guaranteed by C++, and reused afterwards. The text given to the cell names the
  // entry to call, so a copied function needs its own name here.
  static EntryCell cell("pelko_summary_format");
  return cell.Call(request);
}

char* pelko_summary_section_titles(const std::string& request) {
  static EntryCell cell("pelko_summary_section_titles");
  return cell.Call(request);
}

char* pelko_summary_prose_guidance(const std::string& request) {
  static EntryCell cell("pelko_summary_prose_guidance");
  return cell.Call(request);
}

char* pelko_summary_prose_grounding(const std::string& request) {
  static EntryCell cell("pelko_summary_prose_grounding");
  return cell.Call(request);
}

char* pelko_meeting_summary_render(const std::string& request) {
  static EntryCell cell("pelko_meeting_summary_render");
  return cell.Call(request);
}

char* pelko_summary_progress_stages(const std::string& request) {
  static EntryCell cell("pelko_summary_progress_stages");
  return cell.Call(request);
}

char* pelko_summary_job_clamp(const std::string& request) {
  static EntryCell cell("pelko_summary_job_clamp");
  return cell.Call(request);
}

char* pelko_summary_types_constants() {
  // The one entry in this group without a request, hence the Call without an argument.
  static EntryCell cell("pelko_summary_types_constants");
  return cell.Call();
}

// Reads only the sections and the "onlyMine" flag from the answer that SummaryFormDetails reads in
// full. A change to the meaning of either field affects both wrappers.
SummaryFormRecord SummaryFormat(const QString& preset) {
  const QString entry = QStringLiteral("pelko_summary_format");
  std::string request;
  const Json answer = FormatAnswer(preset, request);
  return {Texts(Member(answer, "sections"), entry), Optional<bool>(answer, "onlyMine", false, entry, request)};
}

SummaryFormDetailsRecord SummaryFormDetails(const QString& preset) {
  const QString entry = QStringLiteral("pelko_summary_format");
  std::string request;
  const Json answer = FormatAnswer(preset, request);
  // Absent fields give a form shown as bullets, made in one pass and not limited to the user's own
  // items. The prose shape has no default and stays empty as an optional, so a caller can tell
  // that the core named none.
  return {Texts(Member(answer, "sections"), entry),
          Optional<QString>(answer, "presentation", QStringLiteral("bullets"), entry, request),
          detail::Field<QString>(answer, "proseShape", entry, request),
          Optional<std::int32_t>(answer, "passes", 1, entry, request),
          Optional<bool>(answer, "onlyMine", false, entry, request)};
}

QMap<QString, QString> SummarySectionTitles(const QString& language) {
  const QString entry = QStringLiteral("pelko_summary_section_titles");
  const std::string request = Written(Request{{"language", Node(language)}});
  // The loop runs over items(), which refers to the answer without owning it, so the answer must
  // stay in a named variable.
  const Json answer = Answer(pelko_summary_section_titles(request), entry, request);
  QMap<QString, QString> titles;
  for (const auto& [key, value] : answer.items()) {
    // A null title is skipped, any other value that is not text refuses the whole answer, and an
    // empty title is left out. For example, {"a": "Decisions", "b": null, "c": ""} gives a map
    // with "a" alone, so a caller must expect missing keys.
    if (value.is_null()) continue;
    if (!value.is_string()) throw CoreRefusedException(entry, QString::fromStdString(request));
    if (!value.get_ref<const std::string&>().empty()) {
      titles.insert(QString::fromStdString(key), QString::fromStdString(value.get_ref<const std::string&>()));
    }
  }
  return titles;
}

QString SummaryProseGuidance(const QString& detail, const QString& language, const QString& shape) {
  const QString entry = QStringLiteral("pelko_summary_prose_guidance");
  const std::string request = Written(Request{{"detail", Node(detail)}, {"language", Node(language)}, {"shape", Node(shape)}});
  const Json answer = Answer(pelko_summary_prose_guidance(request), entry, request);
  return Required<QString>(answer, "promptGuidance", entry, request);
}

ProseGroundingRecord SummaryProseGrounding(const QString& text, const QStringList& citedFactTexts, const QString& language) {
  const QString entry = QStringLiteral("pelko_summary_prose_grounding");
  const std::string request =
      Written(Request{{"text", Node(text)}, {"citedFactTexts", Nodes(citedFactTexts)}, {"language", Node(language)}});
  const Json answer = Answer(pelko_summary_prose_grounding(request), entry, request);
  // When the answer does not say whether the language matches, it counts as matching.
  return {Texts(Member(answer, "invented"), entry),
          Optional<bool>(answer, "languageMatches", true, entry, request)};
}

RenderedSummaryRecord MeetingSummaryRender(const QString& meetingId, const Json& facts, const QString& preset,
                                           const QString& language, const QMap<std::int32_t, QString>& speakerNames,
                                           const std::optional<Json>& composed, bool proseFallback) {
  // Null facts are rejected before any request is built. An empty array passes.
  if (facts.is_null()) throw std::invalid_argument("facts");
  const QString entry = QStringLiteral("pelko_meeting_summary_render");
  // Starting from an explicit object makes an empty speaker map go out as {} and not as null.
  Request names = Request::object();
  for (auto name = speakerNames.begin(); name != speakerNames.end(); ++name) {
    // JSON object keys must be text, so speaker 3 is sent under "3". Nothing is filtered here:
    // blank names and negative numbers go out too, unlike in SummaryPrompt, which trims and drops
    // them.
    names[std::to_string(name.key())] = Node(name.value());
  }
  Request sent{{"meetingID", Node(meetingId)},
               {"factLayer", Request{{"facts", facts}, {"version", 1}}},
               {"preset", Node(preset)},
               {"language", Node(language)},
               {"speakerNames", std::move(names)},
               {"proseFallback", proseFallback},
               {"renderedAt", UnixSecondsNow()}};
  // The key is added only when the caller gave a value, so the core sees no "composed" member
  // otherwise. An optional that holds JSON null still sends the member, as null.
  if (composed) sent["composed"] = *composed;
  const std::string request = Written(sent);
  const Json answer = Answer(pelko_meeting_summary_render(request), entry, request);
  QStringList usedFactIds = Texts(Member(answer, "usedFactIDs"), entry);
  return {Required<QString>(answer, "markdown", entry, request), Required<QString>(answer, "plainText", entry, request),
          Required<QString>(answer, "preset", entry, request), Required<QString>(answer, "language", entry, request),
          std::move(usedFactIds)};
}

SummaryStagesRecord SummaryStages(std::int32_t passes, bool classifies, bool ranks, bool enriches, bool reusesFacts,
                                  const QString& step, std::int32_t processed, std::int32_t total, double chunkProgress) {
  const QString entry = QStringLiteral("pelko_summary_progress_stages");
  const std::string request = Written(Request{{"passes", passes},
                                      {"classifies", classifies},
                                      {"ranks", ranks},
                                      {"enriches", enriches},
                                      {"reusesFacts", reusesFacts},
                                      {"step", Node(step)},
                                      {"processed", processed},
                                      {"total", total},
                                      {"chunkProgress", chunkProgress}});
  const Json answer = Answer(pelko_summary_progress_stages(request), entry, request);
  SummaryStagesRecord stages;
  for (const Json& row : RequiredArray(answer, "rows", entry, request)) {
    // Testing for an object first lets a row of the wrong kind end in the same missing-field error
    // as a row without its texts. A bad row is never dropped: it fails the whole call, so a
    // returned list has one entry for each row of the answer.
    const auto stage = row.is_object() ? detail::Field<QString>(row, "stage", entry, request) : std::nullopt;
    const auto state = row.is_object() ? detail::Field<QString>(row, "state", entry, request) : std::nullopt;
    if (!stage || !state) {
      throw CoreRefusedException::MissingField(entry, QStringLiteral("stage/state"), QString::fromStdString(request));
    }
    stages.Rows.append({*stage, *state});
  }
  stages.Overall = Optional<double>(answer, "overall", 0.0, entry, request);
  // Overall progress falls back to 0, but a missing stage fraction stays empty, which keeps "not
  // known" apart from "just started".
  stages.StageFraction = detail::Field<double>(answer, "stageFraction", entry, request);
  return stages;
}

SummaryJobProgress SummaryJobClamp(const QString& phase, std::int32_t chunksProcessed, std::int32_t chunksTotal) {
  const QString entry = QStringLiteral("pelko_summary_job_clamp");
  const std::string request =
      Written(Request{{"phase", Node(phase)}, {"chunksProcessed", chunksProcessed}, {"chunksTotal", chunksTotal}});
  const Json answer = Answer(pelko_summary_job_clamp(request), entry, request);
  // The caller gets the values the core sent back, not its own arguments. An absent field becomes
  // an empty phase or a count of 0, so a total of 0 has to be expected before dividing by it.
  return {Optional<QString>(answer, "phase", QStringLiteral(""), entry, request),
          Optional<std::int32_t>(answer, "chunksProcessed", 0, entry, request),
          Optional<std::int32_t>(answer, "chunksTotal", 0, entry, request)};
}

SummaryTypesRecord SummaryTypesConstants() {
  const QString entry = QStringLiteral("pelko_summary_types_constants");
  const Json answer = TypesAnswer();
  return {Texts(Member(answer, "factKinds"), entry), Texts(Member(answer, "jobPhases"), entry),
          Optional<QString>(answer, "meOwnerSentinel", QStringLiteral(""), entry, {})};
}

std::int32_t MinorImportance() {
  // Required, unlike the constants above: no default importance is made up when the field is
  // absent.
  return Required<std::int32_t>(TypesAnswer(), "minorImportance", QStringLiteral("pelko_summary_types_constants"), {});
}

}  // namespace CoreBridge
