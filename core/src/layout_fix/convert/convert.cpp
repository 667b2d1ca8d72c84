/*
 * Re-types text as if its keys had been pressed in another layout. A request is read once into a
 * struct, narrowed to the last word if asked, and converted either between two named layouts or
 * between a source guessed from the letters and its partner. Characters the source layout can't
 * type pass through unchanged. When no source, partner or last word is found, the answer carries
 * null layout ids instead of an error; malformed requests throw json::Refused.
 */
#include "layout_fix/convert/convert.h"

#include <algorithm>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/partner.h"
#include "layout_fix/layout_fix/record.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// Owns the decoded layouts that source_layout and first_english point into, so it must outlive
// those pointers and its layouts must not be changed meanwhile.
struct ConvertRequest {
  std::u32string text;
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::vector<DecodedLayout> layouts;
  std::optional<std::string> current;
  std::vector<std::string> pairs;
  std::optional<std::string> preferred_cyrillic;
  std::optional<std::string> ascii_capable;
  bool last_word = false;
  bool at_start = false;
  std::optional<std::u32string> right_text;
};

ConvertRequest read_convert_request(const json::Value& value) {
  const json::Value record = record_object(value,
                                           {"text", "from", "to", "layouts", "current", "pairs", "preferredCyrillic",
                                            "asciiCapableLayoutId", "lastWord", "atStart", "rightText"},
                                           4);
  const json::Keys keys(record);
  ConvertRequest request;
  request.text = text::to_code_points(keys.required<json::Text>("text"));
  request.from = keys.optional<json::Text>("from");
  request.to = keys.optional<json::Text>("to");
  const json::Value* layouts = keys.find("layouts");
  if (layouts == nullptr || !layouts->is_array()) throw json::Refused{};
  request.layouts = layouts_from_json(*layouts, {}, LayoutLanguages::layout_rules);
  request.current = keys.optional<json::Text>("current");
  request.pairs = keys.optional_null_refused<json::TextList>("pairs", {});
  request.preferred_cyrillic = keys.optional<json::Text>("preferredCyrillic");
  request.ascii_capable = keys.optional<json::Text>("asciiCapableLayoutId");
  request.last_word = keys.optional_null_refused<json::Truth>("lastWord", false);
  request.at_start = keys.optional_null_refused<json::Truth>("atStart", false);
  if (const auto right = keys.optional<json::Text>("rightText")) request.right_text = text::to_code_points(*right);
  return request;
}

json::Value not_converted(std::u32string_view text) {
  return {{"text", text::to_utf8(text)}, {"from", nullptr}, {"to", nullptr}};
}

// Positions are answered in UTF-16 units, where a code point above U+FFFF takes a surrogate pair:
// "a😀" is 2 code points but 3 units.
std::size_t utf16_length(std::u32string_view text) {
  std::size_t units = 0;
  for (const char32_t c : text) units += c > 0xFFFF ? 2 : 1;
  return units;
}

// The word that ends at the caret, with what the answer needs of its place.
struct LastWord {
  // The original text is the word plus its trailing white space, the whole stretch from
  // start_utf16 to the end of the text.
  std::u32string word;
  std::u32string trailing;
  std::size_t start_utf16 = 0;
  std::u32string original;
};

// For "hi ghbdtn " the end is 9 and the start 3, giving the word "ghbdtn", one trailing space and
// the original "ghbdtn ".
std::optional<LastWord> last_word(const ConvertRequest& request) {
  const std::u32string& text = request.text;
  std::size_t end = text.size();
  while (end > 0 && text::is_white_space(text[end - 1])) --end;
  // With no white space before the caret, the word may go on to its right. It is taken only if the
  // text there is given and is empty or begins with white space.
  if (end == text.size()) {
    if (!request.right_text) return std::nullopt;
    if (!request.right_text->empty() && !text::is_white_space(request.right_text->front())) return std::nullopt;
  }
  std::size_t start = end;
  while (start > 0 && !text::is_white_space(text[start - 1])) --start;
  // A word reaching the start of the text may have been cut off, so it counts only if at_start
  // says nothing precedes it. An equal start and end means there was no word at all.
  if ((start == 0 && !request.at_start) || start == end) return std::nullopt;
  const std::u32string_view word = std::u32string_view(text).substr(start, end - start);
  if (std::none_of(word.begin(), word.end(), is_letter)) return std::nullopt;
  return LastWord{std::u32string(word), text.substr(end), utf16_length(std::u32string_view(text).substr(0, start)),
                  text.substr(start)};
}

const DecodedLayout* first_english(const std::vector<DecodedLayout>& layouts) {
  const auto found = std::find_if(layouts.begin(), layouts.end(), [](const DecodedLayout& l) { return l.language == en; });
  return found == layouts.end() ? nullptr : &*found;
}

// Counts each occurrence, spaces and punctuation included, so layouts that differ in a few
// characters can be told apart.
std::size_t coverage(const DecodedLayout& layout, std::u32string_view text) {
  const auto alphabet = layout_alphabet(layout);
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [&](char32_t c) { return alphabet.contains(c); }));
}

const DecodedLayout* source_layout(const ConvertRequest& request, std::u32string_view text) {
  const DecodedLayout* current = layout_with_id(request.layouts, request.current);
  switch (text_letter_script(text)) {
    // May be null when no current layout is given or found; convert_text then answers unconverted.
    case LetterScript::undecided: return current;
    case LetterScript::latin: {
      if (current != nullptr && current->language == en) return current;
      const DecodedLayout* ascii = layout_with_id(request.layouts, request.ascii_capable);
      if (ascii != nullptr && ascii->language == en) return ascii;
      return first_english(request.layouts);
    }
    case LetterScript::cyrillic: break;
  }
  // The order sets who wins a tie: the current layout, then the preferred one, then the list.
  // Layouts listed twice do no harm, as an equal score never replaces the earlier one.
  std::vector<const DecodedLayout*> candidates{current, layout_with_id(request.layouts, request.preferred_cyrillic)};
  for (const auto& layout : request.layouts) candidates.push_back(&layout);
  const DecodedLayout* source = nullptr;
  std::size_t best = 0;
  for (const DecodedLayout* candidate : candidates) {
    if (candidate == nullptr || candidate->language == en) continue;
    // A layout without a partner can't be converted from, so it must not win on coverage and shut
    // out one that can.
    if (choose_partner_layout(candidate->language, request.layouts, request.pairs, request.preferred_cyrillic,
                              request.ascii_capable) == nullptr) {
      continue;
    }
    const std::size_t covered = coverage(*candidate, text);
    // The null test lets the first usable layout in even with no coverage; after that only a
    // strictly higher count replaces it, so 5 against 5 keeps the earlier.
    if (source == nullptr || covered > best) {
      source = candidate;
      best = covered;
    }
  }
  return source;
}

}  // namespace

// Only ASCII letters count as Latin, so "ü" counts for neither script. A tie is undecided,
// including text without letters; "Привет ok" is Cyrillic by 6 to 2.
LetterScript text_letter_script(std::u32string_view text) {
  std::size_t latin = 0, cyrillic = 0;
  for (const char32_t c : text) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) {
      ++latin;
    } else if (c >= 0x400 && c <= 0x4FF && text::is_alphabetic(c)) {
      ++cyrillic;
    }
  }
  if (latin == cyrillic) return LetterScript::undecided;
  return latin > cyrillic ? LetterScript::latin : LetterScript::cyrillic;
}

// Works one code point at a time, so the result has as many as the input. From US QWERTY to the
// standard Russian layout, "ghbdtn" becomes "привет".
std::u32string convert_text_by_keys(std::u32string_view text, const DecodedLayout& source, const DecodedLayout& target) {
  const auto alphabet = layout_alphabet(source);
  std::u32string converted;
  converted.reserve(text.size());
  for (const char32_t c : text) {
    const auto key = alphabet.find(c);
    // A character stays as it is both when the source has no key for it and when the target types
    // nothing on that key.
    converted += key == alphabet.end() ? c : layout_map_char(target, key->second).value_or(c);
  }
  return converted;
}

json::Value convert_text(const json::Value& value) {
  const ConvertRequest request = read_convert_request(value);
  std::optional<LastWord> word;
  if (request.last_word) {
    word = last_word(request);
    if (!word) return not_converted(request.text);
  }
  // A view into word or request, so neither may change while it is in use.
  const std::u32string_view text = word ? std::u32string_view(word->word) : std::u32string_view(request.text);
  // The two ids are given together or not at all; half a pair is refused, not completed by a
  // guess.
  if (request.from.has_value() != request.to.has_value()) throw json::Refused{};
  if (request.from) {
    const DecodedLayout* source = layout_with_id(request.layouts, request.from);
    const DecodedLayout* target = layout_with_id(request.layouts, request.to);
    if (source == nullptr || target == nullptr) throw json::Refused{};
    return {{"text", text::to_utf8(convert_text_by_keys(text, *source, *target))}};
  }
  const DecodedLayout* source = source_layout(request, text);
  if (source == nullptr) return not_converted(text);
  const DecodedLayout* target = choose_partner_layout(source->language, request.layouts, request.pairs,
                                                      request.preferred_cyrillic, request.ascii_capable);
  if (target == nullptr) return not_converted(text);
  json::Value answer = {{"from", source->id}, {"to", target->id}};
  std::u32string converted = convert_text_by_keys(text, *source, *target);
  if (word) {
    // The trailing white space goes back on so that "text" and "original" cover the same stretch
    // from startUTF16: "ghbdtn " at 3 is answered with "привет ".
    converted += word->trailing;
    answer["startUTF16"] = word->start_utf16;
    answer["original"] = text::to_utf8(word->original);
  }
  answer["text"] = text::to_utf8(converted);
  return answer;
}

}  // namespace pelko::layout_fix
