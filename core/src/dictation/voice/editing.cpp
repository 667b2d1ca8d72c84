/*
 * Carries out spoken deletions and offers the tests on marks and following words that the
 * insertion commands share. The text is copied from left to right into an output, and a deletion
 * shortens what has been copied so far, so it reaches back only over text before the command and
 * sees the effect of earlier deletions.
 */
#include "dictation/voice/editing.h"

#include "text/unicode.h"

namespace pelko::voice {
namespace {

void drop_trailing_white_space(KeyedText& out) {
  std::size_t end = out.size();
  while (end > 0 && text::is_white_space(out.chars[end - 1])) --end;
  out.resize(end);
}

// Takes the spaces and tabs before the word as well, but stops at a line break: "раз два " becomes
// "раз", and "раз\nдва" becomes "раз\n". Marks attached to the word go with it.
void delete_last_word(KeyedText& out) {
  drop_trailing_white_space(out);
  std::size_t end = out.size();
  while (end > 0 && !text::is_white_space(out.chars[end - 1])) --end;
  while (end > 0 && is_space_or_tab(out.chars[end - 1])) --end;
  out.resize(end);
}

bool ends_sentence(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026'; }

void delete_last_sentence(KeyedText& out) {
  drop_trailing_white_space(out);
  // The marks closing the last sentence are stepped over first, or the search would stop at them.
  // In "Раз. Два." it then runs back to the first full stop and leaves "Раз.".
  std::size_t p = out.size();
  while (p > 0 && (is_mark(out.chars[p - 1]) || out.chars[p - 1] == U'\u2026')) --p;
  for (; p > 0; --p) {
    const char32_t x = out.chars[p - 1];
    // A sentence end counts only before white space, so the point in "3.5" is no boundary. A line
    // break is a boundary by itself and is kept.
    if (x == U'\n' || (ends_sentence(x) && p < out.size() && text::is_white_space(out.chars[p]))) {
      out.resize(p);
      return;
    }
  }
  out.resize(0);
}

}  // namespace

std::optional<Deletion> deletion_of(std::string_view lowered_phrase) {
  if (lowered_phrase == "удалить слово") return Deletion::last_word;
  if (lowered_phrase == "удалить предложение") return Deletion::last_sentence;
  if (lowered_phrase == "удалить все" || lowered_phrase == "удалить всё") return Deletion::everything_before;
  return std::nullopt;
}

// The ellipsis is not a mark here; the sentence functions above test for it separately.
bool is_mark(char32_t c) {
  return c == U'!' || c == U',' || c == U'.' || c == U':' || c == U';' || c == U'?';
}

std::optional<std::size_t> trailing_mark_before(const KeyedText& out, std::size_t floor) {
  std::size_t end = out.size();
  while (end > 0 && is_space_or_tab(out.chars[end - 1])) --end;
  // `floor` lets a caller shield text it has just inserted: for "да, " the comma at 2 is found
  // with a floor of 0, but not with a floor of 3.
  if (end == 0 || end <= floor || !is_mark(out.chars[end - 1])) return std::nullopt;
  return end - 1;
}

bool followed_by_plain_word(const KeyedText& text, std::size_t end, const std::vector<std::u32string>& phrases) {
  while (end < text.size() && is_space_or_tab(text.chars[end])) ++end;
  // At the end of the text there is no following word, so the phrase is taken as a command.
  if (end == text.size() || !text::is_lowercase(text.chars[end])) return false;
  for (const auto& phrase : phrases) {
    if (matches_word_at(text, end, phrase)) return false;
  }
  return true;
}

// The phrases must not be empty, since a match of length 0 could leave `s` where it is and the
// loop would not end.
KeyedText apply_deletion_commands(const KeyedText& text, const std::vector<DeletionCommand>& deletions,
                                  const std::vector<std::u32string>& phrases) {
  KeyedText out;
  std::size_t s = 0;
  while (s < text.size()) {
    const DeletionCommand* matched = nullptr;
    for (const auto& deletion : deletions) {
      if (matches_word_at(text, s, deletion.phrase)) {
        matched = &deletion;
        break;
      }
    }
    if (matched == nullptr) {
      out.append(text, s++, 1);
      continue;
    }
    const std::size_t end = s + matched->phrase.size();
    // A mark before the phrase settles that it is a command. "удалить слово из" is kept as words,
    // while "раз два. удалить слово три" becomes "раз три".
    if (!trailing_mark_before(out, 0) && followed_by_plain_word(text, end, phrases)) {
      out.append(text, s, end - s);
      s = end;
      continue;
    }
    switch (matched->action) {
      case Deletion::last_word: delete_last_word(out); break;
      case Deletion::last_sentence: delete_last_sentence(out); break;
      case Deletion::everything_before: out.resize(0); break;
    }
    s = end;
    // A mark directly after the phrase belongs to the command and goes with it. The white space
    // that follows is then skipped where it would open the text or double a gap; after other text
    // it stays to separate the words.
    if (s < text.size() && is_mark(text.chars[s])) ++s;
    if (out.empty()) {
      while (s < text.size() && text::is_white_space(text.chars[s])) ++s;
    } else if (text::is_white_space(out.chars.back())) {
      while (s < text.size() && is_space_or_tab(text.chars[s])) ++s;
    }
  }
  return out;
}

}  // namespace pelko::voice
