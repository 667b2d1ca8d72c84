/*
 * Checks the entry points that steer a meeting: permitted state changes, the service behind a
 * host, line order, the countdown to the end and the reasons a summary failed. Requests go in as
 * JSON, and answers are compared as parsed values through call_json or as exact text through call.
 * A false result from call means the request was refused, which the tests keep apart from a valid
 * request that gets a negative answer.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(MeetingFlow, Transitions) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // A move that is not permitted still gets an answer, allowed false, as long as both names are
  // known. Here failed can be reached from preparing but not from recording, and completed may not
  // move to itself.
  const Case cases[] = {{"idle", "preparing", true},       {"idle", "recording", false},
                        {"recording", "failed", false},    {"preparing", "idle", false},
                        {"completed", "completed", false}, {"preparing", "failed", true},
                        {"interrupted", "idle", true},     {"recording", "interrupted", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_meeting_transition, {{"from", c.from}, {"to", c.to}}), Value({{"allowed", c.allowed}}))
        << c.from << " " << c.to;
  }
  // State names match by exact case, and a missing or non-string one refuses the whole request
  // rather than answering false.
  for (const char* refused : {R"({"from":"Idle","to":"preparing"})", R"({"from":"idle"})", R"({"from":1,"to":"idle"})"}) {
    EXPECT_FALSE(call(pelko_meeting_transition, refused)) << refused;
  }
}

TEST(MeetingFlow, ServiceOfAHost) {
  struct Case {
    Value host;
    Value service;
  };
  // Matching ignores case and takes subdomains only at a dot: acme.webex.com passes, while
  // xzoom.us merely ends in the right letters. The known name must also close the host, so
  // zoom.us.example.org has no service.
  const Case cases[] = {
      {"US04WEB.ZOOM.US", "zoom"},      {"zoom.us", "zoom"},           {"teams.live.com", "teams"},
      {"meet.google.com", "googleMeet"}, {"acme.webex.com", "webex"},   {"xzoom.us", nullptr},
      {"evilmeet.google.com", nullptr}, {"zoom.us.example.org", nullptr}, {"", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_meeting_service, {{"host", c.host}}), Value({{"service", c.service}})) << c.host;
  }
  // A missing host reads like a null one, but a host of another kind is an error.
  EXPECT_EQ(call(pelko_meeting_service, "{}"), R"({"service":null})");
  EXPECT_FALSE(call(pelko_meeting_service, R"({"host":5})"));
  EXPECT_FALSE(call(pelko_meeting_service, R"([])"));
}

TEST(MeetingFlow, TimelineOrder) {
  const char* a = "00000000-0000-0000-0000-00000000000a";
  const char* b = "00000000-0000-0000-0000-00000000000b";
  // Three lines start at 5, so the channel and then the id decide: me first, then a before b,
  // whatever the input order. The other two entries have no start and count as 0, which puts them
  // ahead.
  const Value lines = {{{"id", b}, {"channel", "participants"}, {"startOffset", 5}},
                       {{"id", a}, {"channel", "participants"}, {"startOffset", 5}},
                       {{"id", b}, {"channel", "me"}, {"startOffset", 5}, {"originalText", "hi"}},
                       {{"channel", "speaker"}, {"speaker", 0}, {"endOffset", -1}},
                       "not a line"};
  const Value ordered = call_json(pelko_meeting_timeline_order, {{"lines", lines}})["lines"];
  // The string entry becomes a default line instead of being dropped, hence five. ASSERT stops the
  // test here because the indexing below relies on that size.
  ASSERT_EQ(ordered.size(), 5u);
  EXPECT_EQ(ordered[0], Value({{"id", "00000000-0000-0000-0000-000000000000"}, {"channel", "participants"},
                               {"speaker", nullptr}, {"startOffset", 0.0}, {"endOffset", 0.0}}));
  EXPECT_EQ(ordered[2]["channel"], "me");
  EXPECT_EQ(ordered[2]["originalText"], "hi");
  EXPECT_EQ(ordered[3]["id"], a);
  EXPECT_EQ(ordered[4]["id"], b);
  EXPECT_EQ(call(pelko_meeting_timeline_order, R"({"lines":[]})"), R"({"lines":[]})");
  EXPECT_FALSE(call(pelko_meeting_timeline_order, R"({"lines":{}})"));
}

TEST(MeetingFlow, EndPolicy) {
  struct Case {
    bool window, audio;
    Value silence_started_at;
    Value answer;
  };
  // With now at 1000 and a countdown of 30, a silence since 980.5 has lasted 19.5 seconds, and the
  // 10.5 left round up to 11. At 970.5 the last half second still shows as 1; at 970 the full 30
  // have passed and the meeting should end. A window without sound does not hold the countdown
  // back.
  const Case cases[] = {
      {true, true, 990, {{"state", "recording"}, {"secondsRemaining", 0}, {"silenceStartedAt", nullptr}}},
      {true, false, nullptr, {{"state", "countingDown"}, {"secondsRemaining", 30}, {"silenceStartedAt", 1000.0}}},
      // The computer's whole output has no window: its sound alone keeps the meeting going.
      {false, true, 980.5, {{"state", "recording"}, {"secondsRemaining", 0}, {"silenceStartedAt", nullptr}}},
      {true, false, 980.5, {{"state", "countingDown"}, {"secondsRemaining", 11}, {"silenceStartedAt", 980.5}}},
      {false, false, 970.5, {{"state", "countingDown"}, {"secondsRemaining", 1}, {"silenceStartedAt", 970.5}}},
      {false, false, 970, {{"state", "shouldEnd"}, {"secondsRemaining", 0}, {"silenceStartedAt", nullptr}}},
      // A silence start ahead of the clock starts the silence now.
      {false, false, 2000, {{"state", "countingDown"}, {"secondsRemaining", 30}, {"silenceStartedAt", 1000.0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_meeting_end_policy, {{"windowPresent", c.window},
                                                   {"appAudioActive", c.audio},
                                                   {"now", 1000},
                                                   {"silenceStartedAt", c.silence_started_at}}),
              c.answer)
        << c.silence_started_at;
  }
  // The clock reading has no default, 1 is not taken for true, and a silence start given as text
  // is refused.
  for (const char* refused : {R"({"windowPresent":true,"appAudioActive":true})",
                              R"({"windowPresent":1,"appAudioActive":true,"now":1})",
                              R"({"windowPresent":true,"appAudioActive":true,"now":1,"silenceStartedAt":"1"})"}) {
    EXPECT_FALSE(call(pelko_meeting_end_policy, refused)) << refused;
  }
  EXPECT_EQ(call(pelko_meeting_flow_constants, nullptr),
            R"({"countdownSeconds":30,"lifecycle":["idle","preparing","recording","finishing","completed","failed",)"
            R"("interrupted"],"summaryShown":false})");
}

TEST(MeetingSummaryFailure, ReasonsAndKeys) {
  EXPECT_EQ(call(pelko_meeting_summary_failure, R"({"reason":"modelFailure"})"),
            R"({"messageKey":"meeting.summary.progress.failed","worthRetrying":true})");
  EXPECT_EQ(call(pelko_meeting_summary_failure, R"({"reason":"refusedContent"})"),
            R"({"messageKey":"meeting.summary.progress.refusedContent","worthRetrying":false})");
  for (const char* refused : {R"({"reason":"ModelFailure"})", R"({"reason":""})", R"({"reason":1})", "{}"}) {
    EXPECT_FALSE(call(pelko_meeting_summary_failure, refused)) << refused;
  }
  // The argument is not JSON, yet the list comes back, so this call does not depend on valid
  // input.
  EXPECT_EQ(call(pelko_meeting_summary_failure_reasons, "anything"), R"({"reasons":["refusedContent","modelFailure"]})");
}

}  // namespace
}  // namespace pelko::testing
