/*
 * Checks which first-dictation hints are shown for a set of state flags, and the defaults of a
 * first run. Missing flags count as false, so each row names just the flags that matter to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(FirstRun, FirstDictationHint) {
  struct Case {
    const char* request;
    bool menu_row, panel, completion_line;
  };
  // The completion line needs eligible and no earlier dictation. The menu row also needs
  // onboarding to be closed. The panel needs all of that plus a ready model, no panel shown before
  // and no dictation running. A null flag reads as false.
  const Case cases[] = {
      {"{}", false, false, false},
      {R"({"eligible":true})", true, false, true},
      {R"({"eligible":true,"modelReady":true})", true, true, true},
      {R"({"eligible":true,"modelReady":true,"panelShown":true})", true, false, true},
      {R"({"eligible":true,"modelReady":true,"dictationActive":true})", true, false, true},
      {R"({"eligible":true,"modelReady":true,"onboardingOpen":true})", false, false, true},
      {R"({"eligible":true,"modelReady":true,"hasDictated":true})", false, false, false},
      {R"({"eligible":null,"modelReady":true})", false, false, false},
  };
  for (const auto& c : cases) {
    // The keys are built in alphabetical order because the answer is compared as text.
    const std::string answer = std::string("{\"completionLine\":") + (c.completion_line ? "true" : "false") +
                               ",\"menuRow\":" + (c.menu_row ? "true" : "false") +
                               ",\"panel\":" + (c.panel ? "true" : "false") + "}";
    EXPECT_EQ(call(pelko_first_dictation_hint, c.request), answer) << c.request;
  }
  // Flags must be real booleans: 1 and "true" are refused, not converted.
  for (const char* request : {R"({"eligible":1})", R"({"panelShown":"true"})", "[]"}) {
    EXPECT_FALSE(call(pelko_first_dictation_hint, request)) << request;
  }
}

TEST(FirstRun, Defaults) {
  EXPECT_EQ(call(pelko_first_run_defaults, nullptr), R"({"termPresetID":"developers"})");
}

}  // namespace
}  // namespace pelko::testing
