/*
 * Sends JSON request texts to two entries, pelko_whats_new_state and pelko_semantic_version, and
 * compares the answers as exact strings, so the order of keys and the spacing of an answer count
 * too. The first entry handles two operations: launch decides whether news is shown and which
 * build is stored, and page moves through slides. The stored build and the slide index travel in
 * the request, so no call here relies on an earlier one. A refused request gives an empty result,
 * which is different from an answer that says false.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(WhatsNewLaunch, ShowsUnseenNewsOfThisBuildAndStoresTheBuild) {
  struct Case {
    const char* fields;
    const char* answer;
  };
  // Both answers store build 120. The second does so without showing anything, so a launch that
  // shows nothing can still mark the build as seen.
  const char* shown = R"({"lastSeenBuild":"120","shouldShow":true})";
  const char* used_up = R"({"lastSeenBuild":"120","shouldShow":false})";
  // Builds arrive as text but compare as numbers: "+0120" equals "120", and "0110" is below it. A
  // stored build that is absent, null or "abc" counts as never seen, while a stored 130 is above
  // the current 120 and is not lowered. A current build that is no number ("1.2", empty, or
  // 18446744073709551616, one more than 64 unsigned bits hold) shows nothing and leaves the stored
  // value as it was. The stored text keeps the spelling of currentBuild, so "+120" comes back as
  // "+120".
  const Case cases[] = {
      {R"("currentBuild":"120","releaseBuild":"120","lastSeenBuild":"110")", shown},
      {R"("currentBuild":"120","releaseBuild":"120")", shown},
      {R"("currentBuild":"120","releaseBuild":"120","lastSeenBuild":null)", shown},
      {R"("currentBuild":"120","releaseBuild":"120","lastSeenBuild":"abc")", shown},
      {R"("currentBuild":"120","releaseBuild":"+0120","lastSeenBuild":"0110")", shown},
      {R"("currentBuild":"120","releaseBuild":"120","lastSeenBuild":"120")", used_up},
      {R"("currentBuild":"120","releaseBuild":"120","lastSeenBuild":"130")",
       R"({"lastSeenBuild":"130","shouldShow":false})"},
      {R"("currentBuild":"120","releaseBuild":"119","lastSeenBuild":"110")", used_up},
      {R"("currentBuild":"120","lastSeenBuild":"110")", used_up},
      {R"("currentBuild":"+120","releaseBuild":"120")", R"({"lastSeenBuild":"+120","shouldShow":true})"},
      {R"("currentBuild":"1.2","releaseBuild":"120","lastSeenBuild":"110")",
       R"({"lastSeenBuild":"110","shouldShow":false})"},
      {R"("currentBuild":"","releaseBuild":"120")", R"({"lastSeenBuild":null,"shouldShow":false})"},
      {R"("currentBuild":"18446744073709551616","releaseBuild":"120")", R"({"lastSeenBuild":null,"shouldShow":false})"},
  };
  for (const auto& c : cases) {
    // These three facts permit showing, so the builds of the case alone decide the answer. The
    // prefix ends in a comma because the fields of the case follow it directly.
    std::string request = R"({"operation":"launch","isExistingInstallation":true,"onboardingOpen":false,"slideCount":3,)";
    request.append(c.fields).append("}");
    EXPECT_EQ(call(pelko_whats_new_state, request), c.answer) << request;
  }
  // The builds would permit showing here, and one fact at a time forbids it: a new installation,
  // an open onboarding, or no slides. The answer still stores 120, so the next launch of the same
  // build finds nothing unseen.
  for (const char* facts : {R"("isExistingInstallation":false,"onboardingOpen":false,"slideCount":3)",
                            R"("isExistingInstallation":true,"onboardingOpen":true,"slideCount":3)",
                            R"("isExistingInstallation":true,"onboardingOpen":false,"slideCount":0)"}) {
    const std::string request =
        std::string(R"({"operation":"launch","currentBuild":"120","releaseBuild":"120","lastSeenBuild":"110",)") +
        facts + "}";
    EXPECT_EQ(call(pelko_whats_new_state, request), used_up) << request;
  }
}

TEST(WhatsNewPage, MovesThroughTheSlidesAndFinishes) {
  struct Case {
    // The index may lie beyond the last slide, as 7 of 3 does.
    int index;
    int slides;
    const char* action;
    const char* answer;
  };
  // The index is first limited to the last slide, so 7 of 3 becomes 2. From there "next" at 2
  // finishes and stays at 2, while "next" at 1 only moves to 2. "previous" stops at 0, and
  // "skipAll" and "close" finish without moving. With no slides the answer is index 0 and
  // finished, even for "start" and "previous".
  const Case cases[] = {
      {7, 3, "start", R"({"index":2,"isFinished":false})"},
      {2, 3, "next", R"({"index":2,"isFinished":true})"},
      {1, 3, "next", R"({"index":2,"isFinished":false})"},
      {1, 3, "skip", R"({"index":2,"isFinished":false})"},
      {0, 3, "previous", R"({"index":0,"isFinished":false})"},
      {2, 3, "previous", R"({"index":1,"isFinished":false})"},
      {1, 3, "skipAll", R"({"index":1,"isFinished":true})"},
      {9, 3, "close", R"({"index":2,"isFinished":true})"},
      {0, 0, "start", R"({"index":0,"isFinished":true})"},
      {4, 0, "next", R"({"index":0,"isFinished":true})"},
      {0, 0, "previous", R"({"index":0,"isFinished":true})"},
  };
  for (const auto& c : cases) {
    const std::string request = R"({"operation":"page","index":)" + std::to_string(c.index) +
                                R"(,"slideCount":)" + std::to_string(c.slides) + R"(,"action":")" + c.action + "\"}";
    EXPECT_EQ(call(pelko_whats_new_state, request), c.answer) << request;
  }
}

TEST(WhatsNewState, RefusesMalformedRecords) {
  // Names of operations and actions match case-sensitively, and an index must be a whole literal
  // without a sign, so 1.0 is refused although it equals 1. The last request lacks slideCount: its
  // build "1.2" could show nothing anyway, yet the missing key still refuses the request.
  for (const char* request : {
           R"({"operation":"page","index":0,"slideCount":3,"action":"back"})",
           R"({"operation":"page","index":0,"slideCount":3,"action":"Next"})",
           R"({"operation":"page","index":-1,"slideCount":3,"action":"next"})",
           R"({"operation":"page","index":1.0,"slideCount":3,"action":"next"})",
           R"({"operation":"page","slideCount":3,"action":"next"})",
           R"({"operation":"Page","index":0,"slideCount":3,"action":"next"})",
           R"({"index":0,"slideCount":3,"action":"next"})",
           R"({"operation":"launch","currentBuild":120,"isExistingInstallation":true,"onboardingOpen":false,"slideCount":3})",
           R"({"operation":"launch","currentBuild":"120","lastSeenBuild":110,"isExistingInstallation":true,"onboardingOpen":false,"slideCount":3})",
           R"({"operation":"launch","currentBuild":"120","isExistingInstallation":null,"onboardingOpen":false,"slideCount":3})",
           R"({"operation":"launch","currentBuild":"120","isExistingInstallation":true,"slideCount":3})",
           R"({"operation":"launch","currentBuild":"1.2","isExistingInstallation":true,"onboardingOpen":false})",
       }) {
    EXPECT_FALSE(call(pelko_whats_new_state, request)) << request;
  }
}

TEST(SemanticVersion, ReadsShowsAndComparesDottedVersions) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // The display fills up to three parts with zeros, keeps a fourth and drops leading zeros:
  // "01.002" becomes 1.2.0. Parts compare as numbers, so 1.10 is newer than 1.9, and missing parts
  // count as zero, so 1.2 equals 1.2.0.0. When the other version is absent, null or unreadable,
  // both comparisons are null rather than false.
  const Case cases[] = {
      {R"({"version":"1.4"})", R"({"displayString":"v 1.4.0","isNewerThanOther":null,"isSameAsOther":null,"isVersion":true})"},
      {R"({"version":"7","other":null})", R"({"displayString":"v 7.0.0","isNewerThanOther":null,"isSameAsOther":null,"isVersion":true})"},
      {R"({"version":"1.2.3.4"})", R"({"displayString":"v 1.2.3.4","isNewerThanOther":null,"isSameAsOther":null,"isVersion":true})"},
      {R"({"version":"01.002","other":"abc"})", R"({"displayString":"v 1.2.0","isNewerThanOther":null,"isSameAsOther":null,"isVersion":true})"},
      {R"({"version":"1.2","other":"1.2.0.0"})", R"({"displayString":"v 1.2.0","isNewerThanOther":false,"isSameAsOther":true,"isVersion":true})"},
      {R"({"version":"1.10","other":"1.9"})", R"({"displayString":"v 1.10.0","isNewerThanOther":true,"isSameAsOther":false,"isVersion":true})"},
      {R"({"version":"1.9","other":"1.10"})", R"({"displayString":"v 1.9.0","isNewerThanOther":false,"isSameAsOther":false,"isVersion":true})"},
      {R"({"version":"2.0","other":"1.9.9"})", R"({"displayString":"v 2.0.0","isNewerThanOther":true,"isSameAsOther":false,"isVersion":true})"},
      {R"({"version":"9223372036854775807"})", R"({"displayString":"v 9223372036854775807.0.0","isNewerThanOther":null,"isSameAsOther":null,"isVersion":true})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_semantic_version, c.request), c.answer) << c.request;
  // A text that is no version is a valid question with the answer false, not a refused request.
  // The last one is one above the largest signed 64-bit number, which the table above accepts.
  for (const char* version : {"", "v1.2", " 1.2", "1.2.", ".1", "1..2", "1.2-beta", "1.2+build", "+1", "9223372036854775808"}) {
    // The number 5 has the wrong kind for "other", but the answer comes all the same: once the
    // version fails to read, "other" no longer matters.
    const std::string request = std::string(R"({"version":")") + version + R"(","other":5})";
    EXPECT_EQ(call(pelko_semantic_version, request), R"({"isVersion":false})") << request;
  }
  // Here the version does read, so the same 5 refuses the request.
  for (const char* request : {R"({"version":"1.2","other":5})", R"({"version":1})", R"({})", "[]"}) {
    EXPECT_FALSE(call(pelko_semantic_version, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
