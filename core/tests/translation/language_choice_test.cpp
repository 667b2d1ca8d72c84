/*
 * Pins the rules for choosing languages and sources: the interface language, the language that
 * Cyrillic letters give away, the limits on selecting source languages, and the checked and
 * enabled state of picker rows. The tests are tables of a JSON request and the answer expected
 * from an entry point, with nullopt standing for a refused request. Answers are compared as text,
 * so key order and the order inside lists are part of what is tested. A few rows differ in a
 * single field to show which input decides.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

struct ChoiceCase {
  const char* request;
  std::optional<std::string> answer;
};

// A supported chosen language wins over the preferred list, in any letter case, as "DE" gives de.
// An unsupported one is passed over, so "pt" with fr-CA gives fr. The preferred list is then read
// in order by its primary part, with either a hyphen or an underscore before the region, and en is
// the last resort.
TEST(InterfaceLanguages, ListAndChoice) {
  EXPECT_EQ(call(pelko_interface_languages, nullptr), R"({"fallback":"en","languages":["uk","en","ru","de","es","fr","it"]})");
  // Bad types are treated in two ways. A preferred value that is not a list, or a list with one
  // non-string in it, is dropped whole, so ["ru",5] gives en and not ru. A chosen or platform
  // value of the wrong type refuses the request, while null there means the same as a missing key.
  const ChoiceCase cases[] = {
      {R"({"preferred":["ru-RU","en-US"]})", R"({"language":"ru"})"},
      {R"({"preferred":["pt-BR","uk_UA"]})", R"({"language":"uk"})"},
      {R"({"preferred":["zh-CN"]})", R"({"language":"en"})"},
      {R"({"chosen":"DE","preferred":["ru"]})", R"({"language":"de"})"},
      {R"({"chosen":"pt","preferred":["fr-CA"]})", R"({"language":"fr"})"},
      {R"({"chosen":"","preferred":[]})", R"({"language":"en"})"},
      {R"({"preferred":["ru",5]})", R"({"language":"en"})"},
      {R"({"preferred":"ru"})", R"({"language":"en"})"},
      {R"({"chosen":"it","platform":"windows"})", R"({"language":"it"})"},
      {R"({"chosen":null,"platform":null,"preferred":["IT-it"]})", R"({"language":"it"})"},
      {"{}", R"({"language":"en"})"},
      {R"({"chosen":7})", std::nullopt},
      {R"({"platform":true})", std::nullopt},
      {"[]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_interface_language, c.request), c.answer) << c.request;
}

TEST(CyrillicLanguage, DecisionsAndSwitches) {
  // Only letters that one of the two alphabets lacks decide: ё, ы and э point to ru, ї, і, є and ґ
  // to uk, in either case. A text with letters of both kinds, such as "і ы", stays undecided, as
  // does one with none. The Latin i is a different character from the Cyrillic і and decides
  // nothing.
  const ChoiceCase decisions[] = {
      {R"({"text":"ещё это"})", R"({"language":"ru"})"},
      {R"({"text":"їжак і ґанок"})", R"({"language":"uk"})"},
      {R"({"text":"привет"})", R"({"language":null})"},
      {R"({"text":"і ы"})", R"({"language":null})"},
      {R"({"text":"Ё"})", R"({"language":"ru"})"},
      {R"({"text":"ЇЖАК"})", R"({"language":"uk"})"},
      {R"({"text":"Latin i"})", R"({"language":null})"},
      {R"({"text":""})", R"({"language":null})"},
      {R"({"text":5})", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const auto& c : decisions) EXPECT_EQ(call(pelko_cyrillic_decisive_language, c.request), c.answer) << c.request;
  // An undecided output is no switch, even after uk input. An undecided input behaves as ru would:
  // "привет" followed by є is a switch, followed by ы it is not.
  const ChoiceCase switches[] = {
      {R"({"input":"і","output":"привет"})", R"({"switched":false})"},
      {R"({"input":"э","output":"ї"})", R"({"switched":true})"},
      {R"({"input":"привет","output":"є"})", R"({"switched":true})"},
      {R"({"input":"привет","output":"ы"})", R"({"switched":false})"},
      {R"({"input":"і","output":"ы"})", R"({"switched":true})"},
      {R"({"input":"і","output":"ї"})", R"({"switched":false})"},
      {R"({"input":"і"})", std::nullopt},
  };
  for (const auto& c : switches) EXPECT_EQ(call(pelko_cyrillic_language_switched, c.request), c.answer) << c.request;
}

TEST(SourceLanguages, SelectionQuestions) {
  // The rows cover seven entry points, so the entry travels with its request. A missing or null
  // sourceLanguages counts as an empty list, but an unknown code or one in the wrong case, such as
  // "EN", refuses the request.
  const struct {
    Entry entry;
    // The recognized list drops repeats and does not follow the request's order, while the
    // combined count takes the entries as given: ["ru","en","ru"] plus uk lists three languages
    // but counts 4. Unchecking needs the language to be in sourceLanguages and something else to
    // remain, and a parakeetLanguage can make up that remainder. The language held as
    // parakeetLanguage itself answers false.
    const char* request;
    // The cap disables only languages that are not selected yet: with en and ru under a cap of 2,
    // de is disabled and en is not. A cap of 0 or below disables de even when nothing is selected,
    // but not uk when it is the current parakeetLanguage. The cap must be an integer within signed
    // 64 bits, so 2.0 and 9223372036854775808, one above the maximum, are refused.
    std::optional<std::string> answer;
  } cases[] = {
      {pelko_source_language_actively_recognized, R"({"sourceLanguages":["en","ru"]})", R"({"recognized":["en","ru"]})"},
      {pelko_source_language_actively_recognized, R"({"sourceLanguages":["ru","en","ru"],"parakeetLanguage":"uk"})",
       R"({"recognized":["en","ru","uk"]})"},
      {pelko_source_language_combined_recognition_count, R"({"sourceLanguages":["ru","en","ru"],"parakeetLanguage":"uk"})",
       R"({"count":4})"},
      {pelko_source_language_combined_recognition_count, R"({"sourceLanguages":null})", R"({"count":0})"},
      {pelko_source_language_actively_recognized, R"({"sourceLanguages":["EN"]})", std::nullopt},
      {pelko_source_language_actively_recognized, R"({"sourceLanguages":"en"})", std::nullopt},
      {pelko_source_language_actively_recognized, R"({"parakeetLanguage":"xx"})", std::nullopt},
      {pelko_source_language_can_uncheck, R"({"language":"en","sourceLanguages":["en"]})", R"({"canUncheck":false})"},
      {pelko_source_language_can_uncheck, R"({"language":"en","sourceLanguages":["en"],"parakeetLanguage":"pl"})",
       R"({"canUncheck":true})"},
      {pelko_source_language_can_uncheck, R"({"language":"ru","sourceLanguages":["en","ru"]})", R"({"canUncheck":true})"},
      {pelko_source_language_can_uncheck, R"({"language":"pl","sourceLanguages":["en"],"parakeetLanguage":"pl"})",
       R"({"canUncheck":false})"},
      {pelko_source_language_can_uncheck, R"({"language":"de","sourceLanguages":["en","ru"]})", R"({"canUncheck":false})"},
      {pelko_source_language_can_uncheck, R"({"language":"xx","sourceLanguages":["en","ru"]})", std::nullopt},
      {pelko_source_language_disabled_by_cap, R"({"language":"de","sourceLanguages":["en","ru"],"effectiveCap":2})",
       R"({"disabled":true})"},
      {pelko_source_language_disabled_by_cap, R"({"language":"en","sourceLanguages":["en","ru"],"effectiveCap":2})",
       R"({"disabled":false})"},
      {pelko_source_language_disabled_by_cap, R"({"language":"de","sourceLanguages":["en","ru"],"effectiveCap":3})",
       R"({"disabled":false})"},
      {pelko_source_language_disabled_by_cap, R"({"language":"de","effectiveCap":0})", R"({"disabled":true})"},
      {pelko_source_language_disabled_by_cap, R"({"language":"de","effectiveCap":-1})", R"({"disabled":true})"},
      {pelko_source_language_disabled_by_cap, R"({"language":"uk","parakeetLanguage":"uk","effectiveCap":0})",
       R"({"disabled":false})"},
      {pelko_source_language_disabled_by_cap, R"({"language":"de","effectiveCap":2.0})", std::nullopt},
      {pelko_source_language_disabled_by_cap, R"({"language":"de","effectiveCap":9223372036854775808})", std::nullopt},
      {pelko_source_language_mutually_excluded_by, R"({"language":"pl","parakeetLanguage":"uk"})", R"({"excludedBy":"uk"})"},
      {pelko_source_language_mutually_excluded_by, R"({"language":"pl","parakeetLanguage":"pl"})", R"({"excludedBy":null})"},
      {pelko_source_language_mutually_excluded_by, R"({"language":"en","parakeetLanguage":"uk"})", R"({"excludedBy":null})"},
      {pelko_source_language_mutually_excluded_by, R"({"language":"zh-Hant","sourceLanguages":["zh-Hans"]})",
       R"({"excludedBy":"zh-Hans"})"},
      {pelko_source_language_mutually_excluded_by, R"({"language":"zh-Hans","sourceLanguages":["zh-Hant"]})",
       R"({"excludedBy":"zh-Hant"})"},
      {pelko_source_language_mutually_excluded_by, R"({"language":"zh-Hant","sourceLanguages":["zh-Hans","zh-Hant"]})",
       R"({"excludedBy":null})"},
      {pelko_source_language_mutually_excluded_by, R"({"language":"sr-Cyrl","sourceLanguages":["sr-Latn"]})",
       R"({"excludedBy":null})"},
      {pelko_source_language_translation_target_after, R"({"current":"de","sourceLanguages":["ja"]})", R"({"target":"de"})"},
      {pelko_source_language_translation_target_after, R"({"current":"de","sourceLanguages":[1]})", std::nullopt},
      {pelko_source_language_translation_target_after, R"({"current":"DE"})", std::nullopt},
  };
  // Exclusion works between two parakeet languages and between the two Chinese scripts, and names
  // the language that stands in the way. A language already selected is not excluded, so zh-Hant
  // beside zh-Hans answers null. The two Serbian scripts do not exclude each other.
  for (const auto& c : cases) EXPECT_EQ(call(c.entry, c.request), c.answer) << c.request;
  // With nothing selected, the candidates must be the full target list in its canonical order.
  const auto candidates = call_json(pelko_source_language_translation_target_candidates, json::Value::object());
  EXPECT_EQ(candidates["candidates"], call_json(pelko_translation_target_canonical_order, nullptr));
}

TEST(SourcePicker, RowsForMeetingsAndSubtitles) {
  // A fragment without outer braces, spliced into the requests below. The bare 7 and the entry
  // without an id are there to show that odd entries still get a row, unchecked and with their
  // source passed through as it came.
  const std::string lists = R"("applications":[{"id":"app1","name":"A"},{"id":"app2"},7],"microphones":[{"id":"mic1"},{"name":"no id"}])";
  // The mode decides which fields count. Meetings read application and microphone and ignore
  // selected, so mic1 stays unchecked in the third row; a microphone of 5 matches nothing and
  // leaves noMicrophone checked. Subtitles read selected, and its kind matters as well as its id:
  // app1 selected as "output" does not check the application row.
  const struct {
    std::string request;
    // In subtitles the noMicrophone row is enabled only while a microphone is selected, whereas in
    // meetings it is enabled whether checked or not. Both lists must be present as arrays, though
    // they may be empty.
    std::optional<std::string> answer;
  } cases[] = {
      {(R"({"mode":"subtitles","selected":{"kind":"output","id":"app1"},)" + lists + "}"),
       R"({"applications":[{"checked":false,"enabled":true,"source":{"id":"app1","name":"A"}},{"checked":false,"enabled":true,"source":{"id":"app2"}},)"
       R"({"checked":false,"enabled":true,"source":7}],"microphones":[{"checked":false,"enabled":true,"source":{"id":"mic1"}},)"
       R"({"checked":false,"enabled":true,"source":{"name":"no id"}}],"noMicrophone":{"checked":true,"enabled":false}})"},
      {(R"({"mode":"subtitles","selected":{"kind":"microphone","id":"mic1"},)" + lists + "}"),
       R"({"applications":[{"checked":false,"enabled":true,"source":{"id":"app1","name":"A"}},{"checked":false,"enabled":true,"source":{"id":"app2"}},)"
       R"({"checked":false,"enabled":true,"source":7}],"microphones":[{"checked":true,"enabled":true,"source":{"id":"mic1"}},)"
       R"({"checked":false,"enabled":true,"source":{"name":"no id"}}],"noMicrophone":{"checked":false,"enabled":true}})"},
      {(R"({"mode":"meeting","application":"app2","microphone":5,"selected":{"kind":"microphone","id":"mic1"},)" + lists + "}"),
       R"({"applications":[{"checked":false,"enabled":true,"source":{"id":"app1","name":"A"}},{"checked":true,"enabled":true,"source":{"id":"app2"}},)"
       R"({"checked":false,"enabled":true,"source":7}],"microphones":[{"checked":false,"enabled":true,"source":{"id":"mic1"}},)"
       R"({"checked":false,"enabled":true,"source":{"name":"no id"}}],"noMicrophone":{"checked":true,"enabled":true}})"},
      {R"({"mode":"meeting","microphone":"m","applications":[],"microphones":[{"id":"m"}]})",
       R"({"applications":[],"microphones":[{"checked":true,"enabled":true,"source":{"id":"m"}}],"noMicrophone":{"checked":false,"enabled":true}})"},
      {R"({"mode":"subtitles","applications":[],"microphones":[]})",
       R"({"applications":[],"microphones":[],"noMicrophone":{"checked":true,"enabled":false}})"},
      {R"({"mode":"subtitle","applications":[],"microphones":[]})", std::nullopt},
      {R"({"mode":"meeting","applications":[]})", std::nullopt},
      {R"({"mode":"meeting","applications":{},"microphones":[]})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_source_picker_rows, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
