/*
 * Checks the mapping from a recognition failure reason to the key of the message shown for it, and
 * the list of reasons. The list test fixes the order as well as the names, so adding or moving a
 * reason means changing both tests.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(RecognitionFailure, MessageKeyOfEachReason) {
  EXPECT_EQ(call(pelko_recognition_failure, R"({"reason":"loadFailed"})"), R"({"messageKey":"hud.recognitionLoadFailed"})");
  // Cancelling is a known reason with no message, so it gives a null key and not a refusal.
  EXPECT_EQ(call(pelko_recognition_failure, R"({"reason":"cancelled"})"), R"({"messageKey":null})");
  EXPECT_EQ(call(pelko_recognition_failure, R"({"reason":"microphoneMissing"})"), R"({"messageKey":"menu.noMicrophone"})");
  EXPECT_EQ(call(pelko_recognition_failure, R"({"reason":"microphoneDenied"})"),
            R"({"messageKey":"permissions.status.denied"})");
  EXPECT_EQ(call(pelko_recognition_failure, R"({"reason":"microphoneFailed"})"), R"({"messageKey":"hud.microphoneFailed"})");
  // Reasons match exactly: another case or an underscore spelling is refused like an unknown name.
  for (const char* request : {R"({"reason":"timeout"})", R"({"reason":null})", R"({"reason":"Cancelled"})",
                              R"({"reason":"load_failed"})", "{}", R"(["cancelled"])"}) {
    EXPECT_FALSE(call(pelko_recognition_failure, request)) << request;
  }
}

TEST(RecognitionFailure, ReasonsInTheirOrder) {
  // The cast gives the list one element type; a bare nullptr beside string literals would not let
  // it be deduced. All three arguments must give the same list.
  for (const char* argument : {static_cast<const char*>(nullptr), "", "{}"}) {
    EXPECT_EQ(call(pelko_recognition_failure_reasons, argument), R"({"reasons":["loadFailed","cancelled","microphoneMissing","microphoneDenied","microphoneFailed"]})");
  }
}

}  // namespace
}  // namespace pelko::testing
