/*
 * Lists the words the host must look up before a layout decision can be made. The file-name rule
 * is tried first, then the symbols rule, then the general word rules, and the first that applies
 * gives the whole answer. In the general case the checks for conversion options and for the
 * surrounding context go into one collector, which drops duplicates and keeps the order of
 * arrival. Each check is then marked if the host should return a correction as well.
 */
#include "layout_fix/word/ask.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/word/file_name.h"
#include "layout_fix/word/symbols.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

// Counted in characters, not bytes.
constexpr std::size_t shortest_check = 3;

std::size_t asked_length(std::string_view text) { return text::to_code_points(text).size(); }

// "close" asks for a correction and is left out when not wanted, never sent as false.
json::Value check_object(const TaggedWord& check, bool close) {
  json::Value object{{"language", language_code(check.first)}, {"word", check.second}};
  if (close) object["close"] = true;
  return object;
}

// A null `skip` means the checks count; a reason in `skip` comes with an empty list.
json::Value answer(json::Value checks, json::Value skip) { return {{"check", std::move(checks)}, {"skip", std::move(skip)}}; }

// Language and word together form the identity, so the same spelling in two languages makes two
// checks.
class CheckCollector {
 public:
  // Takes the word as it is, with no length test and no lowering; callers that need either must do
  // it first.
  void add(std::uint8_t language, std::string word) {
    TaggedWord check{language, std::move(word)};
    if (std::find(checks_.begin(), checks_.end(), check) == checks_.end()) checks_.push_back(std::move(check));
  }
  // Words of two characters or fewer are answered by the built-in lists, never by the host.
  void add_once(std::uint8_t language, std::u32string_view chars) {
    if (chars.size() >= shortest_check) add(language, lowercase_word_string(chars));
  }
  const std::vector<TaggedWord>& checks() const { return checks_; }

 private:
  std::vector<TaggedWord> checks_;
};

// Puts the readings of the typed word first, then their conversions, then the earlier words.
void collect_option_checks(const WordRuleState& state, CheckCollector& collector) {
  for (const auto& entry : state.check_list) {
    if (asked_length(entry.second) >= shortest_check) collector.add(entry.first, entry.second);
  }
  std::vector<std::string> layout_ids;
  for (const auto& option : state.options) {
    if (asked_length(option.converted_form) >= shortest_check) collector.add(option.language, option.converted_form);
    // Several options can share a layout; each layout is passed on once, however many options name
    // it.
    if (std::find(layout_ids.begin(), layout_ids.end(), option.layout_id) == layout_ids.end()) {
      layout_ids.push_back(option.layout_id);
    }
  }
  for (auto& [language, word] : collect_check_words(state.history_match, layout_ids, state.active_language)) {
    collector.add(language, std::move(word));
  }
}

// Needs `state.context` to be set. The current word and its neighbours are each asked about twice,
// as typed and as converted, so the two languages can be compared.
void collect_context_checks(const WordRuleState& state, CheckCollector& collector) {
  const WordContext& context = *state.context;
  collector.add_once(context.active_language, context.typed);
  collector.add_once(context.language, context.converted);
  for (const auto& record : state.history_match) {
    // An earlier word with no reading in the target layout adds no checks.
    if (const auto word = option_word_lookup(record, context.layout_id)) {
      collector.add_once(context.active_language, word->core);
      collector.add_once(context.language, word->converted);
    }
  }
}

// The host also fetches its first correction for a short reading of the typed word, and for a
// long one when the word may be a slip between the Cyrillic layouts.
bool wants_correction(const WordRuleState& state, const TaggedWord& check) {
  if (state.options.empty() || check.first != state.active_language) return false;
  // A check in the active language may come from an earlier word; only readings of the typed word
  // itself qualify.
  if (std::find(state.check_list.begin(), state.check_list.end(), check) == state.check_list.end()) return false;
  const std::size_t length = asked_length(check.second);
  if (length < shortest_check) return false;
  // Three or four characters always qualify. A seven-letter word typed in `ru` qualifies with an
  // option in `uk`, but not if `en` is the only one offered.
  if (length <= 4) return true;
  return state.active_language != en && std::any_of(state.options.begin(), state.options.end(), [&](const WordOption& o) {
           return o.language != en && o.language != state.active_language;
         });
}

}  // namespace

json::Value word_candidates(const json::Value& value) {
  const WordRequest request = read_word_request(value);
  if (const auto name = file_name_rule(request)) {
    json::Value checks = json::Value::array();
    for (const auto& check : name->checks) checks.push_back(check_object(check, false));
    return answer(std::move(checks), nullptr);
  }
  if (const auto symbols = symbols_rule(request)) {
    json::Value checks = json::Value::array();
    // A shorter core gives an empty list, and the symbols rule still settles the answer.
    if (symbols->core.size() >= shortest_check) {
      checks.push_back(check_object({symbols->language, lowercase_word_string(symbols->core)}, false));
    }
    return answer(std::move(checks), nullptr);
  }
  const WordRuleState state = word_rules(request);
  // Returned before anything is collected, so a skipped word costs the host no lookups.
  if (state.skip_reason) return answer(json::Value::array(), *state.skip_reason);

  CheckCollector collector;
  // The two sources are independent: a word may have both, and with neither the answer is an empty
  // list and no skip reason.
  if (!state.options.empty()) collect_option_checks(state, collector);
  if (state.context) collect_context_checks(state, collector);
  json::Value checks = json::Value::array();
  for (const auto& check : collector.checks()) checks.push_back(check_object(check, wants_correction(state, check)));
  return answer(std::move(checks), nullptr);
}

}  // namespace pelko::layout_fix
