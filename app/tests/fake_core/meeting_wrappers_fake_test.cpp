// The meeting and summary wrappers over answers of every shape.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"
#include "fake_core/fake_core_control.h"

namespace {

using CoreBridge::Json;

// The message alone, without the request, because the tests here compare it with what RefusalOf
// returns.
QString MissingMeetingField(const char* entry, const char* field) {
  return QStringLiteral("В ответе %1 нет поля «%2»").arg(QString::fromUtf8(entry), QString::fromUtf8(field));
}

TEST(MeetingRecordWrappersOverFake, PiecesConstantsHistoryAndTitle) {
  // Pieces of the wrong type give an empty list and not a refusal.
  SetFakeAnswer("pelko_meeting_line_pieces", R"({"pieces":"x"})");
  EXPECT_TRUE(CoreBridge::MeetingLinePieces(Json::object(), QStringLiteral("m"), QStringLiteral("en")).isEmpty());
  // The null piece and the one with empty text are dropped. "a" has no isOriginal and reads as
  // true; "b" keeps its false.
  SetFakeAnswer("pelko_meeting_line_pieces",
                R"({"pieces":[null,{"text":""},{"text":"a"},{"text":"b","isOriginal":false}]})");
  EXPECT_EQ(CoreBridge::MeetingLinePieces(Json::object(), QStringLiteral("m"), QStringLiteral("en")),
            (QList<CoreBridge::LinePiece>{{QStringLiteral("a"), true}, {QStringLiteral("b"), false}}));
  // Json() is JSON null, which counts as a missing line and raises an argument error; the empty
  // objects above were accepted.
  EXPECT_THROW(CoreBridge::MeetingLinePieces(Json(), QStringLiteral("m"), QStringLiteral("en")), std::invalid_argument);

  // An object stands where the list of channels belongs, so the field counts as missing.
  SetFakeAnswer("pelko_meeting_record_constants", R"({"channels":{},"completions":[]})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::MeetingRecordConstants(); }),
            MissingMeetingField("pelko_meeting_record_constants", "channels"));

  // The number 1 is no history item, yet it comes back: the items are passed on unread. The empty
  // filter goes out as null.
  SetFakeAnswer("pelko_history_merged", R"({"items":[1]})");
  EXPECT_EQ(CoreBridge::HistoryMerged(Json::array(), QStringLiteral("")), Json::parse("[1]"));
  EXPECT_EQ(FakeLastRequest("pelko_history_merged"), R"({"items":[],"filter":null})");

  SetFakeAnswer("pelko_meeting_title", R"({"title":"T"})");
  // Empty text is not treated alike in each argument: the detected title and the application's
  // display name become null, while the localized name stays an empty string.
  EXPECT_EQ(CoreBridge::MeetingTitle(QStringLiteral(""), Json::array(), QStringLiteral(""), QStringLiteral(""), QStringLiteral("d")),
            QStringLiteral("T"));
  EXPECT_EQ(FakeLastRequest("pelko_meeting_title"),
            R"({"detectedTitle":null,"lines":[],"applicationDisplayName":null,"localizedApplicationName":"","date":"d"})");
  SetFakeAnswer("pelko_meeting_title", "{}");
  EXPECT_EQ(RefusalOf([] { CoreBridge::MeetingTitle(QString(), Json::array(), QString(), QString(), QString()); }),
            MissingMeetingField("pelko_meeting_title", "title"));
}

TEST(MeetingCallFlowWrappersOverFake, CandidatePromptAndPolicies) {
  // A null answer means there is no candidate and is not a refusal here. The record then has empty
  // texts and a false flag.
  SetFakeAnswer("pelko_meeting_candidate", std::nullopt);
  const auto none = CoreBridge::MeetingCandidateFor(QStringLiteral("a"), true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), std::nullopt);
  EXPECT_EQ(none, (CoreBridge::MeetingCandidate{QStringLiteral(""), QStringLiteral(""), false}));
  // The unknown microphone state and the three empty texts go out as null; their keys are not left
  // out.
  EXPECT_EQ(FakeLastRequest("pelko_meeting_candidate"),
            R"({"app":"a","audioActive":true,"microphoneActive":null,"host":null,"url":null,"windowTitle":null})");
  // A candidate without an identity is still found: the identity is empty and the flag true.
  SetFakeAnswer("pelko_meeting_candidate", R"({"candidate":{"service":"s"}})");
  EXPECT_EQ(CoreBridge::MeetingCandidateFor(QStringLiteral("a"), true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), false),
            (CoreBridge::MeetingCandidate{QStringLiteral("s"), QStringLiteral(""), true}));
  // The identity object is turned into compact text with sorted keys, so {"b":1,"a":[2]} becomes
  // {"a":[2],"b":1}. Two answers that differ just in key order give the same identity text.
  SetFakeAnswer("pelko_meeting_candidate", R"({"candidate":{"service":"s","identity":{"b":1,"a":[2]}}})");
  EXPECT_EQ(CoreBridge::MeetingCandidateFor(QStringLiteral("a"), true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), true).Identity,
            QStringLiteral(R"({"a":[2],"b":1})"));

  // The decision must be exactly "ask": another case or a trailing space means no question.
  for (const auto& [decision, asks] : std::initializer_list<std::pair<const char*, bool>>{{"Ask", false}, {"ask ", false}, {"ask", true}}) {
    SetFakeAnswer("pelko_meeting_prompt", Json{{"decision", decision}}.dump());
    EXPECT_EQ(CoreBridge::MeetingPrompt(QStringLiteral("a"), QStringLiteral(""), {}, {}), asks) << decision;
  }

  // The state alone is enough: the number defaults to 0 and the optional value stays empty. The
  // next answer, with seconds but no state, is refused.
  SetFakeAnswer("pelko_meeting_end_policy", R"({"state":"recording"})");
  EXPECT_EQ(CoreBridge::MeetingEndPolicy(true, false, 10, std::nullopt),
            (CoreBridge::MeetingEndPolicyRecord{QStringLiteral("recording"), 0, std::nullopt}));
  SetFakeAnswer("pelko_meeting_end_policy", R"({"secondsRemaining":3})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::MeetingEndPolicy(true, false, 10, 4.0); }),
            MissingMeetingField("pelko_meeting_end_policy", "state"));

  // The argument is JSON text. The absent number reads as 0, and text that does not parse, such as
  // a lone brace, raises an argument error and not a refusal.
  SetFakeAnswer("pelko_meeting_decline_policy", R"({"remembered":true})");
  EXPECT_EQ(CoreBridge::MeetingDeclinePolicy(QStringLiteral(R"({"app":"a"})")), (CoreBridge::MeetingDeclinePolicyRecord{0, true}));
  EXPECT_THROW(CoreBridge::MeetingDeclinePolicy(QStringLiteral("{")), std::invalid_argument);
}

TEST(MeetingSummaryPassWrappersOverFake, RoutePromptMergeAndParses) {
  // An empty refusal counts as none, so the route itself has to be complete and the absent modelId
  // is reported.
  SetFakeAnswer("pelko_summary_route", R"({"refusal":"","chunkStrategyID":"c","preset":"p"})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::SummaryRouteFor(QStringLiteral("ru"), QStringLiteral("en"), {}); }),
            MissingMeetingField("pelko_summary_route", "modelId"));
  // With a refusal text the route may be absent: its texts stay empty, its number 0 and its flags
  // false, and the reason is returned to the caller.
  SetFakeAnswer("pelko_summary_route", R"({"refusal":"summary.noRoute"})");
  EXPECT_EQ(CoreBridge::SummaryRouteFor(QStringLiteral("ru"), QStringLiteral("en"), {}),
            (CoreBridge::SummaryRoute{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("summary.noRoute"), 0, false, false}));

  SetFakeAnswer("pelko_summary_extraction_prompt", R"({"instructions":"i","userMessage":"u"})");
  // The line's last value is 0, and the request shows its speaker as null.
  const QList<CoreBridge::MeetingLine> lines = {{QStringLiteral("me"), QStringLiteral("hi"), 0}};
  // Names are tidied before sending: the negative number -1 is dropped, " Anna " is trimmed, and
  // the name made of spaces is dropped, so "2":"Anna" is left.
  const QMap<std::int32_t, QString> names = {{-1, QStringLiteral("X")}, {2, QStringLiteral(" Anna ")}, {3, QStringLiteral("  ")}};
  EXPECT_EQ(CoreBridge::SummaryPrompt(QStringLiteral("standard"), QStringLiteral("en"), QStringLiteral("normal"), lines, names,
                                      false, {}, {}),
            (CoreBridge::PromptPair{QStringLiteral("i"), QStringLiteral("u")}));
  // With the flag false, the scheme and both contexts are left out of the request.
  EXPECT_EQ(FakeLastRequest("pelko_summary_extraction_prompt"),
            R"({"preset":"standard","outputLanguage":"en","detail":"normal","lines":[{"channel":"me","text":"hi","speaker":null}],)"
            R"("speakerNames":{"2":"Anna"}})");
  // With the flag true the three extra keys appear, and the contexts are sent even when empty.
  CoreBridge::SummaryPrompt(QStringLiteral("standard"), QStringLiteral("en"), QStringLiteral("normal"), {}, {}, true, {}, {});
  EXPECT_EQ(FakeLastRequest("pelko_summary_extraction_prompt"),
            R"({"preset":"standard","outputLanguage":"en","detail":"normal","lines":[],"speakerNames":{},)"
            R"("scheme":"windows","contextBefore":[],"contextAfter":[]})");
  SetFakeAnswer("pelko_summary_extraction_prompt", R"({"instructions":"i"})");
  EXPECT_EQ(RefusalOf([] {
              CoreBridge::SummaryPrompt(QString(), QString(), QString(), {}, {}, false, {}, {});
            }),
            MissingMeetingField("pelko_summary_extraction_prompt", "userMessage"));

  SetFakeAnswer("pelko_summary_fact_merge_into", R"({"facts":[],"version":1})");
  // Neither text holds a fact, and the request is still well formed: existing gets an empty list
  // with version 0, and adding is an empty list. The merged answer comes back as text.
  EXPECT_EQ(CoreBridge::SummaryMergeFacts(QStringLiteral("[]"), QStringLiteral("{}")), QStringLiteral(R"({"facts":[],"version":1})"));
  EXPECT_EQ(FakeLastRequest("pelko_summary_fact_merge_into"), R"({"existing":{"facts":[],"version":0},"adding":[]})");
  // Text that does not parse is an argument error, raised by the wrapper and not by the core's
  // answer.
  EXPECT_THROW(CoreBridge::SummaryMergeFacts(QStringLiteral("{"), QString()), std::invalid_argument);

  // The null keeps its place in the result, so the values after it do not shift: 5 stays third.
  SetFakeAnswer("pelko_summary_importance_parse", R"({"importance":[3,null,5]})");
  EXPECT_EQ(CoreBridge::SummaryImportanceParse(QStringLiteral("a"), Json::array()),
            (QList<std::optional<std::int32_t>>{3, std::nullopt, 5}));
  // Here a null is dropped instead, so [0,null,1] gives 0 and 1. The absent after list reads as
  // empty, like the before list that was sent empty.
  SetFakeAnswer("pelko_summary_windows", R"({"windows":[{"core":[0,null,1],"before":[]}]})");
  EXPECT_EQ(CoreBridge::SummaryWindows({}), (QList<CoreBridge::SummaryWindow>{{{0, 1}, {}, {}}}));
  SetFakeAnswer("pelko_summary_windows", "{}");
  EXPECT_EQ(RefusalOf([] { CoreBridge::SummaryWindows({}); }), MissingMeetingField("pelko_summary_windows", "windows"));
}

TEST(MeetingSummaryFormWrappersOverFake, DefaultsRenderRequestAndStages) {
  // Sections lose their empty and null entries, and the remaining fields take their defaults:
  // "bullets", no value, 1 and false.
  SetFakeAnswer("pelko_summary_format", R"({"sections":["topic","",null]})");
  EXPECT_EQ(CoreBridge::SummaryFormDetails(QStringLiteral("x")),
            (CoreBridge::SummaryFormDetailsRecord{{QStringLiteral("topic")}, QStringLiteral("bullets"), std::nullopt, 1, false}));
  // Sections given as a string read as an empty list, and onlyMine is still taken from the same
  // answer.
  SetFakeAnswer("pelko_summary_format", R"({"sections":"topic","onlyMine":true})");
  EXPECT_EQ(CoreBridge::SummaryFormat(QStringLiteral("x")), (CoreBridge::SummaryFormRecord{{}, true}));

  SetFakeAnswer("pelko_meeting_summary_render", R"({"markdown":"m","plainText":"p","preset":"s","language":"en"})");
  // The names carry the two cases the prompt request would change: a padded one and a negative
  // number with a null name.
  const auto rendered = CoreBridge::MeetingSummaryRender(QStringLiteral("M"), Json::array(), QStringLiteral("standard"),
                                                         QStringLiteral("en"), {{0, QStringLiteral(" Me ")}, {-1, QString()}},
                                                         std::nullopt, false);
  EXPECT_EQ(rendered, (CoreBridge::RenderedSummaryRecord{QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("s"),
                                                         QStringLiteral("en"), {}}));
  const Json sent = Json::parse(FakeLastRequest("pelko_meeting_summary_render"));
  // Unlike in the prompt request, nothing is trimmed or dropped: -1 goes out with null and " Me "
  // keeps its spaces.
  EXPECT_EQ(sent["speakerNames"], Json::parse(R"({"-1":null,"0":" Me "})"));
  // No fact layer was given, so an empty one with version 1 takes its place.
  EXPECT_EQ(sent["factLayer"], Json::parse(R"({"facts":[],"version":1})"));
  EXPECT_FALSE(sent.contains("composed"));
  // The value is not compared, just its type: a whole number, not a fraction or text.
  EXPECT_TRUE(sent["renderedAt"].is_number_integer());
  // The markdown is required even though the plain text is present.
  SetFakeAnswer("pelko_meeting_summary_render", R"({"plainText":"p"})");
  EXPECT_EQ(RefusalOf([] {
              CoreBridge::MeetingSummaryRender(QString(), Json::array(), QString(), QString(), {}, Json::object(), true);
            }),
            MissingMeetingField("pelko_meeting_summary_render", "markdown"));
  // JSON null for the facts is an argument error, whereas the empty array above was accepted.
  EXPECT_THROW(CoreBridge::MeetingSummaryRender(QString(), Json(), QString(), QString(), {}, std::nullopt, false),
               std::invalid_argument);

  // The rows are enough: the number defaults to 0 and the optional value stays empty.
  SetFakeAnswer("pelko_summary_progress_stages", R"({"rows":[{"stage":"reading","state":"active"}]})");
  EXPECT_EQ(CoreBridge::SummaryStages(1, true, true, true, false, QStringLiteral("reading"), 0, 2, 0.5),
            (CoreBridge::SummaryStagesRecord{{{QStringLiteral("reading"), QStringLiteral("active")}}, 0, std::nullopt}));
  // A row without its state is refused, not skipped, and the refusal names both fields of the row
  // together.
  SetFakeAnswer("pelko_summary_progress_stages", R"({"rows":[{"stage":"reading"}]})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::SummaryStages(1, true, true, true, false, QString(), 0, 0, 0); }),
            MissingMeetingField("pelko_summary_progress_stages", "stage/state"));

  // The absent flag reads as true, even with an invented name in the list.
  SetFakeAnswer("pelko_summary_prose_grounding", R"({"invented":["X"]})");
  EXPECT_EQ(CoreBridge::SummaryProseGrounding(QStringLiteral("t"), {}, QStringLiteral("en")),
            (CoreBridge::ProseGroundingRecord{{QStringLiteral("X")}, true}));

  // A null answer is refused here, unlike for the meeting candidate. The request was sent before
  // that, with the three null texts as JSON null under their keys.
  SetFakeAnswer("pelko_meeting_displayed_summary", std::nullopt);
  EXPECT_THROW(CoreBridge::MeetingDisplayedSummary(QString(), QString(), QString()), CoreRefusedException);
  EXPECT_EQ(FakeLastRequest("pelko_meeting_displayed_summary"),
            R"({"edited":null,"renderedMarkdown":null,"renderedPlainText":null})");
}

}  // namespace
