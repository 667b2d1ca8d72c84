/*
 * Checks which output language and section titles a code selects, and whether an English pivot
 * text is already at hand. Output codes are matched exactly and anything else falls back to
 * English, whereas the pivot check is lenient about case and region.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SummaryLanguages, OutputLanguageAndTitles) {
  EXPECT_EQ(call(pelko_summary_output_language, R"({"language":"de"})"), R"({"code":"en","promptName":"English"})");
  EXPECT_EQ(call(pelko_summary_output_language, R"({"language":"RU"})"), R"({"code":"en","promptName":"English"})");
  EXPECT_EQ(call(pelko_summary_output_language, R"({"language":"uk"})"), R"({"code":"uk","promptName":"Ukrainian"})");
  const Value russian = call_json(pelko_summary_section_titles, {{"language", "ru"}});
  EXPECT_EQ(russian["action"], "Задачи");
  EXPECT_EQ(russian["combined"], "Главное");
  EXPECT_EQ(call_json(pelko_summary_section_titles, {{"language", "ru-RU"}})["action"], "Action Items");
  EXPECT_EQ(call(pelko_summary_section_languages, nullptr), R"({"languages":["en","uk","ru"]})");
}

TEST(SummaryLanguages, EnglishPivotSource) {
  struct Case {
    Value request;
    const char* source;
  };
  // An English original is chosen before any translation. `EN-us` and `En_gb` count as English but
  // `eng` does not, and a translated text holding just a space and a no-break space counts as
  // blank.
  const Case cases[] = {
      {{{"originalLanguage", "EN-us"}, {"translatedLanguage", "en"}, {"translatedText", "x"}}, "original"},
      {{{"originalLanguage", "uk"}, {"translatedLanguage", "en"}, {"translatedText", " \u00A0"}}, "needsTranslation"},
      {{{"originalLanguage", "uk"}, {"translatedLanguage", "En_gb"}, {"translatedText", "Text"}}, "existingTranslation"},
      {{{"translatedLanguage", "eng"}, {"translatedText", "Text"}}, "needsTranslation"},
      {{{"originalLanguage", nullptr}}, "needsTranslation"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_summary_english_pivot_source, c.request), Value({{"source", c.source}})) << c.request;
  }
  // A null or absent original language is accepted, but a number is refused.
  EXPECT_FALSE(call(pelko_summary_english_pivot_source, R"({"originalLanguage":5})"));
}

}  // namespace
}  // namespace pelko::testing
