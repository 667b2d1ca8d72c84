/*
 * Checks which microphone a dictation uses, given the identifiers of the available devices and an
 * optional preferred one. The answer separates having no preference from having one that could not
 * be met.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(DictationMicrophone, UsesThePreferredDeviceWhenPresent) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // A missing, empty, null or non-text preference means no choice was made, so fellBack stays
  // false; it is true only when a real preference is not in the list. Identifiers are compared
  // with their case, and list entries that are not texts are passed over.
  const Case cases[] = {
      {R"({"availableUIDs":["a","mic-1"],"preferred":"mic-1"})", R"({"fellBack":false,"resolvedUID":"mic-1"})"},
      {R"({"availableUIDs":["a"],"preferred":""})", R"({"fellBack":false,"resolvedUID":null})"},
      {R"({"availableUIDs":["a"]})", R"({"fellBack":false,"resolvedUID":null})"},
      {R"({"availableUIDs":["a"],"preferred":null})", R"({"fellBack":false,"resolvedUID":null})"},
      {R"({"availableUIDs":["a"],"preferred":7})", R"({"fellBack":false,"resolvedUID":null})"},
      {R"({"availableUIDs":["Mic-1"],"preferred":"mic-1"})", R"({"fellBack":true,"resolvedUID":null})"},
      {R"({"availableUIDs":[],"preferred":"mic-1"})", R"({"fellBack":true,"resolvedUID":null})"},
      {R"({"availableUIDs":[1,null,"mic-1"],"preferred":"mic-1"})", R"({"fellBack":false,"resolvedUID":"mic-1"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_dictation_microphone, c.request), c.answer) << c.request;
  for (const char* request : {"{}", R"({"availableUIDs":null})", R"({"availableUIDs":"mic-1","preferred":"mic-1"})"}) {
    EXPECT_FALSE(call(pelko_dictation_microphone, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
