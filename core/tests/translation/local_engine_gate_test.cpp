/*
 * Pins the two checks around a local model run: admission before it, by model state and input
 * length, and the verdict on its outcome after it. A generated text is either returned unchanged
 * or refused with a reason and a detail. The small builders at namespace level make the expected
 * answers and the usual successful outcome, so the tables need to hold only the texts that vary.
 * Malformed requests are expected to give no value, which is distinct from a refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(LocalEngineAdmission, ModelFirstThenLength) {
  // An unresolved model is reported before the length is considered, even for 99999. The length
  // limit is inclusive: 6000 is admitted and 6001 is too long, while a negative length is
  // admitted. Integers must be written as such, so 12.0 is refused, as are a number beyond signed
  // 64 bits and a 1 in place of true.
  const struct {
    const char* request;
    std::optional<std::string> answer;
  } cases[] = {
      {R"({"modelResolved":false,"inputLength":99999})", R"({"refusal":"modelDownloading"})"},
      {R"({"modelResolved":true,"inputLength":6000})", R"({"refusal":null})"},
      {R"({"modelResolved":true,"inputLength":6001})", R"({"refusal":"tooLong"})"},
      {R"({"modelResolved":true,"inputLength":-5})", R"({"refusal":null})"},
      {R"({"modelResolved":true,"inputLength":12.0})", std::nullopt},
      {R"({"modelResolved":true,"inputLength":9223372036854775808})", std::nullopt},
      {R"({"modelResolved":1,"inputLength":1})", std::nullopt},
      {R"({"modelResolved":true})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_local_engine_admission, c.request), c.answer) << c.request;
}

// The detail key is present in the answer even when there is nothing to say, as null.
Value refused(const char* reason, Value detail = nullptr) {
  return {{"result", {{"kind", "refused"}, {"reason", reason}, {"detail", std::move(detail)}}}};
}

Value rewritten_answer(const std::string& text) { return {{"result", {{"kind", "rewritten"}, {"text", text}}}}; }

// Reports no leak and gives no verdict on entities, so a refusal here comes from comparing the two
// texts themselves.
Value checked(const std::string& original, const std::string& generated) {
  return call_json(pelko_local_engine_outcome,
                   {{"outcome", "ok"}, {"generatedText", generated}, {"containsLeakedControlTokens", false}, {"originalText", original}});
}

TEST(LocalEngineOutcome, EntitiesOfTheOriginalMustSurvive) {
  const Value lost = refused("failed", "сущности не сохранились");
  // Addresses, links, handles, numbers and words in capitals must reappear exactly; other words
  // may change. Capitals count from three letters, as PM may become p.m. but МЧС is checked, and
  // only as a whole word, so ABCdef and xABC are ignored. A number includes its separators and
  // currency sign: 1,250.00 is not matched by 1250, nor $30 by "30 dollars". A full stop at the
  // end of a sentence is not part of it.
  const struct {
    const char* original;
    const char* generated;
    bool kept;
  } cases[] = {
      {"Write to anna.k+work@mail.example.org today", "Please write to anna.k+work@mail.example.org.", true},
      {"Write to anna@mail.example.org", "Write to anna at mail.example.org", false},
      // The handle and the digits inside an address are covered by it.
      {"Mail x1@host.io now", "x1@host.io", true},
      {"See https://site.test/page?id=42 now", "Look: https://site.test/page?id=42", true},
      {"See https://site.test/a", "See site.test/a", false},
      {"Ask @maria about it", "Maria (@maria) knows", true},
      {"Meet at 5 PM", "Meet at 5 p.m.", true},
      {"Call ACME about order 1,250.00", "Ring ACME about order 1,250.00", true},
      {"Call ACME about order 1,250.00", "Ring ACME about order 1250", false},
      {"Call ACME now", "Call Acme now", false},
      {"Звоните в МЧС", "Позвоните в МЧС", true},
      {"Version 2", "Version two", false},
      {"Version 2", "Version 2.", true},
      {"Cost $30 total", "It costs $30", true},
      {"Cost $30 total", "It costs 30 dollars", false},
      {"ABCdef and xABC", "nothing", true},
      {"a 12.", "12", true},
      {"١٢ apples", "١٢ pommes", true},
  };
  for (const auto& c : cases) {
    // A kept text must come back whole, not merely be accepted.
    EXPECT_EQ(checked(c.original, c.generated), c.kept ? rewritten_answer(c.generated) : lost) << c.original << " → " << c.generated;
  }
}

TEST(LocalEngineOutcome, LeaksAndReports) {
  EXPECT_EQ(checked("Hi ACME", "<think>x</think> Hi ACME"), refused("failed", "утечка служебной разметки"));
  EXPECT_EQ(checked("Hi ACME", "Hi ACME<|im_end|>"), refused("failed", "утечка служебной разметки"));
  // The text has lost ACME and also holds a marker; the entity check runs first, so its detail is
  // the one reported.
  EXPECT_EQ(checked("Hi ACME", "<|im_end|>"), refused("failed", "сущности не сохранились"));
  // Outer whitespace is neither trimmed nor a reason to refuse.
  EXPECT_EQ(checked("x", "  kept as is \n"), rewritten_answer("  kept as is \n"));
  // The outcomes "cancelled" and "failedMissing" have no reason of their own and map to timedOut
  // and modelDownloading. With originalText null the text is not searched for markup, so "<think>"
  // passes and the caller's flag alone decides about leaks. A null entitiesPreserved means no
  // verdict, not a failed one.
  const struct {
    const char* request;
    Value answer;
  } cases[] = {
      {R"({"outcome":"failed"})", refused("failed", "модель отказала")},
      {R"({"outcome":"paused"})", refused("paused")},
      {R"({"outcome":"timedOut"})", refused("timedOut")},
      {R"({"outcome":"cancelled"})", refused("timedOut")},
      {R"({"outcome":"failedMissing"})", refused("modelDownloading")},
      {R"({"outcome":"ok","generatedText":"<think>","containsLeakedControlTokens":false,"originalText":null})", rewritten_answer("<think>")},
      {R"({"outcome":"ok","generatedText":"t","entitiesPreserved":false,"containsLeakedControlTokens":false})",
       refused("failed", "сущности не сохранились")},
      {R"({"outcome":"ok","generatedText":"t","entitiesPreserved":null,"containsLeakedControlTokens":true})",
       refused("failed", "утечка служебной разметки")},
      // The caller's verdict on entities counts only without an original to check.
      {R"({"outcome":"ok","generatedText":"t","entitiesPreserved":false,"containsLeakedControlTokens":false,"originalText":"s"})",
       rewritten_answer("t")},
  };
  // The parse result is dereferenced without a check, so a request in this table must be
  // well-formed JSON.
  for (const auto& c : cases) EXPECT_EQ(call_json(pelko_local_engine_outcome, *json::parse(c.request)), c.answer) << c.request;
  // A successful outcome must bring both the text and the leak flag, and entitiesPreserved must be
  // a boolean if it is not null.
  for (const char* bad : {R"({"outcome":"ok","generatedText":"t"})", R"({"outcome":"ok","containsLeakedControlTokens":false})",
                          R"({"outcome":"ok","generatedText":"t","entitiesPreserved":1,"containsLeakedControlTokens":false})",
                          R"({"outcome":"OK"})", R"({})"}) {
    EXPECT_EQ(call(pelko_local_engine_outcome, bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace pelko::testing
