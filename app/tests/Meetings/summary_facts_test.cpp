#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Meetings/MeetingSummary.h"
#include "Meetings/SummaryFacts.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

TEST(SummaryFacts, LivingEntriesCarryEvidenceWithTheCitedLinesEnds) {
  const Json parsed = Json::parse(R"([
    {"kind":"decision","text":"Ship","owner":"Anna","deadline":7,"excerpt":"ship it","createdAtOffset":12.5,
     "evidenceLineIDs":["a", null, "elsewhere"]},
    {"text":"no evidence"},
    {"text":"only nulls","evidenceLineIDs":[null]},
    {"text":"not an array","evidenceLineIDs":"a"},
    "not an object"])");
  const Json living = SummaryFacts::Living(parsed, {{u"a"_s, 3}, {u"a"_s, 4.5}});
  ASSERT_EQ(living.size(), 1U);
  const Json& fact = living[0];
  EXPECT_EQ(fact["id"].get<std::string>().size(), 32U);
  EXPECT_EQ(fact["kind"], "decision");
  EXPECT_EQ(fact["subjectKey"], "");
  EXPECT_EQ(fact["owner"], "Anna");
  EXPECT_TRUE(fact["deadline"].is_null()) << "a number is no owner or deadline";
  EXPECT_EQ(fact["createdAt"], 12.5);
  EXPECT_TRUE(fact["supersedes"].is_null());
  EXPECT_TRUE(fact["supersededByID"].is_null());
  EXPECT_EQ(fact["evidence"], Json::parse(R"([
    {"lineID":"a","startOffset":4.5,"endOffset":4.5,"excerpt":"ship it"},
    {"lineID":"elsewhere","startOffset":0,"endOffset":0,"excerpt":"ship it"}])"));
  EXPECT_NE(SummaryFacts::Living(parsed, {})[0]["id"], fact["id"]);
}

TEST(SummaryFacts, CurrentDropsSupersededFactsAndUnreadableLayers) {
  EXPECT_EQ(SummaryFacts::Current(u""_s), Json::array());
  EXPECT_EQ(SummaryFacts::Current(u"{not json"_s), Json::array());
  EXPECT_EQ(SummaryFacts::Current(uR"({"facts":{}})"_s), Json::array());
  const Json current = SummaryFacts::Current(
      uR"({"version":2,"facts":[{"id":"1"},{"id":"2","supersededByID":null},{"id":"3","supersededByID":""},{"id":"4","supersededByID":"1"}]})"_s);
  EXPECT_EQ(current, Json::parse(R"([{"id":"1"},{"id":"2","supersededByID":null}])"));
}

TEST(MeetingSummary, HeadIsOneLogLineOfAtMost120Characters) {
  EXPECT_EQ(MeetingSummary::Head(u"  a\r\nb\nc\rd  "_s), u"a b c d"_s);
  EXPECT_EQ(MeetingSummary::Head(QString(130, u'я')), QString(120, u'я') + u"…"_s);
  EXPECT_EQ(MeetingSummary::Head(QString(120, u'я')), QString(120, u'я'));
}

}  // namespace
