#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SpeakerModelManifest, PinnedSingleFile) {
  const auto first = call(pelko_speaker_model_manifest, nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ(call(pelko_speaker_model_manifest, "{}"), first);
  const Value manifest = *json::parse(*first);
  EXPECT_EQ(manifest["id"], "speaker");
  EXPECT_EQ(manifest["cacheFolder"], "Models");
  EXPECT_EQ(manifest["modelDirectory"], "speaker");
  ASSERT_EQ(manifest["files"].size(), 1u);
  const Value& file = manifest["files"][0];
  EXPECT_EQ(file["path"], "speaker-embedding.onnx");
  EXPECT_EQ(file["bytes"], 29292687u);
  EXPECT_EQ(file["sha256"].get<std::string>().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(file["sha256"].get<std::string>().size(), 64u);
  const std::string base = manifest["downloadBase"];
  EXPECT_TRUE(base.starts_with("https://") && base.ends_with("/speaker/wespeaker-campplus-lm@1/")) << base;
  EXPECT_EQ((base + file["path"].get<std::string>()).find("//", 8), std::string::npos);
  for (const char* key : {"originalURL", "convertedURL"}) {
    EXPECT_TRUE(manifest[key].get<std::string>().starts_with("https://")) << key;
  }
}

TEST(MeetingDisplayedSummary, EditOrRendered) {
  struct Case {
    const char* name;
    Value request;
    const char* expected;
  };
  const Case cases[] = {
      {"no edit shows the rendered summary",
       {{"edited", nullptr}, {"renderedMarkdown", "# R"}, {"renderedPlainText", "R"}},
       R"({"markdown":"# R","plainText":"R"})"},
      {"an edit is shown in both forms", {{"edited", "# E\r\nx\ry"}, {"renderedMarkdown", "# R"}, {"renderedPlainText", "R"}},
       R"({"markdown":"# E\nx\ny","normalizedEdited":"# E\nx\ny","plainText":"# E\nx\ny"})"},
      {"a blank edit is no edit", {{"edited", " \n "}, {"renderedMarkdown", "# R"}, {"renderedPlainText", nullptr}},
       R"({"markdown":"# R"})"},
      {"an edit equal to the rendered summary is no edit",
       {{"edited", "# R\r\nx"}, {"renderedMarkdown", "# R\nx"}, {"renderedPlainText", nullptr}},
       R"({"markdown":"# R\nx"})"},
      {"an edit without a rendered summary", {{"edited", "E"}, {"renderedMarkdown", nullptr}, {"renderedPlainText", nullptr}},
       R"({"markdown":"E","normalizedEdited":"E","plainText":"E"})"},
      {"nothing at all", Value::object(), R"({})"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::write(call_json(pelko_meeting_displayed_summary, c.request)), c.expected) << c.name;
  EXPECT_FALSE(call(pelko_meeting_displayed_summary, R"({"edited":5})"));
}

}  // namespace
}  // namespace pelko::testing
