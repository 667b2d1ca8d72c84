/*
 * Checks how a language pair leads to a model route and a chunk strategy, whether an input fits
 * into a single call, and which strategy extraction uses. The tables are also tested by position,
 * so their order is part of the contract. Token sums are tested at the limit and at the ends of
 * the 64-bit range.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SummaryRoutes, RouteForALanguagePair) {
  struct Case {
    const char* name;
    Value request;
    const char* answer;
  };
  // Shared by the rows that reach a route, whether the model was found in the list or no list was
  // checked.
  const char* found =
      R"({"backend":"qwen","chunkStrategyID":"eight-k-v2","contextTokens":8192,"jointUseMeasured":false,)"
      R"("modelId":"qwen3.5-4b-q6_k","preset":"standard","promptVersion":"facts-v5","qualityMeasured":true})";
  // The pair is looked up before the installation: the first row lists the model and is still
  // refused for its pair. An empty `installed` array means that nothing is there, but an absent
  // one or a plain text skips the check. Entries that are not text, such as the 1, are passed
  // over.
  const Case cases[] = {
      {"pair outside the table", {{"sourceLanguage", "de"}, {"outputLanguage", "en"}, {"installed", {"qwen3.5-4b-q6_k"}}},
       R"({"refusal":"noRouteForLocalePair"})"},
      {"codes are exact", {{"sourceLanguage", "EN"}, {"outputLanguage", "en"}}, R"({"refusal":"noRouteForLocalePair"})"},
      {"installed model", {{"sourceLanguage", "uk"}, {"outputLanguage", "en"}, {"installed", {1, "qwen3.5-4b-q6_k"}}},
       found},
      {"nothing installed", {{"sourceLanguage", "uk"}, {"outputLanguage", "en"}, {"installed", Value::array()}},
       R"({"modelId":"qwen3.5-4b-q6_k","refusal":"modelNotInstalled"})"},
      {"no installation check without a list", {{"sourceLanguage", "ru"}, {"outputLanguage", "uk"}}, found},
      {"a text is no list", {{"sourceLanguage", "ru"}, {"outputLanguage", "uk"}, {"installed", "x"}}, found},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_summary_route, json::write(c.request)), c.answer) << c.name;
  EXPECT_FALSE(call(pelko_summary_route, R"({"sourceLanguage":"en"})"));
  EXPECT_FALSE(call(pelko_summary_route, R"({"sourceLanguage":"en","outputLanguage":1})"));
}

TEST(SummaryRoutes, TablesInTheirOrder) {
  const Value routes = call_json(pelko_summary_routes, nullptr)["routes"];
  ASSERT_EQ(routes.size(), 9u);
  EXPECT_EQ(routes[6]["id"], "qwen-eight-k-v2-uk-en");
  EXPECT_EQ(routes[6]["durationBucketMinutes"], 60);
  EXPECT_EQ(routes[0]["quality"]["artifactChecksum"].get<std::string>().size(), 7u + 64u);
  EXPECT_EQ(json::write(routes[0]["concurrency"]),
            R"({"artifactChecksum":"not-measured","measuredAt":0.0,"passed":false})");

  // Both one-shot members are null for this strategy, which is why it can never fit in one call
  // further down.
  EXPECT_EQ(call(pelko_summary_chunk_strategy_named, R"({"id":"eight-k-v2"})"),
            R"({"hardTokens":5000,"id":"eight-k-v2","oneShotContextTokens":null,"oneShotOutputReserveTokens":null,)"
            R"("outputReserveTokens":2500,"overlapTokens":300,"targetTokens":4000})");
  EXPECT_FALSE(call(pelko_summary_chunk_strategy_named, R"({"id":"Eight-K-v2"})"));
  const Value strategies = call_json(pelko_summary_chunk_strategies, nullptr)["strategies"];
  ASSERT_EQ(strategies.size(), 3u);
  EXPECT_EQ(strategies[2]["oneShotContextTokens"], 32000);
}

TEST(SummaryRoutes, OneShotTest) {
  const Value big = call_json(pelko_summary_chunk_strategy_named, {{"id", "thirty-two-k-v2"}});
  const Value eight = call_json(pelko_summary_chunk_strategy_named, {{"id", "eight-k-v2"}});
  // Takes the strategy by value and adds the two token counts to that copy, so `big` and `eight`
  // can be reused.
  const auto fits = [](Value strategy, const Value& input, const Value& prompt) {
    strategy["inputTokens"] = input;
    strategy["promptTokens"] = prompt;
    return call(pelko_summary_chunk_strategy_fits_one_shot, json::write(strategy));
  };
  // Input and prompt are added together: 24000 fits within the 32000 of context, and one token
  // more does not.
  EXPECT_EQ(fits(big, 20000, 4000), R"({"fitsOneShot":true})");
  EXPECT_EQ(fits(big, 20001, 4000), R"({"fitsOneShot":false})");
  EXPECT_EQ(fits(eight, 1, 1), R"({"fitsOneShot":false})");
  // The sum of -18e18 is below the signed 64-bit range, and wrapping would turn it into a large
  // positive number that does not fit.
  EXPECT_EQ(fits(big, -9000000000000000000, -9000000000000000000), R"({"fitsOneShot":true})");  // no wrap
  // Here wrapping would give -2, which would wrongly seem to fit.
  EXPECT_EQ(fits(big, INT64_MAX, INT64_MAX), R"({"fitsOneShot":false})");
  EXPECT_FALSE(fits(big, 1.5, 1));
  // 2^63 does not fit a signed 64-bit integer, so the request is refused rather than converted; a
  // fractional count is refused as well.
  EXPECT_FALSE(fits(big, 1, Value(9223372036854775808ULL)));
}

TEST(SummaryRoutes, ExtractionStrategy) {
  struct Case {
    const char* preset;
    const char* route;
    const char* strategy;
  };
  // Only the standard preset on `eight-k-v2` is moved to the smaller `four-k-v1`. An empty preset
  // is treated as standard, the larger route keeps its own strategy, and an empty route strategy
  // comes back empty.
  const Case cases[] = {{"standard", "eight-k-v2", "four-k-v1"},
                        {"essay", "eight-k-v2", "eight-k-v2"},
                        {"standard", "thirty-two-k-v2", "thirty-two-k-v2"},
                        {"", "eight-k-v2", "four-k-v1"},
                        {"brief", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_summary_extraction_chunk_strategy, {{"preset", c.preset}, {"routeStrategy", c.route}}),
              Value({{"chunkStrategyID", c.strategy}}))
        << c.preset << " " << c.route;
  }
}

}  // namespace
}  // namespace pelko::testing
