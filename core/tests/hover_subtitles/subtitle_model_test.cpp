/*
 * Drives the subtitle model through its JSON entry points. Each action is sent with a whole model
 * and answered with the next one, so the test itself carries the state from step to step. Because
 * the earlier model stays untouched, a test can try several actions from one point by leaving the
 * answer unassigned. Versions tie the parts together: an update with text raises the version, and
 * a translation names the version it was made from, which decides whether it is still accepted.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The maximum is signed so that tests can pass zero and negative limits.
Value new_model(const char* mode = "both", bool cleanup = false, std::int64_t max = 10) {
  return call_json(pelko_subtitle_model_new,
                   {{"languageMode", mode}, {"autoCleanup", cleanup}, {"translationTarget", "ru"}, {"maxParagraphs", max}});
}

// Applies an action and answers the next model; the answer's version goes to `version`.
Value apply(const Value& model, Value action, Value* version = nullptr) {
  // The version comes from the answer itself, beside the model, so it is read separately.
  const Value answer = call_json(pelko_subtitle_model_apply, {{"model", model}, {"action", std::move(action)}});
  if (version != nullptr) *version = answer["version"];
  return answer["model"];
}

Value update(const Value& model, const char* text, const char* language, Value* version = nullptr) {
  return apply(model, {{"kind", "updateOriginal"}, {"text", text}, {"language", language}}, version);
}

// The version is that of the original text the translation belongs to, not a new version for the
// model.
Value translate(const Value& model, std::int64_t version, const char* text) {
  return apply(model, {{"kind", "showTranslation"}, {"version", version}, {"text", text}, {"language", "ru"}});
}

TEST(SubtitleModel, NewModel) {
  // The whole text is compared, so a renamed, added or lost field fails here. A maximum of 0 comes
  // back as 1, the smallest limit kept.
  EXPECT_EQ(json::write(new_model("english", true, 0)),
            R"({"autoCleanup":true,"currentPhrase":null,"languageMode":"english","maxParagraphs":1,"omittedParagraphs":0,)"
            R"("paragraphs":[],"startsNewPhrase":true,"state":{"kind":"hidden"},"translationTarget":"ru","version":0})");
  EXPECT_EQ(new_model("both", false, -5)["maxParagraphs"], 1);
  EXPECT_EQ(call(pelko_subtitle_model_new, R"({"languageMode":"x","autoCleanup":false,"translationTarget":"ru","maxParagraphs":12.5})"),
            std::nullopt);
  EXPECT_EQ(call(pelko_subtitle_model_new, R"({"languageMode":"x","autoCleanup":false,"translationTarget":"ru","maxParagraphs":"12"})"),
            std::nullopt);
  EXPECT_EQ(call(pelko_subtitle_model_constants, nullptr), R"({"tailLength":60})");
}

TEST(SubtitleModel, GrowingPhraseAndVersions) {
  Value version;
  Value model = apply(new_model(), {{"kind", "starting"}});
  // The extra parentheses are needed: without them the preprocessor would split the braces at
  // their commas into more macro arguments.
  EXPECT_EQ(model["state"], (Value{{"kind", "localizedNotice"}, {"key", "hud.listening"}}));
  // Text that is blank after trimming changes nothing, so it neither opens a paragraph nor uses up
  // a version.
  const Value blank = update(model, " \n ", "en", &version);
  EXPECT_EQ(blank, model);
  EXPECT_EQ(version, 0);

  // Two updates of an unfinished phrase give versions 1 and 2 but one paragraph. The newer text
  // replaces the older one and loses its outer spaces, while startVersion stays at 1.
  model = update(update(model, "Hello", "en"), " Hello there ", "en", &version);
  EXPECT_EQ(version, 2);
  ASSERT_EQ(model["paragraphs"].size(), 1u);
  EXPECT_EQ(model["paragraphs"][0]["line"]["text"], "Hello there");
  EXPECT_EQ(model["paragraphs"][0]["startVersion"], 1);
  EXPECT_EQ(model["currentPhrase"], (Value{{"language", "en"}, {"text", "Hello there"}, {"version", 1}}));
  EXPECT_EQ(model["state"]["kind"], "lines");

  // Version 2 is accepted because it is not below startVersion 1 and is newer than the shown
  // translation, which then becomes 2.
  model = translate(model, 2, " Привет ");
  EXPECT_EQ(model["paragraphs"][0]["shownTranslation"], 2);
  EXPECT_EQ(model["paragraphs"][0]["line"]["translated"], "Привет");
  EXPECT_EQ(translate(model, 2, "Другое"), model);  // not newer
  EXPECT_EQ(translate(model, 0, "Другое"), model);  // below every paragraph

  // The language changes: the translation goes and older ones are stale.
  model = update(model, "Привет всем", "ru", &version);
  EXPECT_EQ(version, 3);
  // This reference points into model, so it must not be read once model is assigned again below.
  const Value& paragraph = model["paragraphs"][0];
  // The paragraph still starts at version 1, so startVersion alone would let a translation of
  // version 2 through. The bound of 3 is what turns it away, while version 3 itself passes.
  EXPECT_EQ(paragraph["invalidatedBelow"], 3);
  EXPECT_EQ(paragraph["startVersion"], 1);
  EXPECT_TRUE(paragraph["line"]["translated"].is_null());
  EXPECT_EQ(model["currentPhrase"]["version"], 3);
  EXPECT_EQ(translate(model, 2, "late"), model);
  EXPECT_EQ(translate(model, 3, "fresh")["paragraphs"][0]["line"]["translated"], "fresh");

  // A finished phrase opens a new paragraph; stopping keeps the version.
  model = update(apply(model, {{"kind", "finishPhrase"}}), "Next", "ru");
  EXPECT_EQ(model["paragraphs"].size(), 2u);
  model = apply(model, {{"kind", "stopped"}});
  EXPECT_EQ(model["paragraphs"].size(), 0u);
  EXPECT_EQ(model["state"], (Value{{"kind", "hidden"}}));
  // The count goes on after stopping: "Next" was version 4, so this text gets 5 although the
  // paragraphs are gone. Finishing, translating and stopping used up no version.
  update(model, "again", "en", &version);
  EXPECT_EQ(version, 5);
}

TEST(SubtitleModel, MaximumCountsParagraphsHeldAside) {
  Value model = new_model("both", false, 3);
  // The count of omitted paragraphs travels in the model, so it can be written here by hand. With
  // a maximum of 3, two omitted and one held paragraph fill the limit exactly.
  model["omittedParagraphs"] = 2;
  model = update(model, "one", "en");
  model = update(apply(model, {{"kind", "finishPhrase"}}), "two", "en");
  // Two held plus two omitted would make 4, so the omitted count gives way first and drops to 1.
  // Held paragraphs are dropped once it has reached 0, as "four" pushing out "one" shows below.
  EXPECT_EQ(model["omittedParagraphs"], 1);
  model = update(apply(model, {{"kind", "finishPhrase"}}), "three", "en");
  EXPECT_EQ(model["omittedParagraphs"], 0);
  EXPECT_EQ(model["paragraphs"].size(), 3u);
  model = update(apply(model, {{"kind", "finishPhrase"}}), "four", "en");
  ASSERT_EQ(model["paragraphs"].size(), 3u);
  EXPECT_EQ(model["paragraphs"][0]["line"]["text"], "two");
}

TEST(SubtitleModel, ShownLinesFollowModeAndCleanup) {
  Value model = update(apply(new_model("russian"), {{"kind", "starting"}}), "Hello", "en");
  EXPECT_EQ(model["state"]["kind"], "localizedNotice");  // nothing to show in Russian yet
  // Setting the mode that is already in force must give back an equal model.
  EXPECT_EQ(apply(model, {{"kind", "setLanguageMode"}, {"value", "russian"}}), model);
  // The lines are worked out again from the stored paragraph, so the English text appears without
  // another update.
  model = apply(model, {{"kind", "setLanguageMode"}, {"value", "english"}});
  EXPECT_EQ(model["state"]["lines"].size(), 1u);
  model = update(apply(model, {{"kind", "finishPhrase"}}), "World", "en");
  EXPECT_EQ(model["state"]["lines"].size(), 2u);
  // Cleanup cuts the shown lines to the newest one, here "World".
  model = apply(model, {{"kind", "setAutoCleanup"}, {"value", true}});
  ASSERT_EQ(model["state"]["lines"].size(), 1u);
  EXPECT_EQ(model["state"]["lines"][0]["text"], "World");
  model = apply(model, {{"kind", "problem"}, {"key", "subtitles.failed"}});
  EXPECT_EQ(model["state"], (Value{{"kind", "localizedProblem"}, {"key", "subtitles.failed"}}));
  // The answer is not stored, so model still holds the problem state afterwards.
  EXPECT_EQ(apply(model, {{"kind", "notice"}, {"text", "n"}})["state"], (Value{{"kind", "notice"}, {"text", "n"}}));
  EXPECT_EQ(apply(model, {{"kind", "setTranslationTarget"}, {"value", "uk"}})["translationTarget"], "uk");

  // A null state is accepted and handed back as null. A model with no state key at all is refused
  // in the next test.
  Value null_state = new_model();
  null_state["state"] = nullptr;
  EXPECT_TRUE(apply(null_state, {{"kind", "finishPhrase"}})["state"].is_null());
}

TEST(SubtitleModel, RefusedRequests) {
  const Value model = new_model();
  Value no_state = model;
  no_state.erase("state");
  Value bad_paragraph = model;
  bad_paragraph["paragraphs"] = {{{"line", {{"text", "a"}}}, {"language", "en"}, {"startVersion", 1}, {"shownTranslation", 0}}};
  // Kinds are case-sensitive, a notice needs its text, a version must be whole, and a request
  // needs an action. The bad paragraph has no invalidatedBelow and its line has no translated key.
  const Value requests[] = {
      {{"model", model}, {"action", {{"kind", "Starting"}}}},
      {{"model", model}, {"action", {{"kind", "notice"}}}},
      {{"model", model}, {"action", {{"kind", "showTranslation"}, {"version", 1.5}, {"text", "a"}, {"language", "ru"}}}},
      {{"model", no_state}, {"action", {{"kind", "starting"}}}},
      {{"model", bad_paragraph}, {"action", {{"kind", "starting"}}}},
      {{"model", model}},
  };
  for (const auto& request : requests) EXPECT_EQ(call(pelko_subtitle_model_apply, json::write(request)), std::nullopt) << request.dump();
}

}  // namespace
}  // namespace pelko::testing
