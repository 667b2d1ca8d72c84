/*
 * Fixes the set of language codes and the helpers built on it: exact matching, the published
 * lists, the short badges, and two small functions over lists of texts. Some tests call the C++
 * functions and constants directly, others go through the JSON entry points, so both views must be
 * kept in step when a language is added.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "entry_call.h"
#include "json/reader.h"
#include "translation/languages/language_codes.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(LanguageCodes, OnlyTheExactCodesAreSupported) {
  for (const std::string_view code : languages::canonical_order) {
    EXPECT_TRUE(languages::is_supported_language(code)) << code;
  }
  // There is no folding or trimming: another letter case, a region, a bare "sr" or "zh" without
  // its script, and a trailing space each make a code unsupported.
  for (const char* text : {"EN", "Ru", "en-US", "en_US", "sr", "zh", "zh-hans", "zh-CN", "uk ", "", "sr-cyrl"}) {
    EXPECT_FALSE(languages::is_supported_language(text)) << text;
  }
}

TEST(LanguageCodes, ListEntriesAnswerTheirArraysWhateverTheArgument) {
  struct Case {
    Entry entry;
    const char* answer;
  };
  const Case cases[] = {
      {pelko_translation_target_canonical_order,
       R"(["en","ru","uk","de","es","fr","it","nl","pl","pt","bg","hr","sl","sr-Cyrl","sr-Latn","ro","hi","ja","ko","zh-Hans","zh-Hant"])"},
      {pelko_supported_source_languages, R"(["en","ru","de","es","fr","it","pt","hi","ja","ko","zh-Hans","zh-Hant"])"},
      {pelko_supported_parakeet_languages, R"(["uk","nl","pl","bg","hr","sl","ro"])"},
      {pelko_proven_windows_languages, R"(["en","ru","de","es","fr"])"},
  };
  for (const auto& c : cases) {
    // The cast is needed because nullptr and the string literals would otherwise give the braced
    // list two different element types. An empty string is not valid JSON, yet the answer must be
    // the same.
    for (const char* request : {static_cast<const char*>(nullptr), "", "{}", "[1]"}) {
      EXPECT_EQ(call(c.entry, request), c.answer);
    }
  }
}

TEST(LanguageCodes, SourceAndParakeetListsSplitTheCodesButSerbian) {
  // A multiset and not a set, so that a code present in both lists shows up as a surplus entry.
  // The sizes add up as 12 + 7 + 2 = 21, the length of the canonical order.
  std::multiset<std::string_view> together(languages::supported_source_languages.begin(),
                                           languages::supported_source_languages.end());
  together.insert(languages::parakeet_languages.begin(), languages::parakeet_languages.end());
  together.insert("sr-Cyrl");
  together.insert("sr-Latn");
  EXPECT_EQ(together, std::multiset<std::string_view>(languages::canonical_order.begin(),
                                                      languages::canonical_order.end()));
}

TEST(LanguageCodes, ShortCodeBadges) {
  struct Case {
    const char* request;
    std::optional<std::string> answer;
  };
  // The badge for uk is UA, not the code in capitals. A supported language without a badge, such
  // as de, gets the same dash as an unknown, null or missing one, while a value that is not a
  // string refuses the request.
  const Case cases[] = {
      {R"({"language":"en"})", R"({"short":"EN"})"},
      {R"({"language":"ru"})", R"({"short":"RU"})"},
      {R"({"language":"uk"})", R"({"short":"UA"})"},
      {R"({"language":"de"})", "{\"short\":\"\u2014\"}"},
      {R"({"language":"EN"})", "{\"short\":\"\u2014\"}"},
      {R"({"language":"nonsense"})", "{\"short\":\"\u2014\"}"},
      {R"({"language":null})", "{\"short\":\"\u2014\"}"},
      {R"({})", "{\"short\":\"\u2014\"}"},
      {R"({"language":7})", std::nullopt},
      {R"({"language":true})", std::nullopt},
      {R"({"language":["en"]})", std::nullopt},
      {R"(["en"])", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_language_short_code, c.request), c.answer) << c.request;
}

// A match leaves the position one past it, so repeated calls find later duplicates: index 0 gives
// 1, index 2 gives 3. A failed search leaves it at the end of the list, so a caller looking for
// another text from the start must reset it first.
TEST(LanguageCodes, AdvanceToTextSearchesOnwardFromThePosition) {
  const std::vector<std::string> texts = {"a", "b", "a"};
  std::size_t position = 0;
  EXPECT_TRUE(languages::advance_to_text(texts, position, "a"));
  EXPECT_EQ(position, 1u);
  EXPECT_TRUE(languages::advance_to_text(texts, position, "a"));
  EXPECT_EQ(position, 3u);
  EXPECT_FALSE(languages::advance_to_text(texts, position, "a"));
  EXPECT_EQ(position, 3u);
  position = 0;
  EXPECT_FALSE(languages::advance_to_text(texts, position, "c"));
  EXPECT_EQ(position, 3u);
}

TEST(LanguageCodes, TextsToJsonArrayKeepsOrderAndDuplicates) {
  const std::string_view texts[] = {"b", "a", "b"};
  EXPECT_EQ(languages::texts_to_json_array(texts), Value({"b", "a", "b"}));
  EXPECT_EQ(languages::texts_to_json_array({}), Value::array());
}

}  // namespace
}  // namespace pelko::testing
