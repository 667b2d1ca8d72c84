/*
 * Chooses the text under the pointer that is to be looked up, shortens it, and tells whether a
 * copied text belongs to a selection. Lengths and limits are counted in graphemes, so a cut never
 * splits a visible character, while positions within the strings are byte offsets.
 * choose_hover_text prefers the selection and passes its pick through shorten_for_display;
 * same_hover_text stands apart and compares normalized copies.
 */
#include "hover_subtitles/hover_choice/choice.h"

#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::hover_choice {
namespace {

std::string_view trimmed(std::string_view text) { return text::trim(text, text::is_white_space); }

// Without ellipses and white space, fully lower-cased.
std::string normalize_hover_text(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    const char32_t c = text::next_code_point(text, offset);
    if (c != U'…' && !text::is_white_space(c)) kept.append(text.substr(start, offset - start));
  }
  return text::lower_case(kept);
}

}  // namespace

std::string shorten_for_display(std::string_view text, std::uint64_t limit) {
  const std::string_view whole = trimmed(text);
  // No text has more graphemes than bytes, so most never need segmenting.
  if (whole.size() <= limit) return std::string(whole);
  const auto kept = text::grapheme_prefix(whole, limit);
  if (kept.end == whole.size()) return std::string(whole);
  std::string_view head = whole.substr(0, kept.end);
  // Cut before the last white space of the head, when it has one.
  for (std::size_t offset = head.size(); offset > 0;) {
    if (text::is_white_space(text::previous_code_point(head, offset))) {
      head = head.substr(0, offset);
      break;
    }
  }
  return std::string(head) + "…";
}

bool same_hover_text(std::string_view copied, std::string_view selection) {
  const std::string normal_copied = normalize_hover_text(copied);
  const std::string normal_selection = normalize_hover_text(selection);
  // An empty probe would be found in any text, so nothing to compare counts as no match.
  if (normal_copied.empty() || normal_selection.empty()) return false;
  const std::size_t copied_graphemes = text::grapheme_prefix(normal_copied, match_probe).graphemes;
  const auto selection_start = text::grapheme_prefix(normal_selection, match_probe);
  // A copied text shorter than the probe shortens the probe. "Hello wor…" against "hello world"
  // compares "hellowor" with the first 8 characters of "helloworld" and matches.
  const std::size_t n = std::min(copied_graphemes, selection_start.graphemes);
  const std::size_t probe_end = n == selection_start.graphemes ? selection_start.end : text::grapheme_prefix(normal_selection, n).end;
  const std::string_view probe = std::string_view(normal_selection).substr(0, probe_end);
  return normal_copied.starts_with(probe) || normal_copied.find(probe) != std::string::npos;
}

std::optional<HoverChoice> choose_hover_text(std::uint64_t limit, std::optional<std::int64_t> cursor_offset,
                                             const std::optional<std::string>& sentence,
                                             const std::optional<HoverSelection>& selection) {
  if (cursor_offset && selection) {
    const std::int64_t cursor = *cursor_offset;
    const std::string_view text = trimmed(selection->text);
    // start + length compared without overflowing: cursor - start < length.
    const bool inside = selection->start <= cursor && selection->length >= 1 &&
                        static_cast<std::uint64_t>(cursor) - static_cast<std::uint64_t>(selection->start) <
                            static_cast<std::uint64_t>(selection->length);
    // The length is taken before shortening, so it can exceed the limit. A blank selection falls
    // through to the sentence.
    if (inside && !text.empty()) return HoverChoice{shorten_for_display(text, limit), text::grapheme_count(text), true};
  }
  if (sentence) return HoverChoice{shorten_for_display(*sentence, limit), text::grapheme_count(*sentence), false};
  return std::nullopt;
}

}  // namespace pelko::hover_choice
