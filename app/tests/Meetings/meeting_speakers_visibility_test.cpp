// Speaker data is shown only when both values allow it: downloads and copied lines alike.
#include <gtest/gtest.h>

#include "Meetings/MeetingSpeakersVisibility.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// Only the speaker entry depends on the two values. The other downloads stay in their order, and
// one value alone is not enough to show it.
TEST(MeetingSpeakersVisibility, TheSpeakerModelIsOfferedOnlyWhenBothValuesAllowIt) {
  const QStringList downloads{u"parakeet"_s, u"speaker"_s, u"term-judge"_s};
  EXPECT_EQ(MeetingSpeakersVisibility::ShownDownloads(downloads, false, false),
            (QStringList{u"parakeet"_s, u"term-judge"_s}));
  EXPECT_EQ(MeetingSpeakersVisibility::ShownDownloads(downloads, true, false),
            (QStringList{u"parakeet"_s, u"term-judge"_s}));
  EXPECT_EQ(MeetingSpeakersVisibility::ShownDownloads(downloads, true, true), downloads);
}

TEST(MeetingSpeakersVisibility, CopiedLinesLoseTheirSpeakersAndTheGivenLinesStayAsTheyWere) {
  // The middle entry is not an object and the last has no speaker. Both must pass through
  // unchanged instead of raising an error.
  const Json lines = Json::parse(R"([{"speaker":2,"originalText":"a"},"not a line",{"originalText":"b"}])");
  const Json copy = MeetingSpeakersVisibility::WithoutSpeakers(lines, false, true);
  EXPECT_EQ(copy, Json::parse(R"([{"originalText":"a"},"not a line",{"originalText":"b"}])"));
  // The speakers are taken out of a copy, so the caller's lines still have theirs for saving or
  // for a later change of the values.
  EXPECT_EQ(lines[0]["speaker"], 2);
  EXPECT_EQ(MeetingSpeakersVisibility::WithoutSpeakers(lines, true, true), lines);
}

}  // namespace
