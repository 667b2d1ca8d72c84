/*
 * Counts the letters of a text by script and judges whether those counts suit a target language.
 * script_profile filters characters with is_script_letter and names their script with
 * script_of_char; script_counts_match_target then works on such counts alone, without the text.
 * Script names are the link between the two tables and the JSON keys, so a name changed in one
 * place must change in all. The remaining functions stand alone: one spots words that look like
 * names or codes, the other maps a fallback reason to a message key.
 */
#include "hover_subtitles/hover_refiner/scripts.h"

#include <utility>
#include <vector>

#include "json/keys.h"
#include "text/segments.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::hover_refiner {
namespace {

struct Range {
  char32_t first;
  char32_t last;
  std::string_view script;
};

// Both ends are inclusive and no two ranges overlap, so their order does not affect the result.
// Some ranges also hold characters that are not letters, such as "[" in the first one, so
// script_profile tests is_script_letter beforehand.
constexpr Range script_ranges[] = {
    {0x0041, 0x024F, "latin"},       {0x1D00, 0x1DBF, "latin"},       {0x1E00, 0x1EFF, "latin"},
    {0x2C60, 0x2C7F, "latin"},       {0xA720, 0xA7FF, "latin"},       {0xAB30, 0xAB6F, "latin"},
    {0xFB00, 0xFB06, "latin"},       {0xFF21, 0xFF5A, "latin"},       {0x0400, 0x052F, "cyrillic"},
    {0x1C80, 0x1C8F, "cyrillic"},    {0x2DE0, 0x2DFF, "cyrillic"},    {0xA640, 0xA69F, "cyrillic"},
    {0xFE2E, 0xFE2F, "cyrillic"},    {0x0900, 0x097F, "devanagari"},  {0xA8E0, 0xA8FF, "devanagari"},
    {0x11B00, 0x11B5F, "devanagari"}, {0x3040, 0x30FF, "kana"},       {0x31F0, 0x31FF, "kana"},
    {0xFF66, 0xFF9D, "kana"},        {0x1B000, 0x1B16F, "kana"},      {0x1100, 0x11FF, "hangul"},
    {0x3130, 0x318F, "hangul"},      {0xA960, 0xA97F, "hangul"},      {0xAC00, 0xD7FF, "hangul"},
    {0x3400, 0x4DBF, "han"},         {0x4E00, 0x9FFF, "han"},         {0xF900, 0xFAFF, "han"},
    {0x20000, 0x2EBEF, "han"},       {0x30000, 0x323AF, "han"},
};

struct Target {
  std::string_view code;
  std::string_view allowed[2];  // the first is the script the text must hold
  enum class Evidence { none, no_traditional, no_simplified } evidence = Evidence::none;
};

// The two Chinese targets share one script, so counts cannot tell them apart and the evidence flag
// has to. The second allowed script may appear beside the first but is not required.
constexpr Target targets[] = {
    {"en", {"latin"}},      {"de", {"latin"}},       {"es", {"latin"}},      {"fr", {"latin"}},
    {"it", {"latin"}},      {"nl", {"latin"}},       {"pl", {"latin"}},      {"pt", {"latin"}},
    {"hr", {"latin"}},      {"sl", {"latin"}},       {"ro", {"latin"}},      {"sr-Latn", {"latin"}},
    {"ru", {"cyrillic"}},   {"uk", {"cyrillic"}},    {"bg", {"cyrillic"}},   {"sr-Cyrl", {"cyrillic"}},
    {"hi", {"devanagari"}}, {"ja", {"kana", "han"}}, {"ko", {"hangul", "han"}},
    {"zh-Hans", {"han"}, Target::Evidence::no_traditional},
    {"zh-Hant", {"han"}, Target::Evidence::no_simplified},
};

// A script without a key, or with a count that cannot be read as a signed number, counts as 0.
std::int64_t count_of(const json::Value& counts, std::string_view script) {
  const auto found = counts.find(script);
  if (found == counts.end()) return 0;
  return json::Signed{}.read(*found).value_or(0);
}

}  // namespace

std::string_view script_of_char(char32_t c) {
  for (const auto& range : script_ranges) {
    if (c >= range.first && c <= range.last) return range.script;
  }
  return "other";
}

bool is_script_letter(char32_t c) {
  // Below 0x80 only A to Z and a to z pass, so digits and ASCII punctuation are never counted.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && text::is_alphabetic(c));
}

std::optional<bool> script_counts_match_target(const json::Value& counts, std::string_view target,
                                                bool has_no_traditional_evidence, bool has_no_simplified_evidence) {
  if (!counts.is_object()) throw json::Refused{};
  __int128 total = 0;  // wide enough for any number of 64-bit counts
  for (const auto& [script, count] : counts.items()) total += json::Signed{}.read(count).value_or(0);
  const Target* found = nullptr;
  for (const auto& t : targets) {
    if (t.code == target) found = &t;
  }
  if (found == nullptr) return std::nullopt;
  // A text without letters, such as a bare number, fits every known target, whatever the evidence
  // flags say. The unknown target is ruled out before this.
  if (counts.empty() || total == 0) return true;
  // Japanese may be written in kanji alone.
  const __int128 own = static_cast<__int128>(count_of(counts, found->allowed[0])) + (found->code == "ja" ? count_of(counts, "han") : 0);
  bool holds = own >= 1;
  if (found->evidence == Target::Evidence::no_traditional) holds = holds && has_no_traditional_evidence;
  if (found->evidence == Target::Evidence::no_simplified) holds = holds && has_no_simplified_evidence;
  // A key outside the allowed scripts fails the match by its presence, even with a count of 0.
  // Letters counted as "other" therefore rule out every target.
  for (const auto& [script, count] : counts.items()) {
    const bool allowed = script == found->allowed[0] || (!found->allowed[1].empty() && script == found->allowed[1]);
    if (!allowed) return false;
  }
  return holds;
}

// "Café 東京" gives latin 4 and han 2, with "東京" as the han text. Scripts that do not occur get no
// key, which the matching relies on.
ScriptProfile script_profile(std::string_view text) {
  // The few scripts are counted in a short list before they become keys.
  std::vector<std::pair<std::string_view, std::uint64_t>> counts;
  ScriptProfile profile;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    const char32_t c = text::next_code_point(text, offset);
    if (!is_script_letter(c)) continue;
    const std::string_view script = script_of_char(c);
    auto count = counts.begin();
    while (count != counts.end() && count->first != script) ++count;
    // Growing the list can move its elements, so the iterator is taken anew from emplace.
    if (count == counts.end()) count = counts.emplace(counts.end(), script, 0);
    ++count->second;
    if (script == "han") profile.han_text.append(text.substr(start, offset - start));
  }
  for (const auto& [script, count] : counts) profile.counts[std::string(script)] = count;
  return profile;
}

// Any capital letter decides at once, so "aB" is protected. Without one, only four or more ASCII
// letters and digits are: "abcd" and "a1b2" pass, while "abc", "ab-cd" and "über" do not.
bool looks_protected(std::string_view value) {
  const std::size_t characters = text::grapheme_count(value);
  if (characters < 2) return false;
  bool all_ascii_alphanumeric = true;
  for (std::size_t offset = 0; offset < value.size();) {
    const char32_t c = text::next_code_point(value, offset);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && text::is_uppercase(c))) return true;
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) all_ascii_alphanumeric = false;
  }
  return characters >= 4 && all_ascii_alphanumeric;
}

// Reasons are compared exactly, and an unlisted one gets the general bad-answer key. The returned
// views point at string literals, so they stay valid after the call.
std::string_view refinement_message_key(std::string_view fallback) {
  static constexpr std::pair<std::string_view, std::string_view> keys[] = {
      {"rewriter.modelDownloading", "hover.panel.ai.modelDownloading"},
      {"rewriter.unsupportedDevice", "hover.panel.ai.off"},
      {"rewriter.disabledBySystem", "hover.panel.ai.off"},
      {"rewriter.paused", "hover.panel.ai.paused"},
      {"rewriter.tooLong", "hover.panel.ai.tooLong"},
      {"rewriter.timedOut", "hover.panel.ai.timedOut"},
      {"changedProtectedContent", "hover.panel.ai.changedNames"},
      {"wrongTargetLanguage", "hover.panel.ai.wrongLanguage"},
  };
  for (const auto& [reason, key] : keys) {
    if (reason == fallback) return key;
  }
  return "hover.panel.ai.badAnswer";
}

}  // namespace pelko::hover_refiner
