/*
 * Builds the prompt guidance for prose summaries from fixed texts. The shape picks one of three
 * text sets, the detail picks the sentence on length and the language picks the example; these are
 * joined around the shape's style text. An unknown value is not refused but takes a default:
 * paragraphs, normal and English.
 */
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// Filled by position with normal last, so the sentences below stand in the order short, long,
// middle.
struct ByDetail {
  std::string_view brief;
  std::string_view detailed;
  std::string_view normal;
};

struct ByLanguage {
  std::string_view english;
  std::string_view ukrainian;
  std::string_view russian;
};

// The style is appended directly to the count sentence and followed directly by the example, so it
// carries its own leading space and its closing colon and space.
struct ShapeTexts {
  ByDetail counts;
  std::string_view style;
  ByLanguage examples;
};

constexpr ShapeTexts paragraph_texts = {
    {"Write three to four short paragraphs.", "Write up to eight paragraphs.", "Write five to six paragraphs."},
    " Write flowing prose, not a list \u2014 no bullet points, no headings, no timestamps. Each paragraph should read "
    "like a short narrative passage, for example: ",
    {"The meeting began with a discussion of testing across several languages. The team confirmed the bot passed "
     "more than twenty checks.",
     "Зустріч почалася з обговорення тестування кількома мовами. Команда підтвердила, що бот пройшов понад двадцять "
     "перевірок.",
     "Встреча началась с обсуждения тестирования на нескольких языках. Команда подтвердила, что бот прошёл более "
     "двадцати проверок."}};

// The examples are JSON objects with their own quotes and go into the prompt as they stand. Keys
// are the same in the three languages and only the values are translated; the style text names the
// key "text", so the two have to change together.
constexpr ShapeTexts letter_texts = {
    {"Group the facts into one to two sections.", "Group the facts into up to four sections.",
     "Group the facts into two to three sections."},
    " Write flowing prose inside \"text\" \u2014 no bullet points, no headings, no timestamps. Each section should "
    "read like a short narrative passage, for example one section as JSON: ",
    {R"({"title": "Decisions", "text": "Decided to run the full check suite before the next release.", "factIDs": ["0", "3"]})",
     R"({"title": "Домовленості", "text": "Вирішили прогнати повний набір перевірок перед наступним релізом.", "factIDs": ["0", "3"]})",
     R"({"title": "Договорённости", "text": "Решили прогнать полный набор проверок перед следующим релизом.", "factIDs": ["0", "3"]})"}};

// This shape splits its prose over two keys, "discussed" and "decided", which the style text names
// as well.
constexpr ShapeTexts chapter_texts = {
    {"Group the facts into two to three chapters.", "Group the facts into up to six chapters.",
     "Group the facts into three to five chapters."},
    " Write flowing prose inside \"discussed\" and \"decided\" \u2014 no bullet points, no headings, no timestamps. "
    "Each chapter should read like two short narrative passages, for example one chapter as JSON: ",
    {R"({"title": "Testing across languages", "discussed": "The team discussed test coverage for Russian and Ukrainian input.", "decided": "Decided to run the full check suite before the next release.", "factIDs": ["0", "3"]})",
     R"({"title": "Тестування кількома мовами", "discussed": "Команда обговорила покриття тестами для українського вводу.", "decided": "Вирішили прогнати повний набір перевірок перед наступним релізом.", "factIDs": ["0", "3"]})",
     R"({"title": "Тестирование на нескольких языках", "discussed": "Команда обсудила покрытие тестами для русского и украинского ввода.", "decided": "Решили прогнать полный набор проверок перед следующим релизом.", "factIDs": ["0", "3"]})"}};

std::string prose_guidance(std::string_view detail, std::string_view language, std::string_view shape) {
  const bool paragraphs = shape != "letter" && shape != "chapters";
  const ShapeTexts& texts = paragraphs ? paragraph_texts : shape == "letter" ? letter_texts : chapter_texts;
  const std::string_view count = detail == "brief"      ? texts.counts.brief
                                 : detail == "detailed" ? texts.counts.detailed
                                                        : texts.counts.normal;
  const std::string_view example = language == "uk"   ? texts.examples.ukrainian
                                   : language == "ru" ? texts.examples.russian
                                                      : texts.examples.english;
  // With "brief", "uk" and "letter" the result is the sentence on one to two sections, the letter
  // style and the Ukrainian JSON example. The paragraph examples are bare text, so they alone get
  // quotes added around them.
  std::string guidance(count);
  guidance.append(texts.style);
  if (paragraphs) guidance += '"';
  guidance.append(example);
  if (paragraphs) guidance += '"';
  return guidance;
}

Value guidance_answer(const Keys& keys) {
  // All three keys are required here, although their values are not checked against a list.
  return {{"promptGuidance", prose_guidance(keys.required<json::Text>("detail"), keys.required<json::Text>("language"),
                                            keys.required<json::Text>("shape"))}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" char* pelko_summary_prose_guidance(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::guidance_answer);
}
