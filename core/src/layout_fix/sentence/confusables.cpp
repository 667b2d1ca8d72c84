/*
 * Repairs a word that mixes in a letter of another script that looks right but comes from a
 * different key. Each letter in turn is put to the inside-word fix as if it had just been typed,
 * and the first replacement gives the repaired word and its layout. The typed word, the repaired
 * one and its lookalike spellings are queued for look-up, and the edit is made once the answers
 * single out the repaired word. The queueing comes before the answers are read, so a request
 * without answers still yields its questions.
 */
#include "layout_fix/sentence/confusables.h"

#include <algorithm>
#include <set>

#include "json/keys.h"
#include "layout_fix/inside_word/inside_word.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/sentence/word_checks.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// `latin` may hold two letters, since some characters resemble a pair, as m resembles "rn".
struct Lookalike {
  char32_t c;
  std::string_view latin;
};

// Holds the characters whose lookalike is not simply themselves. The other ASCII letters are
// handled by the fallback in `confusable_lookalike`.
constexpr Lookalike lookalikes[] = {
    {U'I', "l"},       {U'm', "rn"},      {U'\u0405', "S"},  {U'\u0406', "l"},  {U'\u0410', "A"},  {U'\u0412', "B"},
    {U'\u0415', "E"},  {U'\u041A', "K"},  {U'\u041C', "M"},  {U'\u041D', "H"},  {U'\u041E', "O"},  {U'\u0420', "P"},
    {U'\u0421', "C"},  {U'\u0422', "T"},  {U'\u0423', "Y"},  {U'\u0425', "X"},  {U'\u042B', "bl"}, {U'\u042C', "b"},
    {U'\u042E', "lO"}, {U'\u0430', "a"},  {U'\u0433', "r"},  {U'\u0435', "e"},  {U'\u043E', "o"},  {U'\u0440', "p"},
    {U'\u0441', "c"},  {U'\u0443', "y"},  {U'\u0445', "x"},  {U'\u0455', "s"},  {U'\u0456', "i"},  {U'\u0458', "j"},
    {U'\u0461', "w"},  {U'\u0474', "V"},  {U'\u0475', "v"},  {U'\u04AE', "Y"},  {U'\u04AF', "y"},  {U'\u04BB', "h"},
    {U'\u04BD', "e"},  {U'\u04C0', "l"},  {U'\u04CF', "i"},  {U'\u04D4', "AE"}, {U'\u04D5', "ae"},
};

constexpr std::string_view ascii_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool confusable(char32_t a, char32_t b) {
  const std::string_view first = confusable_lookalike(a);
  return !first.empty() && first == confusable_lookalike(b);
}

// The spelling used for look-ups and never-words: the core of the word, without what surrounds it,
// in lower case.
std::string check_form(std::u32string_view word) {
  const auto [first, last] = word_core_span(word);
  return lowercase_word_string(word.substr(first, last - first));
}

// `word` is the full span with its surrounding characters; `target` points into the caller's
// layouts and is valid as long as they are.
struct Repair {
  std::u32string word;
  const DecodedLayout* target = nullptr;
};

std::optional<Repair> repair_letter_by_letter(const SentenceRequest& request, std::u32string_view chars,
                                              const std::vector<DecodedLayout>& layouts,
                                              const std::vector<std::size_t>& layout_order) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (!is_letter(chars[i])) continue;
    // The fix needs the key behind the letter, so a letter that no layout in the order types is
    // passed over.
    const auto typed = layout_typing_text(chars.substr(i, 1), layouts, layout_order);
    if (!typed) continue;
    const json::Value ask = {
        {"left", text::to_utf8(chars.substr(0, i))},
        {"right", text::to_utf8(chars.substr(i + 1))},
        {"key", typed->second.front()},
        {"active", layouts[typed->first].id},
        {"layouts", request.layouts},
        {"pairs", request.pairs},
        {"skipLayouts", request.skip_layouts},
        {"preferredCyrillic", request.preferred_cyrillic ? json::Value(*request.preferred_cyrillic) : json::Value()},
    };
    json::Value answer;
    try {
      answer = fix_inside_word(ask);
    } catch (const json::Refused&) {
      // A refused question gives up the whole repair, not just this letter, and so does a
      // malformed replacement below.
      return std::nullopt;
    }
    if (answer.value("action", json::Value()) != "replace") continue;
    const json::Value text = answer.value("text", json::Value());
    const json::Value switch_to = answer.value("switchTo", json::Value());
    if (!text.is_string() || !switch_to.is_string()) return std::nullopt;
    const DecodedLayout* target = layout_with_id(layouts, switch_to.get<std::string>());
    if (target == nullptr) return std::nullopt;
    std::u32string word(chars.substr(0, i));
    word += text::to_code_points(text.get<std::string>());
    word += chars.substr(i + 1);
    return Repair{std::move(word), target};
  }
  return std::nullopt;
}

// The typed word with each other letter of the target layout that looks like the typed one at the
// one place the repair changed.
std::set<std::string> confusable_variants(std::u32string_view typed, std::u32string_view repaired,
                                          const DecodedLayout& target) {
  std::set<std::string> variants;
  // Variants need one changed place to vary: a different length, a second difference or no
  // difference at all yields none.
  if (typed.size() != repaired.size()) return variants;
  std::optional<std::size_t> changed;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == repaired[i]) continue;
    if (changed) return variants;
    changed = i;
  }
  if (!changed || confusable_lookalike(typed[*changed]).empty()) return variants;
  std::u32string variant(typed);
  for (const auto& [c, key] : layout_alphabet(target)) {
    // For a typed Latin l repaired to U+0406, a target layout that also types U+04C0 adds the
    // variant with that letter, since all three read as "l". The typed and repaired letters
    // themselves are left out.
    if (c == typed[*changed] || c == repaired[*changed] || !confusable(typed[*changed], c)) continue;
    variant[*changed] = c;
    variants.insert(text::to_utf8(variant));
  }
  return variants;
}

}  // namespace

std::string_view confusable_lookalike(char32_t c) {
  for (const auto& entry : lookalikes) {
    if (entry.c == c) return entry.latin;
  }
  if (c < 0x80 && ascii_letters.find(static_cast<char>(c)) != std::string_view::npos) {
    return ascii_letters.substr(ascii_letters.find(static_cast<char>(c)), 1);
  }
  return {};
}

void confusables_rule(const SentenceRequest& request, const WordSpan& span, const std::vector<DecodedLayout>& layouts,
                      const std::vector<std::size_t>& layout_order, const KnownFlags& known, json::Value& checks,
                      std::vector<SentenceEdit>& edits) {
  const std::u32string chars =
      text::to_code_points(std::string_view(request.text).substr(span.first, span.second - span.first));
  if (!word_kind_tags(chars).empty()) return;
  const std::string lowered = text::lower_case(check_form(chars));
  const bool never = std::any_of(request.never_words.begin(), request.never_words.end(),
                                 [&](const std::string& word) { return text::lower_case(word) == lowered; });
  // A never-word leaves before anything is queued, so it costs no look-up.
  if (never) return;
  const auto repair = repair_letter_by_letter(request, chars, layouts, layout_order);
  if (!repair) return;

  const std::uint8_t language = repair->target->language;
  const std::string code(language_code(language));
  const std::string typed = check_form(chars);
  const std::string repaired = check_form(repair->word);
  std::vector<std::string> variants;
  for (const auto& variant : confusable_variants(chars, repair->word, *repair->target)) {
    variants.push_back(check_form(text::to_code_points(variant)));
  }
  push_word_check(checks, {{"language", code}, {"word", typed}});
  push_word_check(checks, {{"language", code}, {"word", repaired}});
  for (const auto& variant : variants) push_word_check(checks, {{"language", code}, {"word", variant}});

  const auto is_not_word = [&](const std::string& word) { return known_flag(known, language, word) == false; };
  // The repaired spelling must be a known word and the typed one answered as no word.
  if (known_flag(known, language, repaired) != true || !is_not_word(typed)) return;
  // One variant that is a word makes the repair ambiguous and blocks the edit; with no variants
  // this test passes.
  if (!std::all_of(variants.begin(), variants.end(), is_not_word)) return;
  edits.push_back({text::to_utf8(repair->word), span.first, span.second, repair->target->id});
}

}  // namespace pelko::layout_fix
