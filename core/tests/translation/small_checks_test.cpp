/*
 * Checks a group of small translation entries by tables of requests and expected answers: download
 * state, text comparison, spoken source lookup, markdown splitting, language codes, target
 * availability and local model settings. Most rows compare the serialized answer as text, so key
 * order and number format count as well as the values. The markdown and language code tables
 * compare extracted or parsed values instead. A std::nullopt answer means that the entry refuses
 * the request.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The answer is the exact output text, with its keys in alphabetical order; std::nullopt stands
// for a refused request.
struct Case {
  std::string request;
  std::optional<std::string> answer;
};


// A start puts the old readiness aside as pending and shows a download without progress; a cancel
// brings the pending value back. While cancelling, a report of progress 0.5 changes nothing, but
// "ready" ends the cancelling and clears the pending value.
TEST(TranslationDownloadState, CancelIsNotUndoneByALateProgressReport) {
  // These fragments are spliced into requests and expected answers alike, so their keys have to be
  // in the order in which the entry writes them.
  const std::string needs = R"({"bytes":1200,"kind":"needsDownload"})";
  const std::string downloading = R"({"kind":"downloading","progress":null})";
  // A start during a download at 0.7 resets the progress to null but keeps the pending "p", so the
  // first readiness put aside survives. Pending values pass through unexamined, as "p" and 5 show.
  // A cancel with nothing pending falls back to needsDownload with null bytes. An update to a null
  // readiness is accepted, while one without the key is refused, and isCancelling must be a real
  // boolean, so 0 is refused.
  const Case cases[] = {
      {R"({"action":"start","current":{"readiness":)" + needs + R"(,"isCancelling":false}})",
       R"({"isCancelling":false,"pendingReadiness":)" + needs + R"(,"readiness":)" + downloading + "}"},
      {R"({"action":"cancel","current":{"readiness":)" + downloading + R"(,"pendingReadiness":)" + needs + R"(,"isCancelling":false}})",
       R"({"isCancelling":true,"pendingReadiness":)" + needs + R"(,"readiness":)" + needs + "}"},
      {R"({"action":"update","readiness":{"kind":"downloading","progress":0.5},"current":{"readiness":)" + needs +
           R"(,"pendingReadiness":)" + needs + R"(,"isCancelling":true}})",
       R"({"isCancelling":true,"pendingReadiness":)" + needs + R"(,"readiness":)" + needs + "}"},
      {R"({"action":"update","readiness":{"kind":"ready"},"current":{"readiness":)" + needs + R"(,"isCancelling":true}})",
       R"({"isCancelling":false,"pendingReadiness":null,"readiness":{"kind":"ready"}})"},
      {R"({"action":"update","readiness":)" + needs + R"(,"current":{"isCancelling":false}})",
       R"({"isCancelling":false,"pendingReadiness":)" + needs + R"(,"readiness":)" + needs + "}"},
      {R"({"action":"update","readiness":null,"current":{"readiness":{"kind":"ready"},"pendingReadiness":5,"isCancelling":false}})",
       R"({"isCancelling":false,"pendingReadiness":5,"readiness":null})"},
      {R"({"action":"cancel","current":{"isCancelling":false}})",
       R"({"isCancelling":true,"pendingReadiness":null,"readiness":{"bytes":null,"kind":"needsDownload"}})"},
      {R"({"action":"start","current":{"readiness":{"kind":"downloading","progress":0.7},"pendingReadiness":"p","isCancelling":true}})",
       R"({"isCancelling":false,"pendingReadiness":"p","readiness":)" + downloading + "}"},
      {R"({"action":"update","current":{"isCancelling":false}})", std::nullopt},
      {R"({"action":"Start","current":{"isCancelling":false}})", std::nullopt},
      {R"({"action":"start","current":{"isCancelling":0}})", std::nullopt},
      {R"({"action":"start","current":[]})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_download_state_apply, c.request), c.answer) << c.request;
}

// Runs of white space count as one space and the ends are trimmed, so an empty text equals a blank
// one. The no-break space counts as white space, and case still matters.
TEST(TranslationCheck, SameTextApartFromWhiteSpace) {
  const Case cases[] = {
      {R"({"a":" one  two\n","b":"one two"})", R"({"same":true})"},
      {R"({"a":"one\ttwo","b":"one\u00a0two"})", R"({"same":true})"},
      {R"({"a":"","b":" \n "})", R"({"same":true})"},
      {R"({"a":"One","b":"one"})", R"({"same":false})"},
      {R"({"a":"one"})", std::nullopt},
      {R"({"a":"one","b":1})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_check_same_text, c.request), c.answer) << c.request;
}

// A candidate counts up to 3600 seconds after its start, the limit included: with now at 5000 a
// start of 1400 matches and 1399.5 does not. A start in the future, such as 5000.5, does not count
// either.
TEST(TranslationCheck, SpokenSourceOfTheNewestMatch) {
  // With now at 3700 the ages are 3450 and 3600, so both candidates qualify and the later start
  // wins; with now at 5000 neither does. Equal starts go to the later entry in the list. A blank
  // selection matches nothing, even a candidate whose translation is empty. An unknown extra key
  // is ignored, but one malformed candidate refuses the request.
  const Case cases[] = {
      {R"({"selected":"Hello  world","nowSeconds":5000,"candidates":[{"spoken":"привет мир","translated":"Hello world\n","startedAtSeconds":1400}]})",
       R"({"spoken":"привет мир"})"},
      {R"({"selected":"x","nowSeconds":5000,"candidates":[{"spoken":"a","translated":"x","startedAtSeconds":1399.5}]})",
       R"({"spoken":null})"},
      {R"({"selected":"x","nowSeconds":5000,"candidates":[{"spoken":"a","translated":"x","startedAtSeconds":5000.5}]})",
       R"({"spoken":null})"},
      {R"({"selected":"x","nowSeconds":5000,"candidates":[{"spoken":"late","translated":"x","startedAtSeconds":250},
          {"spoken":"early","translated":"x","startedAtSeconds":100}],"extra":1})",
       R"({"spoken":null})"},
      {R"({"selected":"x","nowSeconds":3700,"candidates":[{"spoken":"late","translated":"x","startedAtSeconds":250},
          {"spoken":"early","translated":"x","startedAtSeconds":100}]})",
       R"({"spoken":"late"})"},
      {R"({"selected":"x","nowSeconds":300,"candidates":[{"spoken":"first","translated":"x","startedAtSeconds":250},
          {"spoken":"second","translated":" x","startedAtSeconds":250}]})",
       R"({"spoken":"second"})"},
      {R"({"selected":"  ","nowSeconds":300,"candidates":[{"spoken":"a","translated":"","startedAtSeconds":250}]})",
       R"({"spoken":null})"},
      {R"({"selected":"x","nowSeconds":300,"candidates":[]})", R"({"spoken":null})"},
      {R"({"selected":"x","nowSeconds":300,"candidates":[{"spoken":"a","translated":"x","startedAtSeconds":"250"}]})", std::nullopt},
      {R"({"selected":"x","nowSeconds":300,"candidates":[{"spoken":"a","startedAtSeconds":250}]})", std::nullopt},
      {R"({"selected":"x","candidates":[]})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_check_spoken_source, c.request), c.answer) << c.request;
}

TEST(MarkdownTranslationBlocks, MarkersStayOutOfTheText) {
  // Writes each block as [prefix|text], so a row shows exactly where the marker ends and the text
  // begins.
  const auto blocks = [](const std::string& markdown) {
    Value answer = call_json(pelko_markdown_translation_blocks, {{"markdown", markdown}});
    std::string joined;
    for (const Value& block : answer["blocks"]) joined += "[" + block["prefix"].get<std::string>() + "|" + block["text"].get<std::string>() + "]";
    return joined;
  };
  // A marker needs a space after it, so "#tag", "-item" and "3." are plain text. Seven hashes or
  // four digits are too many, while "007." is still a marker and so are digits of other scripts.
  // Indentation before a marker is dropped. Only one space belongs to the prefix, so the second
  // one in "#  two spaces" stays in the text. Lines are cut at the line feed, which leaves the
  // carriage return in the text, and blank lines give no block.
  const struct {
    std::string markdown;
    std::string blocks;
  } cases[] = {
      {"## Title", "[## |Title]"},
      {"####### Deep", "[|####### Deep]"},
      {"#tag\n-item\n    - indented", "[|#tag][|-item][- |indented]"},
      {"1. one\n007. two\n1234. four\n1.5 half\na. letter\n. dot", "[1. |one][007. |two][|1234. four][|1.5 half][|a. letter][|. dot]"},
      {"١٢. arabic", "[١٢. |arabic]"},
      {"3.", "[|3.]"},
      {"* a\r\n+ b\r\n", "[* |a\r][+ |b\r]"},
      {"#  two spaces", "[# | two spaces]"},
      {"", ""},
      {"\n \n\t\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(blocks(c.markdown), c.blocks) << c.markdown;
  EXPECT_EQ(call(pelko_markdown_translation_blocks, R"({"markdown":1})"), std::nullopt);
}

// The code keeps a script such as "Hant" or "Latn" and drops a region such as "BR". An identifier
// without a language part gives an empty code and counts as written with spaces, while null is
// refused.
TEST(TranslationLanguageCode, CodeAndWordSpacing) {
  const struct {
    const char* identifier;
    const char* code;
    bool spaces;
  } cases[] = {{"ja-JP", "ja", false}, {"zh-Hant", "zh-Hant", false}, {"zh-TW", "zh", true}, {"sr-Latn", "sr-Latn", true},
               {"pt-BR", "pt", true},  {"-x", "", true},                {"yue", "yue", false}, {"", "", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_translation_language_code, {{"identifier", c.identifier}}),
              (Value{{"code", c.code}, {"spacesBetweenWords", c.spaces}}))
        << c.identifier;
  }
  EXPECT_EQ(call(pelko_translation_language_code, R"({"identifier":null})"), std::nullopt);
}

// Sources are read in order, and an unavailable route ends the search at once. With "ru"
// unavailable the unknown route kind of "de" is not reached; with "de" first the same kind refuses
// the request. In the same way the source 1 is harmless after an unavailable "ru" but is refused
// when it comes first.
TEST(TranslationTargetAvailability, EveryRouteToTheTarget) {
  // A missing route does not end the search: "ru" without a route followed by a downloading "de"
  // gives needsDictionary, and notChecked is left for when nothing stronger is found. The target
  // itself needs no route when it is also a source. With no sources the target is ready, yet the
  // routes key must still be there.
  const Case cases[] = {
      {R"({"target":"en","sources":["ru","de"],"routes":{"ru":{"kind":"direct"},"de":{"kind":"needsDownload"}}})",
       R"({"from":null,"kind":"needsDictionary","selectable":false})"},
      {R"({"target":"en","sources":["ru","de"],"routes":{"ru":{"kind":"unavailable"},"de":{"kind":"ready"}}})",
       R"({"from":"ru","kind":"unsupported","selectable":false})"},
      {R"({"target":"en","sources":["de","ru"],"routes":{"ru":{"kind":"unavailable"},"de":{"kind":"ready"}}})", std::nullopt},
      {R"({"target":"en","sources":["ru"],"routes":{}})", R"({"from":null,"kind":"notChecked","selectable":false})"},
      {R"({"target":"en","sources":["ru","de"],"routes":{"de":{"kind":"downloading"}}})",
       R"({"from":null,"kind":"needsDictionary","selectable":false})"},
      {R"({"target":"en","sources":["en","ru"],"routes":{"ru":{"kind":"pivot"}}})", R"({"from":null,"kind":"ready","selectable":true})"},
      {R"({"target":"en","sources":[],"routes":{}})", R"({"from":null,"kind":"ready","selectable":true})"},
      {R"({"target":"en","sources":["ru"],"routes":{"ru":{"kind":""}}})", std::nullopt},
      {R"({"target":"en","sources":["ru",1],"routes":{"ru":{"kind":"unavailable"}}})",
       R"({"from":"ru","kind":"unsupported","selectable":false})"},
      {R"({"target":"en","sources":[1],"routes":{}})", std::nullopt},
      {R"({"target":"en","sources":[]})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_target_availability, c.request), c.answer) << c.request;
}

TEST(LocalModel, KeepTimeWarmthAndSelection) {
  // This entry takes no request. The limits it reports, 2, 15 and 30 minutes, are the ones the
  // rows below run into.
  EXPECT_EQ(call(pelko_local_model_keep_choices, nullptr),
            R"({"defaultMinutes":15,"maximumMinutes":30,"minimumMinutes":2,"raiseMinIntervalSeconds":120})");
  // Each request is a bare JSON value, so "null" is JSON null and the quoted 10 is a string.
  // Fractions are cut off, 7.9 to 7, and the result is held between 2 and 30. Anything that is no
  // number gives the default 15. 1e300 fits no integer type, so the upper limit has to be applied
  // before the conversion to an integer.
  const Case keep[] = {{"7.9", "7"}, {"2.5", "2"}, {"-4", "2"}, {"31", "30"}, {"1e300", "30"}, {"null", "15"},
                       {R"("10")", "15"}, {"{}", "15"}, {"12", "12"}};
  for (const auto& c : keep) EXPECT_EQ(call(pelko_local_model_keep_normalize, c.request), c.answer) << c.request;
  // The limit 0.9 itself counts as warm. A value that is no number answers false and is not
  // refused.
  const Case warm[] = {{"0.9", "true"}, {"0.8999", "false"}, {"1", "true"}, {R"("1")", "false"}, {"null", "false"}};
  for (const auto& c : warm) EXPECT_EQ(call(pelko_local_model_is_warm, c.request), c.answer) << c.request;
  // A chosen model that is not installed gives no active model, and nothing is assigned in its
  // place. Only without a choice is the first installed model in catalog order assigned: from 1,
  // "x", "b", "a" it is "b", since 1 is no name and "x" is not installed. An empty string is a
  // choice like any other. A catalog order that is not a list reads as empty, but a missing
  // installed list is refused.
  const Case selection[] = {
      {R"({"chosen":"b","installed":["a","b"]})", R"({"active":"b","autoAssigned":null})"},
      {R"({"chosen":"gone","installed":["a","b"],"catalogOrder":["a"]})", R"({"active":null,"autoAssigned":null})"},
      {R"({"chosen":"","installed":[""]})", R"({"active":"","autoAssigned":null})"},
      {R"({"installed":["a","b",3],"catalogOrder":[1,"x","b","a"]})", R"({"active":null,"autoAssigned":"b"})"},
      {R"({"chosen":null,"installed":["a"],"catalogOrder":"a"})", R"({"active":null,"autoAssigned":null})"},
      {R"({"chosen":1,"installed":[]})", std::nullopt},
      {R"({"catalogOrder":[]})", std::nullopt},
  };
  for (const auto& c : selection) EXPECT_EQ(call(pelko_intelligence_model_selection, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
