/*
 * Turns runs of styled text into Markdown. Runs are cut into paragraphs at line feeds and at jumps
 * in font size; each paragraph is then rendered as a heading, a list item or plain text, and the
 * blocks are joined. Paragraphs only point into the run vector, so it must stay unchanged until
 * the last one is rendered.
 */
#include "terms/styled_text/markdown.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::styled_text {
namespace {

// A stretch of one run between line feeds.
struct Piece {
  std::string_view text;
  const StyledRun* run;
};

using Paragraph = std::vector<Piece>;

std::vector<Paragraph> paragraphs_of(std::span<const StyledRun> runs) {
  std::vector<Paragraph> paragraphs;
  Paragraph current;
  // Empty paragraphs are not stored, so several line feeds in a row leave no gap. The clear puts
  // the moved-from vector back into a known state.
  auto close = [&] {
    if (!current.empty()) paragraphs.push_back(std::move(current));
    current.clear();
  };
  // The size of the run that gave the last piece since a line feed, when there is one.
  bool has_last = false;
  double last_size = 0;
  for (const auto& run : runs) {
    const std::string_view text = run.text;
    std::size_t start = 0;
    bool first = true;
    while (true) {
      const std::size_t end = text.find('\n', start);
      const std::string_view piece = text.substr(start, end == text.npos ? text.npos : end - start);
      if (!piece.empty()) {
        // Only a run's first piece can continue the paragraph of the run before; later pieces
        // follow a line feed that has already closed it. Sizes 18 and 12 without a line feed
        // between them give two paragraphs, 12 and 12.4 give one.
        if (first && has_last && std::fabs(last_size - run.font_size) > 0.5) close();
        current.push_back({piece, &run});
        has_last = true;
        last_size = run.font_size;
      }
      if (end == text.npos) break;
      close();
      has_last = false;
      first = false;
      start = end + 1;
    }
  }
  close();
  return paragraphs;
}

bool is_bullet(char32_t c) {
  return c == U'\u2022' || c == U'\u2023' || c == U'\u2043' || c == U'\u00B7' || c == U'\u25AA' || c == U'\u25E6';
}

// Accepts a single bullet, or one to three numeric characters that end in ")" or "." or come with
// a tab. So "3)" gives "3." and "12\t" gives "12.", while "12" without a tab and "2024." give
// none.
std::optional<std::string> list_marker(std::string_view first_piece) {
  const std::string_view f = text::trim(first_piece, text::is_white_space);
  std::u32string characters;
  for (std::size_t offset = 0; offset < f.size();) characters += text::next_code_point(f, offset);
  if (characters.size() == 1 && is_bullet(characters[0])) return "-";
  std::string_view number = f;
  if (!characters.empty() && (characters.back() == U')' || characters.back() == U'.')) {
    number.remove_suffix(1);
    characters.pop_back();
  } else if (first_piece.find('\t') == first_piece.npos) {
    return std::nullopt;
  }
  if (characters.empty() || characters.size() > 3) return std::nullopt;
  for (const char32_t c : characters) {
    if (!is_numeric_character(c)) return std::nullopt;
  }
  return std::string(number) + ".";
}

std::string render_piece(const Piece& piece, bool heading) {
  const std::string_view t = trim_spaces_keep_line_breaks(piece.text);
  if (t.empty()) return std::string(piece.text);
  const std::size_t leading = piece.text.find_first_not_of(' ');
  const std::size_t trailing = piece.text.size() - 1 - piece.text.find_last_not_of(' ');
  std::string inner;
  // Monospaced text gets no bold or italic marks, as asterisks inside the backticks would show
  // literally.
  if (piece.run->is_monospaced) {
    inner = "`" + std::string(t) + "`";
  } else {
    inner = t;
    if (piece.run->is_bold && !heading) inner = "**" + inner + "**";
    if (piece.run->is_italic) inner = "*" + inner + "*";
  }
  // The spaces go back outside the marks, because Markdown does not take "** bold **" as emphasis.
  // For "  hi " in bold the result is "  **hi** ".
  return std::string(leading, ' ') + inner + std::string(trailing, ' ');
}

std::optional<std::string> render_paragraph(Paragraph paragraph, double body_size) {
  std::optional<std::string> marker;
  // A marker needs a piece after it; a paragraph that is only "1." stays plain text.
  if (paragraph.size() >= 2) {
    marker = list_marker(paragraph.front().text);
    if (marker) paragraph.erase(paragraph.begin());
  }
  double size = -INFINITY;
  for (const auto& piece : paragraph) size = std::fmax(size, piece.run->font_size);
  // fmax passes over NaN, so the size is still minus infinity when no piece has a usable one; the
  // body size then stands in.
  if (!std::isfinite(size)) size = body_size;
  const bool heading = !marker && size >= body_size * heading_ratio;
  std::string line;
  for (const auto& piece : paragraph) line += render_piece(piece, heading);
  const std::string_view trimmed = text::trim(std::string_view(line), text::is_white_space);
  if (trimmed.empty()) return std::nullopt;
  if (heading) return "## " + std::string(trimmed);
  if (marker) return *marker + " " + std::string(trimmed);
  return std::string(trimmed);
}

}  // namespace

std::string styled_runs_to_markdown(std::span<const StyledRun> all_runs) {
  std::vector<StyledRun> runs;
  for (const auto& run : all_runs) {
    // Empty runs go first, so that their font sizes do not count towards the body size.
    if (!run.text.empty()) runs.push_back(run);
  }
  if (runs.empty()) return "";
  const double body_size = body_font_size_of_runs(runs);
  std::vector<std::string> blocks;
  for (auto& paragraph : paragraphs_of(runs)) {
    if (auto block = render_paragraph(std::move(paragraph), body_size)) blocks.push_back(std::move(*block));
  }
  return join_styled_blocks(blocks);
}

}  // namespace pelko::styled_text
