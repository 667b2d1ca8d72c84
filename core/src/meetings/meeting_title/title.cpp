/*
 * Turns a line of meeting text into a short title and detects text that names an address.
 * sentence_title tidies white space, cuts at the first sentence end, rejects what is too short and
 * passes the rest to shorten_to_graphemes, so its lengths are counted in grapheme clusters, not
 * bytes. mentions_address stands apart from that path: it normalizes the text and searches it with
 * one shared pattern, and a pattern, matcher or search that fails counts as a match.
 */
#include "meetings/meeting_title/title.h"

#include <memory>

#include <unicode/normalizer2.h>
#include <unicode/regex.h>

#include "text/pieces.h"
#include "text/segments.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::meetings {
namespace {

constexpr std::size_t fewest_title_words = 3;
constexpr std::size_t fewest_title_graphemes = 12;
constexpr std::size_t longest_sentence_title = 72;
// Steps of the pattern matcher, in its own units, before it gives up on a line.
constexpr int32_t address_match_time_limit = 100;

constexpr std::string_view address_alternatives[] = {
    R"((?<![a-z0-9+.-])[a-z][a-z0-9+.-]*:(?=\S|$))",
    R"((?<![a-z0-9+.-])[a-z]:(?=\s))",
    R"(\[[0-9a-f:.%]+\](?::\d{1,5})?(?:/\S*)?)",
    R"((?<![\p{L}\p{N}\p{M}_-])(?:[\p{L}\p{N}](?:[\p{L}\p{N}\p{M}-]{0,61}[\p{L}\p{N}\p{M}])?\.)+)"
    R"((?:xn--[a-z0-9-]{2,59}|[\p{L}][\p{L}\p{M}]{1,62}|local)(?![\p{L}\p{N}\p{M}_-])(?::\d{1,5})?(?:/\S*)?)",
    R"(\b(?:\d{1,3}\.){3}\d{1,3}(?::\d{1,5})?(?:/\S*)?)",
    R"((?<![\p{L}\p{N}\p{M}_-])[\p{L}\p{N}][\p{L}\p{N}\p{M}-]{1,62}/\S+)",
};

const icu::RegexPattern* address_pattern() {
  // Compiled on the first call and kept for the life of the process. A failed compilation is kept
  // too, as null, and from then on mentions_address answers true for every text.
  static const std::unique_ptr<icu::RegexPattern> pattern = [] {
    std::string source = "(?i)";
    for (const auto alternative : address_alternatives) {
      // The flag prefix "(?i)" is 4 characters long, so a longer source already holds an
      // alternative and needs a separator. Changing the prefix means changing this number.
      if (source.size() > 4) source += "|";
      source += "(?:";
      source += alternative;
      source += ")";
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source), 0, error, status));
    return U_SUCCESS(status) ? std::move(compiled) : nullptr;
  }();
  return pattern.get();
}

// NFKC with the ideographic and fullwidth full stops as ".", so that look-alike dots still
// separate host labels.
icu::UnicodeString filter_form(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const auto* nfkc = icu::Normalizer2::getNFKCInstance(status);
  icu::UnicodeString normalized = nfkc->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) normalized = icu::UnicodeString::fromUTF8(text);
  for (const char16_t stop : {u'\u3002', u'\uFF0E', u'\uFF61'}) normalized.findAndReplace(icu::UnicodeString(stop), icu::UnicodeString(u'.'));
  return normalized;
}

bool is_white_space_only(std::string_view cluster) {
  for (std::size_t offset = 0; offset < cluster.size();) {
    if (!text::is_white_space(text::next_code_point(cluster, offset))) return false;
  }
  return true;
}

// The text up to its first sentence end: "?", "!", or "." before white space or the end.
std::string_view first_sentence(std::string_view text) {
  const auto bounds = text::boundaries(text, text::Segmentation::grapheme);
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    // Only a one-byte cluster can be a sentence end, so a "?" that carries a combining mark is
    // passed over. In "Version 3.5 ships today" the "." is followed by "5" and does not end the
    // sentence.
    if (bounds[k + 1] - bounds[k] != 1) continue;
    const char c = text[bounds[k]];
    const bool next_is_space_or_end =
        k + 2 >= bounds.size() || is_white_space_only(text.substr(bounds[k + 1], bounds[k + 2] - bounds[k + 1]));
    if (c == '?' || c == '!' || (c == '.' && next_is_space_or_end)) return text.substr(0, bounds[k]);
  }
  return text;
}

}  // namespace

std::optional<std::string> tidy_whitespace(std::string_view text) {
  const auto words = text::white_space_words(text);
  if (words.empty()) return std::nullopt;
  return text::joined(words, " ");
}

std::string shorten_to_graphemes(std::string_view text, std::size_t count) {
  const auto bounds = text::boundaries(text, text::Segmentation::grapheme);
  if (bounds.size() - 1 <= count) return std::string(text);
  std::size_t end = bounds[count];
  // Walks back from the last cluster that fits to the nearest white space. "alpha beta gamma" with
  // count 8 first ends after "alpha be", then at the space in position 5, giving "alpha…". Without
  // white space the cut stays at `count`.
  for (std::size_t k = count; k-- > 0;) {
    if (is_white_space_only(text.substr(bounds[k], bounds[k + 1] - bounds[k]))) {
      end = bounds[k];
      break;
    }
  }
  return std::string(text.substr(0, end)) + "\u2026";
}

bool mentions_address(std::string_view text) {
  const auto* pattern = address_pattern();
  if (pattern == nullptr) return true;
  const icu::UnicodeString subject = filter_form(text);
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to `subject` instead of copying it, so the string has to outlive the
  // search.
  const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(subject, status));
  if (U_FAILURE(status)) return true;
  matcher->setTimeLimit(address_match_time_limit, status);
  const bool found = matcher->find(status);
  return found || U_FAILURE(status);
}

std::optional<std::string> sentence_title(std::string_view tidied) {
  auto sentence = tidy_whitespace(first_sentence(tidied));
  // Text that starts with "?" or "!" has an empty first sentence, so the whole text is judged
  // instead.
  if (!sentence) sentence = std::string(tidied);
  if (text::white_space_words(*sentence).size() < fewest_title_words ||
      text::grapheme_count(*sentence) < fewest_title_graphemes) {
    return std::nullopt;
  }
  return shorten_to_graphemes(*sentence, longest_sentence_title);
}

}  // namespace pelko::meetings
