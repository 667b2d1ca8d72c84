/*
 * Builds the JSON answers of the typo decider and the quoted word lists that its reason texts use.
 * The replace answer carries its own reversal: it works out the full text before and after the
 * change, then describes both directions as a count to delete and a text to type. The scorer's
 * keep answer is a plain keep whose reason is put together here.
 */
#include "layout_fix/typo/answer.h"

#include <algorithm>
#include <cstdio>

#include "layout_fix/layout_fix/language.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  // The loop has no step of its own because next_code_point moves the offset past the character it
  // reads.
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    switch (c) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
          char escaped[16];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
          out += escaped;
        } else {
          text::append_utf8(out, c);
        }
    }
  }
  out += '"';
}

}  // namespace


std::string quoted_text_list(const std::vector<std::string>& texts, std::size_t count) {
  std::string out = "[";
  // A count beyond the list is cut to its size, and an empty list gives [].
  count = std::min(count, texts.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    append_quoted(out, texts[i]);
  }
  return out + "]";
}

json::Value typo_keep_answer(bool explain, std::string_view why) {
  json::Value answer{{"action", "keep"}};
  if (explain) answer["why"] = std::string(why);
  return answer;
}

json::Value typo_ask_answer(std::string word, std::uint8_t language, const std::vector<std::string>& variants) {
  return {{"action", "ask"},
          {"word", std::move(word)},
          {"language", std::string(language_code(language))},
          {"variants", variants}};
}

json::Value typo_score_answer(const std::vector<std::string>& candidates, std::string left) {
  return {{"action", "score"}, {"candidates", candidates}, {"left", std::move(left)}};
}

json::Value typo_replace_answer(const ScreenedWord& word, std::string_view chosen,
                                const std::vector<std::string>& alternatives) {
  std::string boundary;
  text::append_utf8(boundary, word.boundary);
  const std::string typed = text::to_utf8(word.typed) + boundary;
  const std::u32string_view chars = word.typed;
  // The edges that screening trimmed off are put back around the chosen word. With "(teh)" typed,
  // start 1, end 4, a space as boundary and "the" chosen, the text is "(the) " and both delete
  // counts are 6.
  const std::string replacement = text::to_utf8(chars.substr(0, word.start)) + std::string(chosen) +
                                  text::to_utf8(chars.substr(word.end)) + boundary;
  return {{"action", "replace"},
          {"deleteCount", text::utf16_length(typed)},
          {"text", replacement},
          {"alternatives", alternatives},
          {"undo", {{"deleteCount", text::utf16_length(replacement)}, {"text", typed}}}};
}

json::Value model_keep_answer(bool explain, std::size_t count, const std::optional<std::vector<std::string>>& guesses) {
  const std::string hints = quoted_text_list(guesses.value_or(std::vector<std::string>{}), count);
  return typo_keep_answer(explain, "модель: кроме набранного нет кандидатов (подсказки macOS " + hints +
                                       ", формы словаря не нашлись)");
}

}  // namespace pelko::layout_fix
