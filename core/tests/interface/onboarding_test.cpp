/*
 * Checks the entry points behind the onboarding wizard by sending each a JSON request and
 * comparing the whole answer text. A request that an entry point refuses comes back from call as a
 * result that tests false, which is what the EXPECT_FALSE lines look for. The published constants
 * give the vocabulary for the rest: the step order decides what comes next, the question options
 * decide which answers survive, and the tryout resources are the ones readiness waits for. Stages
 * reported by readiness are in turn the stages the exit choice accepts.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(OnboardingConstants, PublishTheWizardsTables) {
  // The request plays no part here, so text that is not JSON still gets the tables. Object members
  // are expected in alphabetical order, while the arrays keep a meaningful order that the wizard's
  // steps and options follow.
  EXPECT_EQ(call(pelko_onboarding_constants, "not json"),
            R"({"aboutQuestions":[{"key":"purposes","multiple":true,"options":["messages","english","meetings",)"
            R"("lectures","subtitles","prompts","other"]},{"key":"occupation","multiple":false,"options":)"
            R"(["engineering","lead","sales_support","content","student","other"]},{"key":"source","multiple":false,)"
            R"("options":["google_ads","youtube","search","referral","social","other"]}],"restartSuspicionSeconds":10.0,)"
            R"("steps":["account","languages","permissions","tryout","usage","tour","about","done"],)"
            R"("tourPages":["secretary","pasteLast","hover","autoKeyboard","meeting","prompt"],)"
            R"("tryoutResources":["parakeet","vad","apple-speech-en"],"unskippable":["account","permissions"]})");
}

TEST(OnboardingProgress, StartsOverOnAStaleStepAndNamesTheNext) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // A missing, null, empty or unknown step falls back to the first one, and matching is
  // case-sensitive, so "Tour" also restarts at "account". A known step is looked up in the step
  // order: "permissions" is followed by "tryout" and is listed as unskippable, while "done" is
  // last and so has a null next.
  const Case cases[] = {
      {R"({})", R"({"current":"account","isSkippable":false,"next":"languages"})"},
      {R"({"rawCurrentStep":null})", R"({"current":"account","isSkippable":false,"next":"languages"})"},
      {R"({"rawCurrentStep":""})", R"({"current":"account","isSkippable":false,"next":"languages"})"},
      {R"({"rawCurrentStep":"Tour"})", R"({"current":"account","isSkippable":false,"next":"languages"})"},
      {R"({"rawCurrentStep":"permissions"})", R"({"current":"permissions","isSkippable":false,"next":"tryout"})"},
      {R"({"rawCurrentStep":"about"})", R"({"current":"about","isSkippable":true,"next":"done"})"},
      {R"({"rawCurrentStep":"done"})", R"({"current":"done","isSkippable":true,"next":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_onboarding_progress, c.request), c.answer) << c.request;
  // Only a string or null may stand for the step. A number is refused instead of restarting the
  // wizard.
  EXPECT_FALSE(call(pelko_onboarding_progress, R"({"rawCurrentStep":3})"));
  EXPECT_FALSE(call(pelko_onboarding_progress, "[]"));
}

TEST(OnboardingAboutAnswers, KeepsOnlyValidChoices) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // A multiple-choice answer comes out in the order of the published options, without duplicates,
  // unknown names or non-strings: other, meetings, other, dancing, 4 becomes meetings, other. A
  // lone string counts as a list of one. A single-choice question takes the first valid entry in
  // the request's order, so "student" wins over "lead" although "lead" comes earlier in the
  // options. A question left with nothing valid is omitted, and when no question is left the
  // answers are null.
  const Case cases[] = {
      {R"({"purposes":["other","meetings","other","dancing",4]})", R"({"answers":{"purposes":["meetings","other"]}})"},
      {R"({"purposes":"lectures"})", R"({"answers":{"purposes":["lectures"]}})"},
      {R"({"occupation":["pilot","student","lead"]})", R"({"answers":{"occupation":"student"}})"},
      {R"({"purposes":["x"],"occupation":"lead","source":"search"})",
       R"({"answers":{"occupation":"lead","source":"search"}})"},
      {R"({"occupation":null,"source":"YouTube"})", R"({"answers":null})"},
      {R"({"purposes":{"a":"other"},"source":7})", R"({"answers":null})"},
      {R"({})", R"({"answers":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_onboarding_about_answers, c.request), c.answer) << c.request;
  // Wrong kinds inside the object are dropped quietly, but the request itself must be an object.
  EXPECT_FALSE(call(pelko_onboarding_about_answers, R"(["other"])"));
}

TEST(OnboardingPreselectedLanguages, TickTheSystemLanguageBesideEnglish) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // The system language comes first and English second, and English is not listed twice when it is
  // the system language. A code that is not offered, such as "pt-BR", adds nothing, and neither
  // does null or a missing member.
  const Case cases[] = {
      {R"({"systemLanguageCode":"uk"})", R"(["uk","en"])"},
      {R"({"systemLanguageCode":"sr-Latn"})", R"(["sr-Latn","en"])"},
      {R"({"systemLanguageCode":"en"})", R"(["en"])"},
      {R"({"systemLanguageCode":"EN"})", R"(["en"])"},
      {R"({"systemLanguageCode":"pt-BR"})", R"(["en"])"},
      {R"({"systemLanguageCode":null})", R"(["en"])"},
      {R"({})", R"(["en"])"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_onboarding_preselected_languages, c.request), c.answer) << c.request;
  EXPECT_FALSE(call(pelko_onboarding_preselected_languages, R"({"systemLanguageCode":1})"));
}

TEST(OnboardingDictionariesGate, WaitsForADownloadTenMinutesAtMost) {
  struct Case {
    const char* request;
    bool start;
  };
  // Only a download holds the start back, and the limit is inclusive: 599.9 seconds still waits,
  // 600 starts. The other stages start at once, even "unavailable". A stage may be a plain string
  // or an object with one member whose value is null.
  const Case cases[] = {
      {R"({"stage":"downloading","secondsWaited":599.9})", false},
      {R"({"stage":"downloading","secondsWaited":600})", true},
      {R"({"stage":{"downloading":null},"secondsWaited":1})", false},
      {R"({"stage":"opening","secondsWaited":0})", true},
      {R"({"stage":"ready","secondsWaited":0})", true},
      {R"({"stage":{"unavailable":null},"secondsWaited":0})", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_onboarding_dictionaries_gate, c.request), c.start ? R"({"start":true})" : R"({"start":false})")
        << c.request;
  }
  // Stage names are case-sensitive, the object form must hold exactly one member with a null
  // value, and the seconds are required as a number even when the stage alone would settle the
  // answer.
  for (const char* request : {R"({"stage":"Ready","secondsWaited":0})", R"({"stage":{"ready":1},"secondsWaited":0})",
                              R"({"stage":{"ready":null,"opening":null},"secondsWaited":0})",
                              R"({"stage":"ready"})", R"({"stage":"ready","secondsWaited":"1"})"}) {
    EXPECT_FALSE(call(pelko_onboarding_dictionaries_gate, request)) << request;
  }
}

TEST(TryoutReadiness, UnavailableOutweighsPendingWhichOutweighsOpening) {
  struct Case {
    const char* request;
    const char* answer;
  };
  const char* pending = R"({"kind":"downloading","progress":null,"stage":"downloading"})";
  const char* ready = R"({"kind":"ready","stage":"ready"})";
  const char* unavailable = R"({"kind":"unavailable","stage":"unavailable"})";
  const char* opening = R"({"kind":"downloading","progress":null,"stage":"opening"})";
  // Without a resource list the three published tryout resources are awaited, and one with no
  // state counts as pending, so two ready ones are not enough. An empty list is ready at once. The
  // lowest known progress is reported: 0.4 and 0.25 give 0.25. An unknown kind such as "Ready"
  // means unavailable, yet a state or kind of the wrong type only means pending. A bare string is
  // not read as a list of one, or the last row would be ready.
  const Case cases[] = {
      {R"({"states":{}})", pending},
      {R"({"states":{"parakeet":{"kind":"ready"},"vad":{"kind":"ready"}}})", pending},
      {R"({"states":{"parakeet":{"kind":"ready"},"vad":{"kind":"ready"},"apple-speech-en":{"kind":"ready"}}})", ready},
      {R"({"resources":[],"states":{"x":1}})", ready},
      {R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"downloading","progress":0.4},"vad":{"kind":"ready"}}})",
       R"({"kind":"downloading","progress":0.4,"stage":"downloading"})"},
      {R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"downloading","progress":0.4},"vad":{"kind":"downloading","progress":0.25}}})",
       R"({"kind":"downloading","progress":0.25,"stage":"downloading"})"},
      {R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"downloading","progress":"half"},"vad":{"kind":"queued"}}})",
       pending},
      {R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"downloading"},"vad":{"kind":"unavailable"}}})",
       unavailable},
      {R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"opening"},"vad":{"kind":"ready"}}})", opening},
      {R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"opening"},"vad":{"kind":"queued"}}})", pending},
      {R"({"resources":["parakeet"],"states":{"parakeet":{"kind":"Ready"}}})", unavailable},
      {R"({"resources":["parakeet"],"states":{"parakeet":[]}})", pending},
      {R"({"resources":["parakeet"],"states":{"parakeet":{"kind":5}}})", pending},
      {R"({"resources":"parakeet","states":{"parakeet":{"kind":"ready"}}})", pending},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_tryout_readiness, c.request), c.answer) << c.request;
  // The states object is required, and a resource list holding a non-string is refused, although a
  // list that is not an array is tolerated above.
  for (const char* request : {R"({"states":[]})", R"({})", R"({"resources":["parakeet",7],"states":{}})"}) {
    EXPECT_FALSE(call(pelko_tryout_readiness, request)) << request;
  }
}

TEST(TryoutExitChoice, NamesHowTheTryoutStood) {
  struct Case {
    const char* stage;
    bool warming;
    const char* choice;
  };
  // The warming flag matters only once the stage is "ready", where it turns the choice into
  // "warming". "opening" reads as warming with or without it, and the other two stages ignore it.
  const Case cases[] = {
      {"downloading", false, "downloading"}, {"downloading", true, "downloading"}, {"opening", false, "warming"},
      {"opening", true, "warming"},          {"ready", false, "ready"},             {"ready", true, "warming"},
      {"unavailable", false, "unavailable"}, {"unavailable", true, "unavailable"},
  };
  for (const auto& c : cases) {
    // Starting from a std::string is needed because two character pointers cannot be joined with
    // +.
    const std::string request = std::string(R"({"stage":")") + c.stage + R"(","dictationWarmingUp":)" +
                                (c.warming ? "true" : "false") + "}";
    EXPECT_EQ(call(pelko_tryout_exit_choice, request), std::string(R"({"choice":")") + c.choice + "\"}") << request;
  }
  for (const char* request : {R"({"stage":"Ready","dictationWarmingUp":false})",
                              R"({"stage":"ready","dictationWarmingUp":1})", R"({"stage":"ready"})"}) {
    EXPECT_FALSE(call(pelko_tryout_exit_choice, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
