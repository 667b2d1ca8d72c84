/*
 * Assembles the instructions and user message for both extraction forms. The fixed texts hold
 * placeholders that replace_all fills with the language and, for the list form, an example. The
 * user message is then joined from the speaker names, the numbered transcript lines and closing
 * reminders. The answer formats asked for here are the ones the extraction parsers read, and line
 * numbers are positions in the request, so wording, numbering and parsing have to change together.
 */
#include "summary/extraction/prompt.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "summary/presets/presets.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {
namespace {

// The key and field names are looked up literally by parse_object_answer, so renaming one here
// would lose its data there. The blank at the end separates the text from the guidance appended to
// it.
constexpr std::string_view object_instructions =
    "You extract structured facts from one chunk of a meeting transcript. Respond with ONLY a JSON object, no prose, "
    "no code fences. Keys: \"topics\", \"decisions\", \"actions\", \"risks\", \"openQuestions\" \u2014 each an array "
    "of objects with fields \"text\", \"subjectKey\", \"owner\", \"deadline\", \"evidenceLineIDs\" (array of the "
    "bracketed line numbers, as strings), \"excerpt\". For \"excerpt\", copy four to ten consecutive words EXACTLY "
    "as they appear in one of the cited lines \u2014 character for character, keeping the original punctuation and "
    "any transcription oddities. Do not tidy it, do not paraphrase it, do not stitch together parts from different "
    "places. The excerpt is a raw quote and is judged separately from \"text\": however fully you write \"text\", "
    "the excerpt stays a short verbatim copy. Every fact MUST cite at least one id from evidenceLineIDs and MUST NOT "
    "be included without one. Cite AT MOST three lines per fact \u2014 the ones where the point is actually made, "
    "not every line the topic drifts through. A long span spends the answer on numbers and pins the fact to nothing "
    "in particular. First find EVERY distinct point the chunk contains \u2014 each topic raised, each decision, "
    "each task, each risk, each unanswered question \u2014 and keep them separate; do not merge two points into one "
    "and do not drop the small ones. Only then write each one up. Completeness comes first, wording second: a "
    "spoken number, sum, duration or name is a point in its own right and must not be lost. \"owner\" only applies "
    "to \"actions\" and is NEVER a person's name: use \"me\" when the action was said on the me channel, use the "
    "bracketed speaker tag of the line exactly as written (for example \"speaker2\") when a tagged participant took "
    "it on, and omit \"owner\" otherwise. A name spoken in the conversation is not an owner \u2014 it is usually "
    "the person being addressed, not the person taking the task. Write \"text\", \"subjectKey\" and \"deadline\" in "
    "{language}, whatever language the transcript itself is in. ";

// Placed after the transcript, so the owner and language rules are also the last thing the model
// reads.
constexpr std::string_view object_closing =
    "Leave \"owner\" exactly as \"me\" or the speaker tag \u2014 never translate it and never replace it with a "
    "name. Write every \"text\", \"subjectKey\" and \"deadline\" in {language}.";

// read_fact_line reads the bracketed form and says_none the word `none`; keep both in step with
// this text. {example} has to remain inside a line that starts with bracketed numbers, as it
// supplies only the fact part.
constexpr std::string_view list_instructions =
    "You extract facts from one part of a meeting transcript. Answer with ONLY a list, one fact per line, each line "
    "in the form `[line numbers] fact`, for example `[0,1] {example}`. The bracketed numbers are the transcript "
    "lines that state the fact \u2014 at most three, the ones where the point is actually made; every fact MUST cite "
    "at least one line. First find EVERY distinct point the lines contain \u2014 each topic raised, each decision, "
    "each task, each risk, each unanswered question \u2014 and keep them separate; do not merge two points into one "
    "and do not drop the small ones. Completeness comes first, wording second: a spoken number, sum, duration or "
    "name is a point in its own right and must not be lost. Write each fact in {language}, one complete sentence "
    "naming the specifics that were spoken. Answer with nothing else; if the lines contain no facts, answer `none`.";

constexpr std::string_view list_guidance =
    "Write one fact per separate point: if a sentence lists several items, decisions or requirements, give each its "
    "own fact.\n\nKeep the concrete details from the lines in every fact: names of people and teams, technologies, "
    "products, numbers and dates. Do not replace them with general words like \"the system\" or \"the speaker\".";

// Starts with the full stop that ends the list of names, and ends with a blank line because the
// rest of the message is appended directly.
constexpr std::string_view speakers_rule =
    ". Two tags sharing one name are the SAME person, split in two by the voice grouping \u2014 never write them up "
    "as two people talking to each other. Use these names when you write \"text\", but keep \"owner\" as the "
    "tag.\n\n";

constexpr std::string_view context_before_heading =
    "Context before (do NOT extract facts from these lines, they only help you understand):\n";
constexpr std::string_view context_after_heading =
    "Context after (do NOT extract facts from these lines, they only help you understand):\n";

// Builds a new string and goes on searching behind each placeholder, so inserted values are not
// scanned again and a value that contains the placeholder cannot cause a loop. The placeholder
// must not be empty, or the search would never advance.
std::string replace_all(std::string text, std::string_view placeholder, std::string_view value) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(placeholder, from)) != std::string::npos; from = at + placeholder.size()) {
    out.append(text, from, at - from);
    out.append(value);
  }
  out.append(text, from, std::string::npos);
  return out;
}

// A key of digits with one optional leading "+", leading zeros allowed, within 64 bits.
std::optional<std::uint64_t> speaker_key_number(std::string_view key) {
  if (!key.empty() && key.front() == '+') key.remove_prefix(1);
  if (key.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

// The number is the zero-based position in the request, which the parsers use to find the line
// again. Filtering or reordering here would make citations point at the wrong lines.
std::string numbered_lines(const std::vector<TranscriptLine>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += numbered_line(i, line_tag(lines[i].channel, lines[i].speaker), lines[i].text);
  }
  return out;
}

// Context lines carry a tag but no number, so the model has nothing to cite them by.
std::string context_lines(const std::vector<TranscriptLine>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += "[" + line_tag(lines[i].channel, lines[i].speaker) + "] ";
    out += lines[i].text;
  }
  return out;
}

}  // namespace

// Gives an empty string when no usable name is left, so callers can put the result in front of the
// message without a test. The names {"0":"Ann","2":"Bo"} give "Speakers: me is Ann, speaker2 is
// Bo" followed by the rule on shared names.
std::string speakers_block(const json::Value* speaker_names) {
  if (speaker_names == nullptr || !speaker_names->is_object()) return "";
  std::vector<std::tuple<std::uint64_t, std::string>> entries;
  for (const auto& [key, value] : speaker_names->items()) {
    const auto number = speaker_key_number(key);
    // A key that is not a number or a value that is not text is skipped, and the other names still
    // count.
    if (!number || !value.is_string()) continue;
    const auto name = text::trim(value.get_ref<const std::string&>(), text::is_white_space);
    if (!name.empty()) entries.emplace_back(*number, std::string(name));
  }
  if (entries.empty()) return "";
  // Sorting by number puts speaker 2 before speaker 10, which the text keys would not, and keeps
  // the prompt the same for the same names.
  std::sort(entries.begin(), entries.end());
  std::string block = "Speakers: ";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [number, name] = entries[i];
    if (i > 0) block += ", ";
    block += number == 0 ? "me" : "speaker" + std::to_string(number);
    block += " is " + name;
  }
  block.append(speakers_rule);
  return block;
}

ModelPrompt list_extraction_prompt(const ExtractionRequest& request, const std::vector<TranscriptLine>& before,
                                   const std::vector<TranscriptLine>& after) {
  const auto language = prompt_language_name(request.output_language);
  std::string instructions = replace_all(std::string(list_instructions), "{language}", language);
  // Filled after {language}, so the example goes in as it is, even if it contained that
  // placeholder.
  instructions = replace_all(std::move(instructions), "{example}",
                             summary_detail_example(request.detail, request.output_language));

  std::string message = request.speakers_block;
  // A heading appears only with lines under it; without context the message goes straight to the
  // transcript lines.
  if (!before.empty()) {
    message.append(context_before_heading);
    message += context_lines(before) + "\n\n";
  }
  // Numbering starts at 0 here whatever context precedes it, matching the "lines" array that the
  // parse request carries.
  message += "Transcript lines (extract facts ONLY from these):\n" + numbered_lines(request.lines);
  if (!after.empty()) {
    message += "\n\n";
    message.append(context_after_heading);
    message += context_lines(after);
  }
  message += "\n\n";
  // The guidance and the language follow the transcript, so they still stand close to the answer
  // after a long chunk.
  message.append(list_guidance);
  message += "\n\nWrite every fact in ";
  message.append(language);
  message += '.';
  return {std::move(instructions), std::move(message)};
}

ModelPrompt object_extraction_prompt(const ExtractionRequest& request, const std::string& preset) {
  const auto language = prompt_language_name(request.output_language);
  // The guidance is joined on after the replacement, so its own text is left untouched.
  std::string instructions = replace_all(std::string(object_instructions), "{language}", language) +
                             prompt_guidance(request.detail, request.output_language);
  // The speakers block brings its own blank line when it is not empty, so "Preset: " starts a line
  // in both cases.
  std::string message = request.speakers_block + "Preset: " + preset + "\nTranscript lines:\n" +
                        numbered_lines(request.lines) + "\n\n" +
                        replace_all(std::string(object_closing), "{language}", language);
  return {std::move(instructions), std::move(message)};
}

}  // namespace pelko::summary
