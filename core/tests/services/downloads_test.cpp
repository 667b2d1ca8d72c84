/*
 * Checks how download states and resource ids are classified, which resources are worth checking,
 * and how the remaining time is estimated. Every test sends JSON text and compares the answer as
 * text, so key order and number format count as well. A malformed request is expected to get no
 * answer, which is kept apart from a valid answer that says false or null.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(DownloadStates, ActiveAndRetryKindsAreApart) {
  struct Case {
    const char* kind;
    bool active;
    bool retry;
  };
  // The two flags are not opposites: "ready" and "extracting" have neither. Names must match
  // exactly, so a capital letter, a trailing space or an empty name also gives false for both, not
  // a refusal.
  const Case cases[] = {
      {"queued", true, false},     {"opening", true, false},        {"downloading", true, false},
      {"cancelling", true, false}, {"failed", false, true},         {"cancelled", false, true},
      {"notDownloaded", false, true}, {"ready", false, false},      {"extracting", false, false},
      {"Failed", false, false},    {"", false, false},              {"downloading ", false, false},
  };
  for (const auto& c : cases) {
    const std::string request = Value{{"kind", c.kind}}.dump();
    EXPECT_EQ(call(pelko_download_state_active, request), std::string(R"({"isActive":)") + (c.active ? "true}" : "false}"))
        << c.kind;
    EXPECT_EQ(call(pelko_download_state_offers_retry, request),
              std::string(R"({"offersRetry":)") + (c.retry ? "true}" : "false}"))
        << c.kind;
  }
  for (const char* request : {R"({"kind":3})", R"({"kind":null})", R"({})", R"(["queued"])"}) {
    EXPECT_FALSE(call(pelko_download_state_active, request)) << request;
    EXPECT_FALSE(call(pelko_download_state_offers_retry, request)) << request;
  }
}

TEST(DownloadResourceKind, FilesEachIdByItsPrefix) {
  struct Case {
    const char* id;
    const char* answer;
  };
  // A prefix counts only with its slash and in lower case, so "intelligence" alone is an ordinary
  // resource, while "translation/" with nothing after it is already a local model. Intelligence
  // and local models have a null label key; every other id here, even an empty one, gets a key
  // built from the whole id.
  const Case cases[] = {
      {"parakeet",
       R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":false,"labelKey":"downloads.resource.parakeet"})"},
      {"intelligence",
       R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":false,"labelKey":"downloads.resource.intelligence"})"},
      {"intelligence/qwen-1.5b",
       R"({"isAppleDictionary":false,"isIntelligenceModel":true,"isLocalModel":false,"labelKey":null})"},
      {"translation/catalog",
       R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":true,"labelKey":null})"},
      {"translation/", R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":true,"labelKey":null})"},
      {"Translation/en-ru",
       R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":false,"labelKey":"downloads.resource.Translation/en-ru"})"},
      {"apple-translation/en-de",
       R"({"isAppleDictionary":true,"isIntelligenceModel":false,"isLocalModel":false,"labelKey":"downloads.resource.apple-translation/en-de"})"},
      {"term-judge",
       R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":false,"labelKey":"downloads.resource.term-judge"})"},
      {"", R"({"isAppleDictionary":false,"isIntelligenceModel":false,"isLocalModel":false,"labelKey":"downloads.resource."})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_download_resource_kind, Value{{"id", c.id}}.dump()), c.answer) << c.id;
  }
  for (const char* request : {R"({"id":1})", R"({"id":null})", R"({})", "[]"}) {
    EXPECT_FALSE(call(pelko_download_resource_kind, request)) << request;
  }
}

TEST(DownloadsConstants, PublishesIdsAndPrefixesWhateverTheArgument) {
  const std::string answer =
      R"({"appleSpeech":{"de":"apple-speech-de","en":"apple-speech-en","es":"apple-speech-es","fr":"apple-speech-fr",)"
      R"("hi":"apple-speech-hi","it":"apple-speech-it","ja":"apple-speech-ja","ko":"apple-speech-ko",)"
      R"("pt":"apple-speech-pt","ru":"apple-speech-ru","zh-Hans":"apple-speech-zh-Hans","zh-Hant":"apple-speech-zh-Hant"},)"
      R"("appleTranslationPrefix":"apple-translation/","intelligencePrefix":"intelligence/",)"
      R"("localModelPrefix":"translation/","recognitionResources":["parakeet","vad","ctc","speaker"]})";
  // Not even an empty text, which is no valid JSON, changes the answer.
  for (const char* request : {static_cast<const char*>(nullptr), "", "{}"}) {
    EXPECT_EQ(call(pelko_downloads_constants, request), answer);
  }
}

TEST(DownloadsWorthChecking, DropsSpeechAssetsOfSupportedLanguagesNotChosen) {
  struct Case {
    const char* request;
    const char* resources;
  };
  // An asset is dropped only if its language has a published speech id, is supported and is not
  // chosen. In the second case "en" and "ru" go, but "uk" stays because the constants list no
  // speech id for it. "ja" in the third case stays because it is not supported. Order and
  // duplicates are kept.
  const Case cases[] = {
      {R"({"all":["parakeet","apple-speech-de","apple-speech-fr"],"sourceLanguages":["de"],"supportedSourceLanguages":["de","fr","uk"]})",
       R"(["parakeet","apple-speech-de"])"},
      {R"({"all":["apple-speech-en","vad","apple-speech-ru","apple-speech-uk","apple-speech-en"],"sourceLanguages":[],"supportedSourceLanguages":["en","ru","uk"]})",
       R"(["vad","apple-speech-uk"])"},
      {R"({"all":["apple-speech-en","apple-speech-en","apple-speech-ja"],"sourceLanguages":["en"],"supportedSourceLanguages":["en"]})",
       R"(["apple-speech-en","apple-speech-en","apple-speech-ja"])"},
      {R"({"all":["parakeet","apple-speech-de"],"sourceLanguages":[],"supportedSourceLanguages":[]})",
       R"(["parakeet","apple-speech-de"])"},
      {R"({"all":["apple-speech-zh-Hant","apple-speech-EN"],"sourceLanguages":[],"supportedSourceLanguages":["zh-Hant","EN"]})",
       R"(["apple-speech-EN"])"},
      {R"({"all":[],"sourceLanguages":["en"],"supportedSourceLanguages":["en"]})", "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_downloads_worth_checking, c.request), std::string(R"({"resources":)") + c.resources + "}")
        << c.request;
  }
  for (const char* request : {
           R"({"all":[],"sourceLanguages":[]})",
           R"({"all":["a",1],"sourceLanguages":[],"supportedSourceLanguages":[]})",
           R"({"all":[],"sourceLanguages":null,"supportedSourceLanguages":[]})",
           R"({"all":"parakeet","sourceLanguages":[],"supportedSourceLanguages":[]})",
       }) {
    EXPECT_FALSE(call(pelko_downloads_worth_checking, request)) << request;
  }
}

TEST(DownloadEta, EstimatesFromTheLastFifteenSecondsInStepsOfFive) {
  struct Case {
    const char* samples;
    std::optional<int> seconds;
  };
  // The rate comes from samples no more than 15 seconds older than the newest. For times 0, 20 and
  // 30 only the last two count: 0.1 in 10 seconds with 0.4 left gives 40. A raw 24 becomes 25, and
  // about 0.1 becomes 5, not 0. There is no estimate for a span of 2.5 seconds, for finished or
  // falling progress, or above 1,800 seconds: about 1,798 still gives 1800, but about 1,808 gives
  // null.
  const Case cases[] = {
      {"[[0,0.1],[10,0.2]]", 80},
      {"[[0,0.1],[3,0.2]]", 25},
      {"[[0,0],[10,0.5]]", 10},
      {"[[0,0.4],[3,0.5]]", 15},
      {"[[0,0.1],[10,0.99]]", 5},
      {"[[0,0],[10,0.01]]", 990},
      {"[[0,0],[20,0.5],[30,0.6]]", 40},
      {"[[1000.5,0],[1015.5,0.75]]", 5},
      {"[[-30,0],[-20,0.25],[-10,0.5]]", 20},
      {"[[0,0],[10,0.00553]]", 1800},
      {"[[0,0.2],[15,0.5],[16,0.55]]", std::nullopt},
      {"[[0,0],[4,0.001]]", std::nullopt},
      {"[[5,0.5]]", std::nullopt},
      {"[[0,0.5],[10,1]]", std::nullopt},
      {"[[0,0],[10,0.0055]]", std::nullopt},
      {"[[0,0],[2.5,0.5]]", std::nullopt},
      {"[[0,0.6],[10,0.5]]", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string request = std::string(R"({"samples":)") + c.samples + "}";
    // An absent estimate is expected as a JSON null inside a normal answer, not as a missing
    // answer.
    const std::string seconds = c.seconds ? std::to_string(*c.seconds) : "null";
    EXPECT_EQ(call(pelko_download_eta, request), R"({"seconds":)" + seconds + "}") << c.samples;
  }
}

TEST(DownloadEta, RefusesMalformedSamples) {
  // An empty list is malformed, although a single sample is valid and merely gives no estimate.
  // Times must rise strictly and fractions must lie between 0 and 1. The time 1e999 is beyond the
  // range of a double.
  for (const char* request : {
           R"({"samples":[]})", R"({"samples":[[0,1.2]]})", R"({"samples":[[0,-0.1]]})",
           R"({"samples":[[0,0.1],[0,0.2]]})", R"({"samples":[[5,0.1],[4,0.2]]})", R"({"samples":[[0,0.1,1]]})",
           R"({"samples":[[0]]})", R"({"samples":[[0,"0.5"]]})", R"({"samples":[{"t":0,"f":0}]})",
           R"({"samples":[[0,0.1],null]})", R"({"samples":null})", R"({"samples":"[[0,0]]"})", R"({})",
           R"({"samples":[[1e999,0.5]]})",
       }) {
    EXPECT_FALSE(call(pelko_download_eta, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
