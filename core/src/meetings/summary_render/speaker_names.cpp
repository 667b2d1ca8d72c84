/*
 * Replaces placeholders such as "Speaker 2" in a text by the names stored under their numbers. The
 * scan stops at an "s" or "S", placeholder_at decides whether a whole placeholder stands there,
 * and the name lookup decides whether it is replaced.
 */
#include "meetings/summary_render/speaker_names.h"

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::meetings {
namespace {

constexpr std::string_view placeholder_word = "speaker";

bool is_word_character(char32_t c) { return c == '_' || text::is_alphanumeric(c); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Needs at <= text.size(), since the unsigned subtraction would wrap otherwise.
bool starts_with_word_ascii_case(std::string_view text, std::size_t at) {
  if (text.size() - at < placeholder_word.size()) return false;
  for (std::size_t i = 0; i < placeholder_word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != placeholder_word[i]) return false;
  }
  return true;
}

struct Placeholder {
  std::size_t end;
  std::string_view number;
};

// The placeholder that starts at `at`, when one does.
std::optional<Placeholder> placeholder_at(std::string_view text, std::size_t at) {
  if (!starts_with_word_ascii_case(text, at)) return std::nullopt;
  if (at > 0) {
    std::size_t before = at;
    if (is_word_character(text::previous_code_point(text, before))) return std::nullopt;
  }
  std::size_t digits = at + placeholder_word.size();
  // At most one space is skipped, so "speaker  2" with two spaces is no placeholder.
  if (digits < text.size() && text[digits] == ' ') ++digits;
  if (digits >= text.size() || !is_ascii_digit(text[digits]) || text[digits] == '0') return std::nullopt;
  std::size_t end = digits;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  // The number takes the whole run of digits, so "speaker 12" never matches the name of 1, and a
  // letter right after it, as in "speaker 2nd", rules the placeholder out.
  if (end < text.size()) {
    std::size_t after = end;
    if (is_word_character(text::next_code_point(text, after))) return std::nullopt;
  }
  return Placeholder{end, text.substr(digits, end - digits)};
}

}  // namespace

std::optional<std::string> speaker_name_for_number(std::string_view number, const json::Value* names) {
  if (names == nullptr || !names->is_object()) return std::nullopt;
  const auto found = names->find(number);
  if (found == names->end() || !found->is_string()) return std::nullopt;
  const auto name = text::trim(found->get_ref<const std::string&>(), text::is_white_space);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::string replace_speaker_placeholders(std::string_view text, const json::Value* names) {
  if (names == nullptr || !names->is_object() || names->empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find_first_of("sS"); at != std::string_view::npos; at = text.find_first_of("sS", at + 1)) {
    const auto placeholder = placeholder_at(text, at);
    if (!placeholder) continue;
    const auto name = speaker_name_for_number(placeholder->number, names);
    // Without a name, copied stays where it is, so the placeholder goes out unchanged with the
    // text around it.
    if (!name) continue;
    out.append(text.substr(copied, at - copied));
    out += *name;
    copied = placeholder->end;
    // The loop searches from at + 1. For "Speaker 2 said" end is 9, at becomes 8 and the search
    // resumes at 9; inserted names are not scanned.
    at = placeholder->end - 1;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace pelko::meetings
