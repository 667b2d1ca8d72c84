/*
 * Runs three JSON entry points over model ids such as "m@10": one cuts out the direction key, one
 * lists installed ids that a newer version replaces, one merges the bundled and network lists.
 * Table rows become requests for call_json, and the parsed answers are compared as values, with
 * the order of list entries counting. Requests that have to be refused go through call, whose
 * result must then test false.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(ModelCatalog, DirectionKeyIsTheTextBeforeTheFirstSeparator) {
  // The cut is at the first '@', so "a@1@2" gives "a". An id without '@' comes back whole, and
  // "@3" gives an empty key, not a refusal.
  const std::pair<const char*, const char*> cases[] = {
      {"tc-big/zle-en@1", "tc-big/zle-en"}, {"a@1@2", "a"}, {"plain", "plain"}, {"", ""}, {"@3", ""}};
  for (const auto& [id, key] : cases) {
    EXPECT_EQ(call_json(pelko_model_direction_key, Value{{"id", id}}), (Value{{"direction", key}})) << id;
  }
  for (const char* request : {R"({})", R"({"id":1})", R"(["a"])"}) EXPECT_FALSE(call(pelko_model_direction_key, request));
}

TEST(ModelCatalog, NewerVersionsOfTheSameModelMakeOlderOnesObsolete) {
  struct Case {
    const char* name;
    Value installed;
    Value obsolete;
  };
  // The key ends at the first '@' but the version starts after the last: "m@1@5" is version 5 of
  // "m" and beats "m@2". An id without a readable version is neither listed nor makes others
  // obsolete, so "m@1" stays when its only rival is 18446744073709551616, one above the 64-bit
  // maximum.
  const Case cases[] = {
      {"numeric, not text, order", {"m@1", "m@10", "m@2"}, {"m@1", "m@2"}},
      {"a plus sign is allowed", {"m@+7", "m@8"}, {"m@+7"}},
      {"letters after the digits give no version", {"m@7x", "m@8", "m@3"}, {"m@3"}},
      {"the version after the last separator", {"m@1@5", "m@2"}, {"m@2"}},
      {"other direction keys never count", {"a@1", "b@2"}, Value::array()},
      {"repetitions are kept", {"m@1", "m@1", "m@2"}, {"m@1", "m@1"}},
      {"above 64 bits is no version", {"m@18446744073709551616", "m@1"}, Value::array()},
      {"the largest version", {"m@18446744073709551615", "m@1"}, {"m@1"}},
      {"a bare sign is no version", {"m@+", "m@-", "m@", "m@0"}, Value::array()},
      {"nothing installed", Value::array(), Value::array()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_model_obsolete_versions, Value{{"installed", c.installed}}), (Value{{"obsolete", c.obsolete}}))
        << c.name;
  }
  // One element that isn't text refuses the whole request; it isn't skipped.
  for (const char* request : {R"({})", R"({"installed":"m@1"})", R"({"installed":["m@1",2]})"}) {
    EXPECT_FALSE(call(pelko_model_obsolete_versions, request)) << request;
  }
}

TEST(ModelCatalog, MergeLetsInstalledNetworkModelsHideShippedOnes) {
  const Value shippedOne{{"id", "m@1"}, {"name", "shipped"}};
  const Value shippedOther{{"id", "n@1"}};
  const Value networkTwo{{"id", "m@2"}};
  struct Case {
    const char* name;
    Value request;
    Value models;
  };
  // A shipped entry gives way to a higher network version only once that version is in
  // "installed"; until then "m@1" and "m@2" stand side by side. An equal id needs no install and
  // is replaced in position, which keeps "n@1" second. An empty result is null rather than an
  // empty array, and the stray 5 passes through untouched.
  const Case cases[] = {
      {"both empty", {{"network", Value::array()}}, nullptr},
      {"shipped only", {{"bundled", {shippedOne, 5}}}, {shippedOne, 5}},
      {"newer network version installed", {{"bundled", {shippedOne, shippedOther}}, {"network", {networkTwo}}, {"installed", {"m@2"}}},
       {shippedOther, networkTwo}},
      {"newer network version not installed", {{"bundled", {shippedOne}}, {"network", {networkTwo}}}, {shippedOne, networkTwo}},
      {"same id takes the shipped entry's place",
       {{"bundled", {shippedOne, shippedOther, networkTwo}}, {"network", {Value{{"id", "n@1"}, {"from", "network"}}}}},
       {shippedOne, Value{{"id", "n@1"}, {"from", "network"}}, networkTwo}},
      {"installed of the wrong kind counts as nothing", {{"bundled", {shippedOne}}, {"network", {networkTwo}}, {"installed", 3}},
       {shippedOne, networkTwo}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_model_catalog_merge, c.request), (Value{{"models", c.models}})) << c.name;
  }
  // A "network" of the wrong kind is refused, while a mistyped "installed" is tolerated.
  EXPECT_FALSE(call(pelko_model_catalog_merge, R"({"network":"m@1"})"));
}

}  // namespace
}  // namespace pelko::testing
