#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

Value candidate(const Value& request) { return call_json(pelko_meeting_candidate, request)["candidate"]; }

TEST(MeetingDetection, CandidatesOfApplicationsAndPages) {
  EXPECT_EQ(candidate({{"app", "zoom"}, {"audioActive", true}, {"microphoneActive", nullptr}}),
            Value({{"service", "zoom"}, {"identity", {{"app", "zoom"}, {"service", "zoom"}, {"room", nullptr}}}}));
  EXPECT_EQ(candidate({{"app", "slack"}, {"audioActive", false}, {"microphoneActive", true}})["service"], nullptr);
  // The room is the page's host and path: the link's query, which may carry its password, is left out.
  EXPECT_EQ(candidate({{"app", "chrome"},
                       {"audioActive", true},
                       {"host", "US04WEB.Zoom.us"},
                       {"url", "https://us04web.zoom.us/j/123?pwd=secret#x"}}),
            Value({{"service", "zoom"},
                   {"identity", {{"app", "chrome"}, {"service", "zoom"}, {"room", "us04web.zoom.us/j/123"}}}}));
  EXPECT_EQ(candidate({{"app", "edge"}, {"audioActive", true}, {"url", "meet.google.com/abc-defg-hij"}})["identity"]["room"],
            "meet.google.com/abc-defg-hij");

  const Value none[] = {
      {{"app", "zoom"}, {"audioActive", false}, {"microphoneActive", false}},  // open, no call
      {{"app", "chrome"}, {"audioActive", true}, {"host", "www.youtube.com"}},
      {{"app", "chrome"}, {"audioActive", true}, {"host", "xzoom.us"}},        // a look-alike host
      {{"app", "firefox"}, {"audioActive", true}},
      {{"app", "other"}, {"audioActive", true}, {"host", "zoom.us"}},
      {{"app", "Zoom"}, {"audioActive", true}},
  };
  for (const auto& request : none) EXPECT_EQ(candidate(request), nullptr) << request;
  for (const char* refused : {R"({"audioActive":true})", R"({"app":"zoom"})", R"({"app":"zoom","audioActive":1})",
                              R"({"app":"chrome","audioActive":true,"host":5})"}) {
    EXPECT_FALSE(call(pelko_meeting_candidate, refused)) << refused;
  }
}

TEST(MeetingDetection, PromptSilencedApplicationsAndServices) {
  const auto decision = [](const Value& service, const Value& apps, const Value& services) {
    return call_json(pelko_meeting_prompt, {{"app", "chrome"},
                                            {"service", service},
                                            {"silencedApplicationIDs", apps},
                                            {"silencedServiceIDs", services}})["decision"];
  };
  EXPECT_EQ(decision("zoom", Value::array(), Value::array()), "ask");
  EXPECT_EQ(decision(nullptr, Value::array({"zoom"}), Value::array({"zoom"})), "ask");
  EXPECT_EQ(decision("zoom", Value::array({"chrome"}), Value::array()), "silenced");
  EXPECT_EQ(decision("teams", Value::array(), Value::array({"teams"})), "silenced");
  EXPECT_EQ(call(pelko_meeting_prompt, R"({"app":"zoom"})"), R"({"decision":"ask"})");
  EXPECT_FALSE(call(pelko_meeting_prompt, R"({"app":"zoom","silencedServiceIDs":[1]})"));
}

TEST(MeetingDetection, Constants) {
  const Value constants = call_json(pelko_meeting_detection_constants, nullptr);
  EXPECT_EQ(constants["apps"], Value::array({"zoom", "teams", "slack", "safari", "chrome", "edge", "arc", "firefox"}));
  EXPECT_EQ(constants["browsers"], Value::array({"safari", "chrome", "edge", "arc", "firefox"}));
  EXPECT_EQ(constants["services"], Value::array({"googleMeet", "zoom", "teams", "teams", "webex"}));
  EXPECT_EQ(constants["declineCapacity"], 200);
}

TEST(MeetingDetection, Declines) {
  EXPECT_EQ(call(pelko_meeting_decline_policy, R"({"identity":{"app":"zoom"}})"),
            R"({"forgetAfterSeconds":30,"remembered":false})");
  EXPECT_FALSE(call(pelko_meeting_decline_policy, R"({"identity":null})"));
  EXPECT_FALSE(call(pelko_meeting_decline_policy, "{}"));

  const Value a = {{"app", "zoom"}};
  const Value b = {{"app", "teams"}};
  EXPECT_EQ(call_json(pelko_meeting_declined, {{"list", {a, b}}, {"identity", a}})["list"], Value({b, a}));
  Value full = Value::array();
  for (int k = 0; k < 200; ++k) full.push_back(k);
  const Value kept = call_json(pelko_meeting_declined, {{"list", full}, {"identity", "new"}})["list"];
  ASSERT_EQ(kept.size(), 200u);
  EXPECT_EQ(kept.front(), 1);
  EXPECT_EQ(kept.back(), "new");
  EXPECT_FALSE(call(pelko_meeting_declined, R"({"list":{},"identity":1})"));
  EXPECT_FALSE(call(pelko_meeting_declined, R"({"list":[]})"));
}

TEST(MeetingDetection, ParticipantsSource) {
  const Value sources = {{{"name", "Spotify"}, {"sounding", true}},
                         {{"name", nullptr}, {"sounding", true}},
                         {{"name", "Zoom"}, {"sounding", true}},
                         {{"name", "Teams"}, {"sounding", false}},
                         "not a source"};
  struct Case {
    Value sources, active, detected, name;
  };
  const Case cases[] = {
      {sources, "Spotify", "zoom", "Zoom"},        // the detected application, as the source spells it
      {sources, "zoom", nullptr, "Zoom"},          // else the one in front
      {sources, "Teams", nullptr, "Spotify"},      // the one in front is silent: the first that sounds
      {Value::array(), nullptr, "Teams", "Teams"}, // nothing sounds: the detected name
      {Value::array(), "Teams", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_meeting_resolve_source,
                        {{"sources", c.sources}, {"activeName", c.active}, {"detectedName", c.detected}})["name"],
              c.name)
        << c.active << " " << c.detected;
  }
  EXPECT_FALSE(call(pelko_meeting_resolve_source, R"({"sources":null})"));
}

}  // namespace
}  // namespace pelko::testing
