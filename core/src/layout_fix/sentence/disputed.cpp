/*
 * Settles words whose switch to the other Cyrillic layout competes with a technical English
 * reading of the same keys. DisputedReview goes from the last word to the first and lets a
 * neighbour's language vote on each such word, then goes forward over the words that consulted a
 * left neighbour not yet reviewed. Votes read the shared `answers` map while the review rewrites
 * it, so the visiting order affects the outcome. The map must already hold an answer for every
 * word of the state, because at() throws on a missing key.
 */
#include "layout_fix/sentence/disputed.h"

#include <algorithm>
#include <optional>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/sentence/answer.h"
#include "layout_fix/sentence/cyrillic.h"
#include "layout_fix/sentence/word_checks.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

// A word whose move to the other Cyrillic layout is disputed.
struct DisputedWord {
  CyrillicVerdict verdict;
  std::unordered_map<char32_t, KeyCode> own_alphabet;
  std::size_t layout = 0;
};

// `source` and `none` both end in keeping the typed word, but in the first pass `none` lets the
// other neighbour be asked, while `source` settles the matter.
enum class Vote { english, target, source, none };

std::optional<std::string> answer_text(const json::Value& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::u32string span_chars(const SentenceState& state, std::size_t start, std::size_t end) {
  return text::to_code_points(std::string_view(state.request.text).substr(start, end - start));
}

// The word's keys read on an English layout spell a technical word.
bool typed_as_technical_word(const SentenceState& state, const SentenceWord& word) {
  // The core span counts characters and is reused to index the keys, with its end capped at their
  // number: a core of 1 to 5 over 4 keys takes the 3 keys from index 1.
  const auto [first, last] = word_core_span(span_chars(state, word.start, word.end));
  const auto keys = parse_key_codes(std::span(word.keys).subspan(first, std::min(last, word.keys.size()) - first));
  if (!keys) return false;
  const auto& skipped = state.request.skip_layouts;
  for (const DecodedLayout& layout : state.layouts) {
    if (layout.language != en || std::find(skipped.begin(), skipped.end(), layout.id) != skipped.end()) continue;
    // The first English layout that yields characters for the keys decides alone; a later one is
    // tried only when this one yields none.
    if (const auto chars = layout_chars_of_keys(layout, *keys)) return is_technical_short_word(en, *chars);
  }
  return false;
}

// The answer must be a replacement, to the very layout the Cyrillic verdict targets, with the
// converted word flagged as known, and the keys must also spell a technical word. Failing one test
// gives nullopt and leaves the answer alone.
std::optional<DisputedWord> disputed_word(const SentenceState& state, const SentenceWord& word,
                                          const json::Value& answer) {
  if (answer_text(answer, "action") != "replace") return std::nullopt;
  auto verdict = cyrillic_word_verdict(state.request, word, state.layouts, state.never_words);
  if (!verdict || answer_text(answer, "switchTo") != verdict->target->id) return std::nullopt;
  const auto& conversion = verdict->conversion;
  if (known_flag(state.known, conversion.language, lowercase_word_string(conversion.converted)) != true) {
    return std::nullopt;
  }
  if (!typed_as_technical_word(state, word)) return std::nullopt;
  return DisputedWord{std::move(*verdict), layout_alphabet(state.layouts[word.layout]), word.layout};
}

class DisputedReview {
 public:
  DisputedReview(const SentenceState& state, const std::vector<WordSpan>& spans, const WordRules& rules,
                 WordAnswers& answers)
      : state_(state), spans_(spans), rules_(rules), answers_(answers), initial_(answers) {}

  // Take three disputed words w0, w1 and w2, with no sentence mark after w2. w2 has no right
  // neighbour and is kept as typed. w1 asks w2 and, on no vote, the still unreviewed w0, so w1 is
  // marked handled. w0 then asks w1. The second pass judges w1 again by w0 alone.
  void run() {
    std::vector<std::size_t> handled;
    const auto is_handled = [&](std::size_t start) {
      return std::find(handled.begin(), handled.end(), start) != handled.end();
    };
    for (auto word = state_.words.rbegin(); word != state_.words.rend(); ++word) {
      const auto disputed = disputed_word(state_, *word, answers_.at(word->start));
      const auto j = position_of(*word);
      if (!disputed || !j) continue;
      Vote vote = Vote::none;
      if (*j + 1 == spans_.size()) {
        // A last word closed by a sentence mark keeps its replacement; without one it goes on with
        // no vote and returns to what was typed.
        if (ends_sentence(*word)) continue;
      } else if (is_handled(spans_[*j + 1].first)) {
        // The right neighbour's answer is still provisional here, so the left one is asked first.
        if (*j > 0) {
          handled.push_back(word->start);
          vote = neighbour_vote(*disputed, *j - 1);
          if (vote == Vote::none) vote = neighbour_vote(*disputed, *j + 1);
        } else {
          vote = neighbour_vote(*disputed, *j + 1);
        }
      } else {
        vote = neighbour_vote(*disputed, *j + 1);
        if (vote == Vote::none && *j > 0) {
          handled.push_back(word->start);
          vote = neighbour_vote(*disputed, *j - 1);
        }
      }
      write(*word, decision(vote, *disputed, *word, std::nullopt));
    }
    // Front to back, so that each left neighbour already has its final answer. The dispute is
    // tested on the initial answer, since the current one may no longer be a replacement.
    for (const SentenceWord& word : state_.words) {
      if (!is_handled(word.start)) continue;
      const json::Value& initial = initial_.at(word.start);
      const auto disputed = disputed_word(state_, word, initial);
      const auto i = position_of(word);
      if (!disputed || !i || *i == 0) continue;
      write(word, decision(neighbour_vote(*disputed, *i - 1), *disputed, word, initial));
    }
  }

 private:
  std::optional<std::size_t> position_of(const SentenceWord& word) const {
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      if (spans_[i].first == word.start && spans_[i].second == word.end) return i;
    }
    return std::nullopt;
  }

  bool ends_sentence(const SentenceWord& word) const {
    const std::u32string chars = span_chars(state_, word.start, word.end);
    return !chars.empty() && std::u32string_view(U"!.?\u2026").find(chars.back()) != std::u32string_view::npos;
  }

  const SentenceWord* word_at(const WordSpan& span) const {
    const auto found = std::find_if(state_.words.begin(), state_.words.end(), [&](const SentenceWord& word) {
      return word.start == span.first && word.end == span.second;
    });
    return found == state_.words.end() ? nullptr : &*found;
  }

  // A neighbour being replaced votes with the language of the layout it moves to; otherwise the
  // layout it was typed on counts. One that still waits for the judge gives no vote.
  Vote neighbour_vote(const DisputedWord& disputed, std::size_t position) const {
    const WordSpan& span = spans_[position];
    const SentenceWord* neighbour = word_at(span);
    if (neighbour == nullptr) return Vote::none;
    const json::Value& answer = answers_.at(neighbour->start);
    const auto action = answer_text(answer, "action");
    const std::uint8_t target_language = disputed.verdict.conversion.language;
    if (action == "askJudge") return Vote::none;
    if (action == "replace") {
      const DecodedLayout* layout = layout_with_id(state_.layouts, answer_text(answer, "switchTo"));
      if (layout == nullptr) return Vote::none;
      if (layout->language == en) return Vote::english;
      return layout->language == target_language ? Vote::target : Vote::none;
    }
    const std::uint8_t language = state_.layouts[neighbour->layout].language;
    if (language == en || language == target_language) {
      if (!word_known(*neighbour, language, state_.known)) return Vote::none;
      return language == en ? Vote::english : Vote::target;
    }
    const HistoryOption record =
        cyrillic_context_record(state_.request.text, span, state_.layouts[disputed.layout], disputed.own_alphabet,
                                *disputed.verdict.target, state_.never_words);
    const auto forms = option_word_lookup(record, disputed.verdict.target->id);
    if (!forms) return Vote::none;
    const int typed = known_answer_or_builtin(state_.known, disputed.verdict.conversion.active_language, forms->core);
    const int converted = known_answer_or_builtin(state_.known, target_language, forms->converted);
    if (typed == 2 || converted == 2) return Vote::none;
    // When both readings are spelled alike, exactly one language must know the word: typed 1 and
    // converted 0 votes source, 0 and 1 votes target, 1 and 1 gives none. When they differ, only
    // typed 1 with converted 0 votes, for source.
    if (forms->core == forms->converted) {
      if (typed == 1 && converted != 1) return Vote::source;
      if (converted == 1 && typed != 1) return Vote::target;
      return Vote::none;
    }
    return typed == 1 && converted == 0 ? Vote::source : Vote::none;
  }

  // The word's new answer; none leaves it as it is.
  std::optional<json::Value> decision(Vote vote, const DisputedWord& disputed, const SentenceWord& word,
                                      const std::optional<json::Value>& current) const {
    // In the first pass `current` is empty, so a target vote writes nothing and the replacement
    // stands; in the second it is the initial answer, which undoes what the first pass wrote.
    if (vote == Vote::target) return current;
    if (vote != Vote::english) return keep_answer();
    // Ask again as if the host had not confirmed the Cyrillic reading.
    const std::string code(language_code(disputed.verdict.conversion.language));
    const std::string converted = lowercase_word_string(disputed.verdict.conversion.converted);
    // The flag is changed in a copy, so the votes on other words still see the host's own list.
    json::Value known = state_.request.known.value_or(json::Value::array());
    for (auto& element : known) {
      if (element.is_object() && answer_text(element, "language") == code && answer_text(element, "word") == converted) {
        element["known"] = false;
      }
    }
    json::Value request = word.request;
    request["known"] = std::move(known);
    json::Value answer = rules_.decide(request);
    if (answer_text(answer, "action") == "replace") {
      const DecodedLayout* layout = layout_with_id(state_.layouts, answer_text(answer, "switchTo"));
      if (layout != nullptr && layout->language == en) return answer;
    }
    return keep_answer();
  }

  void write(const SentenceWord& word, std::optional<json::Value> answer) {
    if (!answer) return;
    answers_[word.start] = std::move(*answer);
  }

  const SentenceState& state_;
  const std::vector<WordSpan>& spans_;
  const WordRules& rules_;
  WordAnswers& answers_;  // updated as the review goes and read by the votes
  // Copied before the first write, so the second pass can still read the answers that the first
  // pass replaces.
  const WordAnswers initial_;
};

}  // namespace

void disputed_rule(const SentenceState& state, const std::vector<WordSpan>& spans, const WordRules& rules,
                   WordAnswers& answers) {
  DisputedReview(state, spans, rules, answers).run();
}

}  // namespace pelko::layout_fix
