#include "layout_fix/judge/judge.h"

#include <string>
#include <string_view>
#include <vector>

#include "json/keys.h"
#include "layout_fix/layout_fix/record.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

constexpr std::string_view layout_instruction =
    "Which of the two is a real word someone meant to type? Answer with exactly A or B.";

constexpr std::string_view typo_instruction =
    "The last word of the text may have a typo. A is the word exactly as typed; the other letters are possible "
    "corrections. Choose a correction only if it is clearly the word the person meant here. If no correction fits, "
    "answer A: keeping the word is a normal answer. Answer with exactly one letter.\n"
    "\n"
    "Example, the answer is B:\n"
    "Text: как у тебя првиет\n"
    "A: првиет\n"
    "B: привет\n"
    "C: приват\n"
    "\n"
    "Example, the answer is A (no correction fits):\n"
    "Text: вона працюе\n"
    "A: працюе\n"
    "B: працю\n"
    "C: праце";

constexpr std::string_view recheck_instruction =
    "One word of the text was corrected automatically, and the correction may be the wrong word. A is the word as it "
    "stands now; the other letters are other corrections of the same typo. Choose another letter only if it clearly "
    "fits the text better; otherwise answer A. Answer with exactly one letter.\n"
    "\n"
    "Example, the answer is B:\n"
    "Text: у меня придел терпения\n"
    "Word: придел\n"
    "A: придел\n"
    "B: предел\n"
    "\n"
    "Example, the answer is A:\n"
    "Text: в храме есть придел\n"
    "Word: придел\n"
    "A: придел\n"
    "B: предел";

// The reply's first word: up to the first white space after the leading white space.
std::string_view first_word(std::string_view reply) {
  std::size_t offset = 0;
  std::size_t start = reply.size();
  while (offset < reply.size()) {
    const std::size_t at = offset;
    const bool space = text::is_white_space(text::next_code_point(reply, offset));
    if (start == reply.size()) {
      if (!space) start = at;
    } else if (space) {
      return reply.substr(start, at - start);
    }
  }
  return reply.substr(start);
}

// Lines "<letter>: <option>", lettered from `first`.
void append_options(std::string& text, const std::vector<std::string>& options, char first) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    text += '\n';
    text += static_cast<char>(first + i);
    text += ": ";
    text += options[i];
  }
}

}  // namespace

json::Value layout_judge_question(const json::Value& request) {
  const json::Value record = record_object(request, {"a", "b"}, 2);
  const json::Keys keys(record);
  const auto a = keys.required<json::Text>("a");
  const auto b = keys.required<json::Text>("b");
  return {{"instruction", layout_instruction}, {"text", "A: " + a + "\nB: " + b}};
}

json::Value layout_judge_parse(const json::Value& request) {
  const json::Value record = record_object(request, {"answer"}, 1);
  const auto answer = json::Keys(record).required<json::Text>("answer");
  const std::string_view word = first_word(answer);
  if (word == "A") return {{"choice", "a"}};
  if (word == "B") return {{"choice", "b"}};
  return {{"choice", nullptr}};
}

json::Value typo_judge_question(const json::Value& request) {
  const json::Value record = record_object(request, {"typed", "previous", "options"}, 3);
  const json::Keys keys(record);
  const auto typed = keys.required<json::Text>("typed");
  const auto previous = keys.optional_null_refused<json::TextList>("previous", {});
  const auto options = keys.required<json::TextList>("options");
  json::Value text = nullptr;
  if (!options.empty() && options.size() <= 25) {
    std::string lines = "Text: ";
    for (const auto& word : previous) lines += word + ' ';
    lines += typed + "\nA: " + typed;
    append_options(lines, options, 'B');
    text = lines;
  }
  return {{"instruction", typo_instruction}, {"text", std::move(text)}};
}

json::Value typo_judge_recheck_question(const json::Value& request) {
  const json::Value record = record_object(request, {"phrase", "word", "options"}, 3);
  const json::Keys keys(record);
  const auto phrase = keys.required<json::Text>("phrase");
  const auto word = keys.required<json::Text>("word");
  const auto options = keys.required<json::TextList>("options");
  json::Value text = nullptr;
  if (options.size() >= 2 && options.size() <= 26) {
    std::string lines = "Text: ";
    lines += text::trim(phrase, text::is_white_space);
    lines += "\nWord: " + word;
    append_options(lines, options, 'A');
    text = lines;
  }
  return {{"instruction", recheck_instruction}, {"text", std::move(text)}};
}

json::Value typo_judge_parse(const json::Value& request) {
  const json::Value record = record_object(request, {"answer", "options"}, 2);
  const json::Keys keys(record);
  const auto answer = keys.required<json::Text>("answer");
  const auto options = keys.required<json::TextList>("options");
  const std::string_view word = first_word(answer);
  if (word == "A") return {{"action", "keep"}, {"text", nullptr}};
  for (std::size_t i = 0; i < options.size(); ++i) {
    std::string letter;
    text::append_utf8(letter, static_cast<char32_t>(U'B' + i));
    if (word == letter) return {{"action", "option"}, {"text", options[i]}};
  }
  return {{"action", nullptr}, {"text", nullptr}};
}

}  // namespace pelko::layout_fix
