/*
 * Answers one request about the end of a text: keep it, replace part of it, switch layout, or ask
 * for more text, look-ups or a judgment. The word pass fills one shared state with typed words,
 * edits and look-up questions; without look-up answers in the request, the questions are the
 * result. With them, words are decided one by one, which also shows which periods are really
 * letters and so how far back the region reaches. The region's decisions become edits, the context
 * rules add theirs, and the edits are merged into a single replacement. Nothing is kept between
 * calls, so a repeated request goes through the steps again.
 */
#include "layout_fix/sentence/decision.h"

#include <algorithm>
#include <set>

#include "json/keys.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/sentence/answer.h"
#include "layout_fix/sentence/by_context.h"
#include "layout_fix/sentence/confusables.h"
#include "layout_fix/sentence/cyrillic.h"
#include "layout_fix/sentence/disputed.h"
#include "layout_fix/sentence/last_sentence.h"
#include "layout_fix/sentence/request.h"
#include "layout_fix/sentence/shift.h"
#include "layout_fix/sentence/split.h"
#include "layout_fix/sentence/state.h"
#include "layout_fix/sentence/transformation_step.h"
#include "layout_fix/sentence/word_checks.h"
#include "layout_fix/word/shared_helpers.h"
#include "layout_fix/word/symbols.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

// The pair layouts by index, the active one first, then the preferred Cyrillic one, then request order.
std::vector<std::size_t> layout_order(const SentenceState& call) {
  // Holds indices into `call.layouts`, and needs the layouts and pair layouts to be filled in
  // beforehand.
  std::vector<std::size_t> order;
  for (std::size_t index = 0; index < call.layouts.size(); ++index) {
    const auto& id = call.layouts[index].id;
    const bool paired = std::any_of(call.pair_layouts.begin(), call.pair_layouts.end(),
                                    [&](const DecodedLayout* layout) { return layout->id == id; });
    if (paired) order.push_back(index);
  }
  // The sort must be stable: layouts that compare equal then keep the request order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return sentence_option_sort_less(call.layouts, call.request.active, call.request.preferred_cyrillic, a, b);
  });
  return order;
}

// A web address, or a text with an at sign: no word to repair.
bool looks_like_address(std::u32string_view chars) {
  const auto [first, last] = word_core_span(chars);
  // The address test sees the core in lower case, whereas the at sign is sought in the whole span
  // and so also counts at its edge.
  if (looks_like_url(text::lower_case(text::to_utf8(chars.substr(first, last - first))))) return true;
  return chars.find(U'@') != std::u32string_view::npos;
}

// The shared base for the candidate look-up and the later decision, which adds "known",
// "sentenceHead" and, where there is one, "judge".
json::Value word_request(const SentenceState& call, const DecodedLayout& layout, const std::vector<std::string>& keys) {
  const SentenceRequest& request = call.request;
  json::Value object = {
      {"keys", keys},
      {"boundary", nullptr},
      {"active", layout.id},
      {"layouts", request.layouts},
      {"pairs", request.pairs},
      {"skipLayouts", request.skip_layouts},
      {"neverWords", request.never_words},
      {"preferredCyrillic", request.preferred_cyrillic ? json::Value(*request.preferred_cyrillic) : json::Value()},
      {"abbreviations", request.abbreviations ? *request.abbreviations : json::Value()},
      {"terminal", request.terminal},
  };
  if (!request.key_positions.empty()) object["keyPositions"] = request.key_positions;
  return object;
}

json::Value word_check(std::uint8_t language, std::string word) {
  return {{"language", language_code(language)}, {"word", std::move(word)}};
}

// Step of the word pass for one word of the last sentence.
void add_sentence_word(SentenceState& call, const WordRules& rules, const WordSpan& span) {
  const std::string_view text = call.request.text;
  const std::u32string chars = text::to_code_points(text.substr(span.first, span.second - span.first));
  const auto typed = layout_typing_text(chars, call.layouts, call.layout_order);
  // No single layout types the word, so it goes to the letter repair and gets no entry in
  // `call.words`; rules that walk those words do not see it.
  if (!typed) {
    confusables_rule(call.request, span, call.layouts, call.layout_order, call.known, call.checks, call.edits);
    return;
  }
  const auto& [layout_index, keys] = *typed;
  const DecodedLayout& layout = call.layouts[layout_index];

  // Target layouts are those of the languages paired with the one the word was typed in.
  std::vector<const DecodedLayout*> targets;
  const auto partners = partner_language_in_pairs(layout.language, call.pairs);
  for (const DecodedLayout* candidate : call.pair_layouts) {
    if (std::find(partners.begin(), partners.end(), candidate->language) != partners.end()) targets.push_back(candidate);
  }

  const auto [first, last] = word_core_span(chars);
  const std::u32string letters = chars.substr(first, last - first);
  // Cuts the core out of the keys by character positions, which relies on `keys` having one entry
  // per character. Keys that do not parse mean the word is not taken for an abbreviation.
  const auto letter_keys = parse_key_codes(std::span(keys).subspan(first, last - first));
  const bool abbreviation = letter_keys && short_word_abbreviation(layout, *letter_keys, targets, call.abbreviations);
  if (const auto kind = word_blocking_kind(chars, layout.language, abbreviation)) {
    // A finished word in capitals is judged only when its keys spell symbols of another layout.
    if (*kind != "caps" || call.request.terminal) return;
    // Finished means white space follows; a word that runs up to the end of the text is still
    // being typed.
    if (span.second >= text.size() || !text::is_white_space(text::first_code_point(text.substr(span.second)))) return;
    const auto all_keys = parse_key_codes(keys);
    if (!all_keys || !word_symbols_rule(call.layouts, call.pairs, layout, *all_keys, false, call.request.skip_layouts,
                                        call.request.never_words)) {
      return;
    }
  }
  if (looks_like_address(chars)) return;

  json::Value request = word_request(call, layout, keys);
  const json::Value candidates = rules.candidates(request);
  const auto check = candidates.find("check");
  // Candidates without a list of checks refuse the request as a whole instead of dropping the
  // word.
  if (check == candidates.end() || !check->is_array()) throw json::Refused{};
  for (const auto& element : *check) push_word_check(call.checks, element);

  if (!layout_alphabet(layout).contains(U' ')) throw json::Refused{};
  // Besides the candidate questions, the readings used by the context rules are queued, so that
  // their answers are at hand in the same request.
  if (const auto option = word_history_check(keys, layout, targets, call.never_words)) {
    std::vector<std::string> target_ids;
    for (const DecodedLayout* target : targets) target_ids.push_back(target->id);
    for (auto& [language, word] : collect_check_words({*option}, target_ids, layout.language)) {
      push_word_check(call.checks, word_check(language, std::move(word)));
    }
  }
  const std::string lowered = lowercase_word_string(letters);
  // The word as typed is looked up too, from three letters on; a known word that is kept lets its
  // language count as context later.
  if (letters.size() >= 3 && !word_blocking_kind(letters, layout.language, false)) {
    push_word_check(call.checks, word_check(layout.language, lowered));
  }
  call.words.push_back({keys, letters, lowered, std::move(request), span.first, span.second, layout_index});
}

// A missing member and one that is not a string are treated alike.
std::optional<std::string> text_member(const json::Value& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// An answer without an action gives an empty text, which equals none of the actions compared here.
std::string action_of(const json::Value& answer) { return text_member(answer, "action").value_or(""); }

// The word's move to the other Cyrillic layout is undone when the other words of the sentence read as
// words of the language it was typed in, and none only in the other.
bool typed_as_typed_by_context(const SentenceState& call, const SentenceWord& word, const json::Value& answer) {
  if (!word_kind_tags(word.letters).empty()) return false;
  const auto verdict = cyrillic_word_verdict(call.request, word, call.layouts, call.never_words);
  if (!verdict) return false;
  const std::string action = action_of(answer);
  bool moved = false;
  if (action == "askJudge") {
    const auto b = text_member(answer, "b");
    // A missing or empty reading gives 0, which lies outside the range below and so counts as not
    // moved.
    const char32_t first = b && !b->empty() ? text::first_code_point(*b) : 0;
    moved = first >= 0x0400 && first <= 0x052F;
  } else if (action == "replace") {
    moved = text_member(answer, "switchTo") == verdict->target->id;
  }
  if (!moved) return false;
  // Scans the words of the whole sentence, not just the region, which is not known yet at this
  // point.
  const auto records =
      cyrillic_rule_scan(call.request, call.spans, word, call.layouts[word.layout], *verdict->target, call.never_words);
  return context_favours_active(verdict->conversion, records, call.known);
}

// The per-word answers of every word, by start offset; fills the letter periods.
WordAnswers decide_words(SentenceState& call, const WordRules& rules, LetterPeriods& periods) {
  // Runs before the region is fixed, because the periods found here decide where it starts.
  const SentenceRequest& request = call.request;
  const std::string_view text = request.text;
  std::optional<WordSpan> first;
  if (!call.spans.empty()) first = call.spans.front();
  if (const auto period = preceded_by_period(first, text, request.at_start)) periods.insert(period->second - 1);
  // The head is found with no letter periods yet, so "sentenceHead" does not depend on the order
  // in which words are decided.
  const auto head_spans = word_spans(text, sentence_start(text, {}, Periods::counted));
  const std::optional<std::size_t> head = head_spans.empty() ? std::nullopt : std::optional(head_spans.front().first);

  WordAnswers answers;
  for (auto& word : call.words) {
    json::Value ask = word.request;
    ask["known"] = *request.known;
    // Without a head the comparison is false for every word.
    ask["sentenceHead"] = head == word.start;
    const auto judge = request.judgments.find(std::to_string(text::utf16_length(text.substr(0, word.start))));
    if (judge != request.judgments.end()) ask["judge"] = judge->second;
    // Stored back, as the context rules later rebuild their word rules from this request.
    word.request = ask;
    json::Value answer = rules.decide(ask);
    // Done before the period test, so a move that is undone cannot turn its period into a letter.
    if (typed_as_typed_by_context(call, word, answer)) answer = keep_answer();

    if (text[word.end - 1] == '.') {
      // The '.' may be a letter of the other layout: then it ends no sentence.
      json::Value second = answer;
      if (action_of(answer) == "askJudge") {
        // Tries the judge's second choice just to learn what the period would become; the stored
        // answer remains the question.
        ask["judge"] = "B";
        second = rules.decide(ask);
      }
      const auto replaced = text_member(second, "text");
      if (action_of(second) == "replace" && replaced && !replaced->empty()) {
        std::size_t end = replaced->size();
        // Records the byte of the period itself: for a word spanning bytes 10 to 15 that is 14,
        // entered when the converted text ends in a letter.
        if (is_letter(text::previous_code_point(*replaced, end))) periods.insert(word.end - 1);
      }
    }
    answers[word.start] = std::move(answer);
  }
  return answers;
}

// Joins the edits into one replacement from the first edit to the end of the text. Expects at
// least one edit.
json::Value edits_answer(const SentenceState& call, std::vector<SentenceEdit> edits, const std::vector<WordSpan>& region,
                         const std::optional<std::string>& chosen_layout) {
  const std::string_view text = call.request.text;
  // The rules append in their own order, while the merge below walks the text from left to right.
  std::stable_sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  std::string replacement;
  std::size_t position = edits.front().start;
  for (const auto& edit : edits) {
    if (edit.start < position) throw json::Refused{};  // overlapping edits would break the text
    // Copies the untouched text between edits. With edits at bytes 4 to 7 and 10 to 12, the first
    // copies nothing, the second copies 7 to 10, and the tail from 12 on follows the loop.
    replacement.append(text.substr(position, edit.start - position));
    replacement += edit.text;
    position = edit.end;
  }
  replacement.append(text.substr(position));
  std::optional<std::string> switch_to = chosen_layout;
  const SentenceEdit& last = edits.back();
  // An edit of the region's last word overrides the chosen layout, since typing continues right
  // after it; edits further back leave the layout as it is.
  if (!region.empty() && last.start == region.back().first && last.switch_to) switch_to = last.switch_to;
  return replace_answer(text, edits.front().start, std::move(replacement), switch_to, edits.size());
}

}  // namespace

json::Value decide_sentence(const json::Value& value, const WordRules& rules) {
  const SentenceRequest request = parse_sentence_request(value);
  // Transformations are tried before the layouts are even read, and outside a terminal their
  // answer ends the call.
  if (!request.terminal) {
    if (auto answer = apply_transformations(request)) return std::move(*answer);
  }
  if (request.transformations_only) return keep_answer();

  SentenceState call(request);
  const auto pairs = language_pairs_from_layouts(request.pairs);
  // Pairs that do not read refuse the request, whereas an unusable active layout below merely
  // keeps the text.
  if (!pairs) throw json::Refused{};
  call.pairs = *pairs;
  call.layouts = layouts_from_json(request.layouts, key_positions_from_json(&request.key_positions),
                                   LayoutLanguages::layout_rules);
  const DecodedLayout* active = layout_with_id(call.layouts, request.active);
  if (active == nullptr) return keep_answer();
  if (std::find(request.skip_layouts.begin(), request.skip_layouts.end(), request.active) != request.skip_layouts.end()) {
    return keep_answer();
  }
  if (partner_language_in_pairs(active->language, call.pairs).empty()) return keep_answer();
  // A first look-back with no letter periods, so that text too short to judge is asked for before
  // any look-ups.
  if (!look_back_word_spans(request.text, request.at_start, request.look_back, {})) return {{"action", "readMore"}};

  call.spans = last_sentence_words(request.text);
  call.pair_layouts = layouts_in_pairs(call.layouts, call.pairs);
  // Builds on the layouts and pair layouts set above, and the word pass below in turn needs this
  // order, the never-words and the abbreviations.
  call.layout_order = layout_order(call);
  call.never_words = string_set_from_list(request.never_words);
  call.known = known_answers_from_json(request.known);
  call.abbreviations = layout_settings_from_json(request.abbreviations ? &*request.abbreviations : nullptr);

  for (const auto& span : call.spans) add_sentence_word(call, rules, span);
  split_rule_checks(call, call.spans, call.checks);
  shift_rule_checks(call, call.spans, call.checks);
  // Tested after the word, split and shift rules have queued their questions, so they go out
  // together in one answer.
  if (!request.known) return {{"action", "check"}, {"check", call.checks}};

  LetterPeriods periods;
  WordAnswers answers = decide_words(call, rules, periods);
  disputed_rule(call, call.spans, rules, answers);

  // A period that proved to be a letter ends no sentence, so the region may reach further back
  // than the first look-back and may again need more text.
  const auto region = look_back_word_spans(request.text, request.at_start, request.look_back, periods);
  if (!region) return {{"action", "readMore"}};
  // An empty region starts at the end of the text, which makes the two erasures below drop every
  // word and edit.
  const std::size_t region_start = region->empty() ? request.text.size() : region->front().first;
  std::erase_if(call.words, [&](const SentenceWord& word) { return word.start < region_start; });
  std::erase_if(call.edits, [&](const SentenceEdit& edit) { return edit.start < region_start; });

  std::set<std::uint8_t> context_languages;
  for (const auto& word : call.words) {
    const json::Value& answer = answers.at(word.start);
    const std::string action = action_of(answer);
    // The first open question ends the call, and edits gathered so far are dropped; the judgment
    // arrives with a later request and is matched by this offset.
    if (action == "askJudge") {
      const auto member = [&](const char* key) { return answer.contains(key) ? answer[key] : json::Value(); };
      return {{"action", "askJudge"},
              {"offset", text::utf16_length(std::string_view(request.text).substr(0, word.start))},
              {"a", member("a")},
              {"b", member("b")}};
    }
    if (action == "replace") {
      auto replacement = text_member(answer, "text");
      if (!replacement) throw json::Refused{};
      auto switch_to = text_member(answer, "switchTo");
      // A replacement counts as context through its target's language. If the id names no decoded
      // layout, the edit is still kept but settles no language.
      if (const DecodedLayout* target = layout_with_id(call.layouts, switch_to)) {
        context_languages.insert(target->language);
      }
      call.edits.push_back({std::move(*replacement), word.start, word.end, std::move(switch_to)});
    } else if (const std::uint8_t language = call.layouts[word.layout].language; word_known(word, language, call.known)) {
      context_languages.insert(language);
    }
  }

  const bool head = !region->empty() && region->front().first == sentence_start(request.text, periods, Periods::counted);
  std::vector<SentenceEdit> edits = std::move(call.edits);
  by_context_rule(call, *region, context_languages, head, edits);
  // Comes after the context rule because it passes over words that already have an edit.
  const std::optional<std::string> chosen_layout = cyrillic_rule(call, *region, edits);
  // Shift and split are a last resort, tried when nothing else changes the text or the layout.
  // They add one edit at most, and shift goes first.
  if (edits.empty() && !chosen_layout) {
    auto edit = shift_rule_apply(call, *region, periods);
    if (!edit) edit = split_rule_apply(call, *region, periods);
    if (edit) edits.push_back(std::move(*edit));
  }

  // A replacement takes precedence over a bare switch and carries the chosen layout with it.
  if (!edits.empty()) return edits_answer(call, std::move(edits), *region, chosen_layout);
  if (chosen_layout) return {{"action", "switchLayout"}, {"switchTo", *chosen_layout}};
  return keep_answer();
}

}  // namespace pelko::layout_fix
