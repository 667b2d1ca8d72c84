/*
 * Splits a dictionary article given as one line of text into word, pronunciation, part of speech,
 * senses and trailing sections. The article is first cut at "|", and what follows the word and
 * pronunciation is joined again into one body. The trailing sections are cut off that body before
 * the senses are looked for, so numbers inside them never start a sense. The helpers pass views
 * into the article or the body, which must outlive them, and text is copied only when it is stored
 * in the entry.
 */
#include "hover_subtitles/dictionary_article/article.h"

#include <algorithm>

#include "terms/styled_text/runs.h"
#include "text/pieces.h"
#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::dictionary_article {
namespace {

constexpr std::string_view headings[] = {"PHRASES", "PHRASAL VERBS", "DERIVATIVES", "ORIGIN", "USAGE"};
constexpr std::size_t pronunciation_limit = 60;

std::string_view trimmed(std::string_view text) { return text::trim(text, text::is_white_space); }

// The marks looked for are ə, ʃ, ʌ, ˈ, ˌ and ː, and a single one is enough.
bool has_pronunciation_mark(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    switch (text::next_code_point(text, offset)) {
      case U'\u0259': case U'\u0283': case U'\u028C': case U'\u02C8': case U'\u02CC': case U'\u02D0': return true;
      default: break;
    }
  }
  return false;
}

std::vector<std::string_view> parts_of(std::string_view article) {
  std::vector<std::string_view> parts;
  for (const auto piece : text::split_at(article, '|')) {
    if (const std::string_view part = trimmed(piece); !part.empty()) parts.push_back(part);
  }
  return parts;
}

// The definition, and the trailing sections cut at the headings in their fixed order.
std::string_view cut_sections(std::string_view body, std::vector<std::string>& extra) {
  std::size_t first = body.npos;
  // A heading that is missing gives npos, the largest value, so it never wins the minimum.
  for (const auto heading : headings) first = std::min(first, body.find(heading));
  if (first == body.npos) return body;
  std::string_view rest = body.substr(first);
  auto add = [&extra](std::string_view section) {
    if (!trimmed(section).empty()) extra.emplace_back(trimmed(section));
  };
  // The search goes on only in what is left, so a heading that stands before one listed earlier
  // stays inside the section being cut. "ORIGIN a DERIVATIVES b PHRASES c" gives "ORIGIN a
  // DERIVATIVES b" and "PHRASES c". A heading at position 0 begins the current section and cuts
  // nothing.
  for (const auto heading : headings) {
    const std::size_t at = rest.find(heading);
    if (at == rest.npos || at == 0) continue;
    add(rest.substr(0, at));
    rest.remove_prefix(at);
  }
  add(rest);
  return body.substr(0, first);
}

// "a • b • c" becomes three lines: "a", "• b" and "• c". Text before the first bullet gets no
// bullet, and makes no line when it is blank.
std::string laid_out_by_bullets(std::string_view sense) {
  constexpr std::string_view bullet = "\u2022";
  std::string laid_out;
  auto append = [&laid_out](std::string_view line) {
    if (!laid_out.empty()) laid_out += '\n';
    laid_out += line;
  };
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t at = sense.find(bullet, start);
    const std::string_view piece = trimmed(sense.substr(start, at == sense.npos ? sense.npos : at - start));
    if (!first) {
      append("\u2022 " + std::string(piece));
    } else if (!piece.empty()) {
      append(piece);
    }
    first = false;
    if (at == sense.npos) break;
    start = at + bullet.size();
  }
  return laid_out;
}

// The positions of the markers "1 ", "2 ", ... that stand at the start or after a space.
std::vector<std::size_t> sense_markers(std::string_view definition) {
  std::vector<std::size_t> markers;
  std::size_t from = 0;
  // Each number is searched for after the one before it, and the first number not found ends the
  // list. In "1 big 12 men 2 small" the "2 " inside "12 " is passed over because a 1 stands before
  // it, and the later "2 " is taken.
  for (unsigned long long n = 1;; ++n) {
    const std::string marker = std::to_string(n) + " ";
    std::size_t at = definition.find(marker, from);
    while (at != definition.npos && at > 0 && definition[at - 1] != ' ') at = definition.find(marker, at + 1);
    if (at == definition.npos) break;
    markers.push_back(at);
    from = at + marker.size();
  }
  return markers;
}

// "noun 1 a cat 2 a lion" gives the part of speech "noun" and the senses "a cat" and "a lion".
// Without a marker the whole definition is one sense and the part of speech stays unset.
void add_senses(std::string_view definition, ArticleEntry& entry) {
  definition = trimmed(definition);
  if (definition.empty()) return;
  const auto markers = sense_markers(definition);
  if (markers.empty()) {
    entry.senses.push_back(laid_out_by_bullets(definition));
    return;
  }
  if (const auto before = trimmed(definition.substr(0, markers.front())); !before.empty()) entry.part_of_speech = std::string(before);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const std::size_t end = i + 1 < markers.size() ? markers[i + 1] : definition.size();
    std::string_view sense = definition.substr(markers[i], end - markers[i]);
    std::size_t offset = 0;
    // Drops the marker's own number. It stops at the space after it, so a sense that itself begins
    // with a number keeps that: "1 40 days" leaves "40 days".
    while (offset < sense.size()) {
      std::size_t next = offset;
      if (!styled_text::is_numeric_character(text::next_code_point(sense, next))) break;
      offset = next;
    }
    sense = trimmed(sense.substr(offset));
    if (!sense.empty()) entry.senses.push_back(laid_out_by_bullets(sense));
  }
}

bool is_headword_punctuation(char32_t c) { return c == ',' || c == ';' || c == ':' || c == '.' || c == U'…'; }

}  // namespace

ArticleEntry parse_dictionary_article(std::string_view article) {
  ArticleEntry entry;
  const auto parts = parts_of(article);
  std::string body;
  // Without any "|" the word ends at the first space. With no parts at all the entry stays empty.
  if (parts.size() == 1) {
    const std::size_t space = parts[0].find(' ');
    entry.word = parts[0].substr(0, space);
    if (space != std::string_view::npos) body = parts[0].substr(space + 1);
  } else if (parts.size() >= 2) {
    entry.word = parts[0];
    std::size_t first_body = 1;
    // A second part that is too long or has no pronunciation mark belongs to the body.
    if (text::grapheme_count(parts[1]) < pronunciation_limit && has_pronunciation_mark(parts[1])) {
      entry.pronunciation = std::string(parts[1]);
      first_body = 2;
    }
    for (std::size_t i = first_body; i < parts.size(); ++i) {
      // The space keeps a sense number at the start of a part recognisable, since sense_markers
      // accepts a number only at the start or after a space.
      if (i > first_body) body += ' ';
      body += parts[i];
    }
  }
  add_senses(cut_sections(body, entry.extra), entry);
  return entry;
}

// Only the first word is considered: "cat, n." gives "cat", but a first word made of punctuation
// alone gives none, even if another word follows.
std::optional<std::string> headword(const ArticleEntry& entry) {
  const std::string_view word = entry.word;
  std::size_t start = 0;
  while (start < word.size()) {
    std::size_t next = start;
    if (!text::is_white_space(text::next_code_point(word, next))) break;
    start = next;
  }
  std::size_t end = start;
  while (end < word.size()) {
    std::size_t next = end;
    if (text::is_white_space(text::next_code_point(word, next))) break;
    end = next;
  }
  const std::string_view token = text::trim(word.substr(start, end - start), is_headword_punctuation);
  if (token.empty()) return std::nullopt;
  return std::string(token);
}

}  // namespace pelko::dictionary_article
