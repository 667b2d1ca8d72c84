/*
 * Feeds literal JSON and text to the summary's fact functions and compares what comes back; the
 * tests share no state and can run in any order. Facts parsed from an answer become entries with
 * ids and evidence, and a stored layer is read back without its superseded facts. The prose tests
 * then number the facts for a prompt and turn the numbers cited in an answer back into fact ids.
 * Bad input is expected to be skipped or to give an empty result, with an unknown form of prose as
 * the exception that throws.
 */
#include <gtest/gtest.h>

#include <QtCore/QUuid>

#include <nlohmann/json.hpp>

#include "Meetings/MeetingSummary.h"
#include "Meetings/SummaryFacts.h"
#include "Meetings/SummaryProse.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

TEST(SummaryFacts, LivingEntriesCarryEvidenceWithTheCitedLinesEnds) {
  const Json parsed = Json::parse(R"([
    {"kind":"decision","text":"Ship","owner":"Anna","deadline":7,"excerpt":"ship it","createdAt":12.5,
     "evidence":["a", null, "elsewhere"]},
    {"text":"no evidence"},
    {"text":"only nulls","evidence":[null]},
    {"text":"not an array","evidence":"a"},
    "not an object"])");
  // Line "a" is listed twice and its evidence takes 4.5, not 3; "elsewhere" is not listed, so its
  // offsets fall back to 0.
  const Json living = SummaryFacts::Living(parsed, {{u"a"_s, 3}, {u"a"_s, 4.5}});
  ASSERT_EQ(living.size(), 1U);
  const Json& fact = living[0];
  EXPECT_FALSE(QUuid::fromString(QString::fromStdString(fact["id"].get<std::string>())).isNull()) << fact["id"];
  // QUuid's default text has braces and 38 characters, so 36 means the form without them.
  EXPECT_EQ(fact["id"].get<std::string>().size(), 36U) << "a UUID text, as the meeting record keeps it";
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
  // The same input gets a new id on each call, so an id cannot be worked out again from a fact's
  // content.
  EXPECT_NE(SummaryFacts::Living(parsed, {})[0]["id"], fact["id"]);
}

// What the core reads out of a window's answer becomes living entries: every fact of the answer,
// tied to the lines it cites.
TEST(SummaryFacts, TheFactsTheCoreReadsFromAWindowLiveOn) {
  const QList<CoreBridge::MeetingLineRef> lines{{u"first"_s, 3}, {u"second"_s, 8}};
  const Json parsed = Json::parse(
      CoreBridge::SummaryParse(u"[0] We ship on Friday.\n[1,0] Anna sends the contract."_s, lines, true).toStdString());
  const Json living = SummaryFacts::Living(parsed, lines);
  ASSERT_EQ(living.size(), 2U) << parsed.dump();
  EXPECT_EQ(living[0]["text"], "We ship on Friday.");
  // The numbers in brackets are positions in the list of lines: [0] becomes "first" and its end,
  // 3.
  EXPECT_EQ(living[0]["evidence"], Json::parse(R"([{"lineID":"first","startOffset":3,"endOffset":3,"excerpt":""}])"));
  EXPECT_EQ(living[1]["evidence"].size(), 2U);
  EXPECT_EQ(living[1]["evidence"][0]["lineID"], "second");
  EXPECT_EQ(living[1]["createdAt"], 8) << "the window's last line ends at 8 s";
}

TEST(SummaryFacts, CurrentDropsSupersededFactsAndUnreadableLayers) {
  EXPECT_EQ(SummaryFacts::Current(u""_s), Json::array());
  EXPECT_EQ(SummaryFacts::Current(u"{not json"_s), Json::array());
  EXPECT_EQ(SummaryFacts::Current(uR"({"facts":{}})"_s), Json::array());
  // Only a missing or null supersededByID keeps a fact current; an empty string already drops it,
  // as fact 3 shows.
  const Json current = SummaryFacts::Current(
      uR"({"version":2,"facts":[{"id":"1"},{"id":"2","supersededByID":null},{"id":"3","supersededByID":""},{"id":"4","supersededByID":"1"}]})"_s);
  EXPECT_EQ(current, Json::parse(R"([{"id":"1"},{"id":"2","supersededByID":null}])"));
}

TEST(MeetingSummary, HeadIsOneLogLineOfAtMost120Characters) {
  // A "\r\n" pair becomes one space, not two.
  EXPECT_EQ(MeetingSummary::Head(u"  a\r\nb\nc\rd  "_s), u"a b c d"_s);
  // The ellipsis comes on top of the 120 characters kept.
  EXPECT_EQ(MeetingSummary::Head(QString(130, u'я')), QString(120, u'я') + u"…"_s);
  EXPECT_EQ(MeetingSummary::Head(QString(120, u'я')), QString(120, u'я'));
}

TEST(SummaryProse, FactsAreNumberedAndCitedByPosition) {
  const auto facts = SummaryProse::FactsOf(
      uR"([{"id":"a","kind":"topic","text":"One"},{"text":"  "},{"id":"b","text":"Two"},{"text":"Three"}])"_s);
  ASSERT_EQ(facts.size(), 3);
  // The blank text takes no number, so "Three", fourth in the array, is fact 2.
  EXPECT_EQ(facts[2], (SummaryProse::Fact{u""_s, u""_s, u"Three"_s}));
  EXPECT_TRUE(SummaryProse::FactsOf(u"{broken"_s).isEmpty());
  // Numbers may come as text, even padded; "x", -1 and 3, past the last fact, are dropped. Fact 2
  // has no id and yields an empty one.
  EXPECT_EQ(SummaryProse::ResolvedIds(Json::parse(R"(["0", 1, " 2 ", "x", -1, 3])"), facts),
            (QStringList{u"a"_s, u"b"_s, u""_s}));

  const auto prompt = SummaryProse::Prompt(facts, u"en"_s, u"normal"_s, u"paragraphs"_s);
  EXPECT_TRUE(prompt.second.startsWith(u"Facts:\n[0] topic: One\n[1] : Two\n[2] : Three\n\nWrite every \"text\" in "_s))
      << prompt.second.toStdString();
  EXPECT_THROW(SummaryProse::Prompt(facts, u"en"_s, u"normal"_s, u"poem"_s), std::out_of_range);
}

TEST(SummaryProse, AnswersAreReadTolerantlyAndCheckedAgainstTheLayer) {
  const auto facts = SummaryProse::FactsOf(uR"([{"id":"a","text":"One"},{"text":"No id"}])"_s);
  const auto read = SummaryProse::Parse(
      uR"(Sure! {"paragraphs":[{"title":"ignored","text":"Hello","factIDs":["0"]},{"text":"none","factIDs":[7]},3]} bye)"_s,
      facts, u"paragraphs"_s);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->Units.size(), 1);
  EXPECT_EQ(read->Units[0], (SummaryProse::Unit{u""_s, u"Hello"_s, u""_s, {u"a"_s}}));
  EXPECT_FALSE(SummaryProse::Parse(u"} {"_s, facts, u"paragraphs"_s));
  // With its only unit dropped for citing an unknown fact, the answer counts as unreadable, not as
  // empty.
  EXPECT_FALSE(SummaryProse::Parse(uR"({"paragraphs":[{"text":"x","factIDs":[9]}]})"_s, facts, u"paragraphs"_s));
  EXPECT_FALSE(SummaryProse::Parse(uR"({"chapters":{}})"_s, facts, u"chapters"_s));

  const QString title(80, u't');
  // The layer does hold a fact without an id, yet citing the empty id is still refused.
  const SummaryProse::Composed citingNoId{u"chapters"_s, {{title, u"x"_s, u""_s, {u""_s}}}};
  EXPECT_EQ(SummaryProse::Validate(citingNoId, facts, u"en"_s),
            QStringList{u"единица ссылается на факт, которого нет в слое: «"_s + QString(60, u't') + u"…»"_s});
  EXPECT_EQ(SummaryProse::Validate({u"chapters"_s, {}}, facts, u"en"_s),
            QStringList{u"пустой ответ — ни одной единицы"_s});
}

}  // namespace
