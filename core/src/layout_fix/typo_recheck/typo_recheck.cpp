#include "layout_fix/typo_recheck/typo_recheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "json/keys.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/key_classes.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/record.h"
#include "layout_fix/typo/answer.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo/segment_text.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

constexpr std::size_t most_words_after = 3;

struct RecheckRequest {
  std::string active;
  std::vector<DecodedLayout> layouts;
  LookBack look_back;
  std::string word;
  std::string typed;
  std::vector<std::string> alternatives;
  std::string boundary;
  bool space_after = false;
  std::vector<SegmentWord> after;
  std::vector<SegmentWord> history;
  std::optional<std::string> judge;
};

RecheckRequest read_recheck_request(const json::Value& value) {
  const json::Value record = record_object(value,
                                           {"active", "layouts", "lookBack", "word", "typed", "alternatives",
                                            "boundary", "spaceAfter", "after", "history", "judge"},
                                           9);
  const json::Keys keys(record);
  RecheckRequest request;
  request.active = keys.required<json::Text>("active");
  const json::Value* layouts = keys.find("layouts");
  if (layouts == nullptr || !layouts->is_array()) throw json::Refused{};
  request.layouts = layouts_from_json(*layouts, {}, LayoutLanguages::all);
  request.look_back = look_back_from_json(keys.find("lookBack"));
  request.word = keys.required<json::Text>("word");
  request.typed = keys.required<json::Text>("typed");
  request.alternatives = keys.required<json::TextList>("alternatives");
  request.boundary = keys.required<json::Text>("boundary");
  request.space_after = keys.optional_null_refused<json::Truth>("spaceAfter", false);
  const json::Value* after = keys.find("after");
  if (after == nullptr) throw json::Refused{};
  request.after = read_record_list(after, read_segment_word);
  request.history = read_record_list(keys.find("history"), read_segment_word);
  request.judge = keys.optional<json::Text>("judge");
  return request;
}

// Not empty, every character a letter or word sign of the language, lower case or capitalised.
bool plain_word(std::u32string_view chars, std::uint8_t language) {
  return !chars.empty() &&
         std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return is_language_letter(c, language); }) &&
         case_class(chars) != mixed_case;
}

}  // namespace

json::Value recheck_typo_fixes(const json::Value& value) {
  const RecheckRequest request = read_recheck_request(value);
  const DecodedLayout* layout = layout_with_id(request.layouts, request.active);
  if (layout == nullptr || request.after.empty()) throw json::Refused{};

  const std::u32string word = text::to_code_points(request.word);
  const auto first_letter = std::find_if(word.begin(), word.end(), is_letter);
  const auto last_letter = std::find_if(word.rbegin(), word.rend(), is_letter);
  const std::size_t start = first_letter == word.end() ? 0 : static_cast<std::size_t>(first_letter - word.begin());
  const std::size_t end = first_letter == word.end() ? 0 : static_cast<std::size_t>(word.rend() - last_letter);
  const std::u32string_view chars = word;
  const std::string prefix = text::to_utf8(chars.substr(0, start));
  const std::string core = text::to_utf8(chars.substr(start, end - start));
  const std::string suffix = text::to_utf8(chars.substr(end));
  if (!plain_word(chars.substr(start, end - start), layout->language)) throw json::Refused{};
  for (const auto& alternative : request.alternatives) {
    if (!plain_word(text::to_code_points(alternative), layout->language)) throw json::Refused{};
  }

  const auto boundary = boundary_text(request.boundary, request.space_after, *layout);
  if (!boundary) throw json::Refused{};
  bool sentence_seen = boundary->ends_sentence;
  bool break_seen = boundary->line_break;
  std::string after_text;
  const std::size_t n = request.after.size();
  for (std::size_t i = 0; i < n; ++i) {
    const SegmentOutcome outcome = segment_text(request.after[i], *layout);
    if (std::holds_alternative<SegmentFailed>(outcome)) throw json::Refused{};
    const auto* segment = std::get_if<SegmentText>(&outcome);
    if (segment == nullptr) return typo_keep_answer(false, {});
    after_text += segment->word + segment->boundary.text;
    if (i + 1 < n) {
      sentence_seen = sentence_seen || segment->boundary.ends_sentence;
      break_seen = break_seen || segment->boundary.line_break;
    }
  }

  const LookBack& look_back = request.look_back;
  const bool unbounded = look_back.stop_at_sentence_end;
  if (request.alternatives.empty() || n > std::min(look_back.limit, most_words_after) ||
      (unbounded && sentence_seen) || break_seen) {
    return typo_keep_answer(false, {});
  }
  const std::string after_context = suffix + boundary->text + after_text;
  if (!request.judge) {
    std::vector<std::string> options{core};
    options.insert(options.end(), request.alternatives.begin(), request.alternatives.end());
    return {{"action", "askJudge"},
            {"before", before_context_text(request.history, look_back.limit, *layout) + prefix},
            {"word", core},
            {"after", after_context},
            {"options", options}};
  }
  const auto chosen = std::find(request.alternatives.begin(), request.alternatives.end(), *request.judge);
  if (chosen == request.alternatives.end() || *chosen == core) return typo_keep_answer(false, {});
  const std::string replacement = prefix + *chosen + after_context;
  return {{"action", "replace"},
          {"deleteCount", text::utf16_length(request.word + boundary->text + after_text)},
          {"text", replacement},
          {"historyUsed", n},
          {"undo", {{"deleteCount", text::utf16_length(replacement)}, {"text", request.typed + boundary->text + after_text}}}};
}

}  // namespace pelko::layout_fix
