/*
 * Checks how one subtitle line is turned into the pieces to show, which text counts as its
 * translation, and how old two-column records become lines. Pieces and the resolved translation
 * share two rules: a translation that is present counts even when empty, and a line spoken in the
 * target language serves as its own translation. Answers are compared as exact text.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

// Returns the raw answer, empty when refused, so one helper serves both the accepted and the
// refused lines.
std::optional<std::string> pieces(const Value& line, const char* mode, const char* target = "ru") {
  return call(pelko_subtitle_line_pieces, json::write(Value{{"line", line}, {"mode", mode}, {"translationTarget", target}}));
}

std::optional<std::string> resolved(const Value& line, const char* target = "ru") {
  return call(pelko_subtitle_line_resolved_translation, json::write(Value{{"line", line}, {"translationTarget", target}}));
}

TEST(SubtitleLine, PiecesByLanguageMode) {
  const Value translated = {{"text", "Hello"}, {"language", "en"}, {"translated", "Привет"}, {"translatedLanguage", "ru"}};
  const Value russian_spoken = {{"text", "Да"}, {"language", "ru"}};
  struct Case {
    const char* name;
    Value line;
    const char* mode;
    const char* answer;
  };
  // In "russian" mode a line spoken in the target appears in the translated role, but in "both" it
  // appears once, as the original, and is not repeated. Unknown modes, including "BOTH" and the
  // empty string, act as "both". An empty original gives no piece, while an empty translation
  // does, with its language taken from translationTarget. Language codes are compared with case,
  // so "RU" is not "ru".
  const Case cases[] = {
      {"english shows the original", translated, "english", R"([{"language":"en","role":"original","text":"Hello"}])"},
      {"russian shows the translation", translated, "russian", R"([{"language":"ru","role":"translated","text":"Привет"}])"},
      {"both", translated, "both",
       R"([{"language":"en","role":"original","text":"Hello"},{"language":"ru","role":"translated","text":"Привет"}])"},
      {"unknown mode is both", translated, "BOTH",
       R"([{"language":"en","role":"original","text":"Hello"},{"language":"ru","role":"translated","text":"Привет"}])"},
      {"empty text in english", {{"text", ""}, {"translated", "x"}}, "english", "[]"},
      {"empty translation takes the target", {{"text", "Hi"}, {"translated", ""}}, "",
       R"([{"language":null,"role":"original","text":"Hi"},{"language":"ru","role":"translated","text":""}])"},
      {"spoken in the target", russian_spoken, "russian", R"([{"language":"ru","role":"translated","text":"Да"}])"},
      {"spoken in the target, both", russian_spoken, "both", R"([{"language":"ru","role":"original","text":"Да"}])"},
      {"another case is another language", {{"text", "Да"}, {"language", "RU"}}, "russian", "[]"},
      {"empty text spoken in the target", {{"text", ""}, {"language", "ru"}}, "russian", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces(c.line, c.mode), c.answer) << c.name;
}

TEST(SubtitleLine, ResolvedTranslation) {
  // The empty string is an answer in its own right; null is given only when there is no
  // translation and the line is in another language.
  EXPECT_EQ(resolved({{"text", "a"}, {"translated", ""}}), R"({"text":""})");
  EXPECT_EQ(resolved({{"text", "Да"}, {"language", "ru"}}), R"({"text":"Да"})");
  EXPECT_EQ(resolved({{"text", "Yes"}, {"language", "en"}}), R"({"text":null})");
}

TEST(SubtitleLine, RefusesBadLines) {
  // In turn: text missing, translated not a string, text not a string, and a line that is not an
  // object.
  for (const Value& line : {Value({{"translated", "x"}}), Value({{"text", "a"}, {"translated", 1}}),
                            Value({{"text", 1}}), Value("text")}) {
    EXPECT_FALSE(pieces(line, "both")) << line.dump();
    EXPECT_FALSE(resolved(line)) << line.dump();
  }
  // An unknown mode is accepted, but a missing one is refused, as is a missing translationTarget
  // below.
  EXPECT_FALSE(call(pelko_subtitle_line_pieces, R"({"line":{"text":""},"translationTarget":"ru"})"));
  EXPECT_FALSE(call(pelko_subtitle_line_resolved_translation, R"({"line":{"text":""}})"));
}

TEST(SubtitleLine, MigratesOldColumns) {
  struct Case {
    Value request;
    std::optional<std::string> answer;
  };
  // For subtitleSession the English column becomes the text and the Russian one its translation;
  // with Russian alone, that becomes the text with language "ru". For legacyDictation English is
  // the translation, so the text is empty when Russian is null. For secretary a lone English
  // column does not reach the line at all. Rule names are matched with case, and a missing rule or
  // a column that is a number is refused.
  const Case cases[] = {
      {{{"rule", "subtitleSession"}, {"english", "Hello"}, {"russian", "Привет"}},
       R"({"language":"en","text":"Hello","translated":"Привет","translatedLanguage":null})"},
      {{{"rule", "subtitleSession"}, {"russian", "Привет"}},
       R"({"language":"ru","text":"Привет","translated":null,"translatedLanguage":null})"},
      {{{"rule", "subtitleSession"}}, R"({"language":null,"text":"","translated":null,"translatedLanguage":null})"},
      {{{"rule", "secretary"}, {"english", "Hello"}},
       R"({"language":null,"text":"","translated":null,"translatedLanguage":null})"},
      {{{"rule", "legacyDictation"}, {"english", "Hello"}, {"russian", nullptr}},
       R"({"language":null,"text":"","translated":"Hello","translatedLanguage":null})"},
      {{{"rule", "Secretary"}}, std::nullopt},
      {{{"rule", "secretary"}, {"english", 1}}, std::nullopt},
      {{{"english", "a"}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_subtitle_line_migrate, json::write(c.request)), c.answer) << c.request.dump();
}

}  // namespace
}  // namespace pelko::testing
