/*
 * Checks the two decisions behind a permission row: what state to show, and what its button should
 * do. The row state depends on the status and the seconds since the user returned, while the
 * action depends on the permission, the status and whether a prompt was already shown in this
 * session.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(PermissionRowState, TurnsAStatusAndTheTimeSinceReturnIntoTheRow) {
  struct Case {
    const char* request;
    const char* state;
  };
  // A denial turns into "needsRestart" from 10 seconds on, inclusive: 9.99 is still "denied", and
  // a negative time counts as too early. "restricted" and unknown statuses, including the miscased
  // "Granted", follow the same rule. "granted" and "notDetermined" keep their state however long
  // it has been.
  const Case cases[] = {
      {R"({"status":"granted","secondsSinceReturn":60})", "granted"},
      {R"({"status":"notDetermined","secondsSinceReturn":60})", "notAsked"},
      {R"({"status":"denied","secondsSinceReturn":9.99})", "denied"},
      {R"({"status":"denied","secondsSinceReturn":10})", "needsRestart"},
      {R"({"status":"denied","secondsSinceReturn":-5})", "denied"},
      {R"({"status":"restricted","secondsSinceReturn":0})", "denied"},
      {R"({"status":"restricted","secondsSinceReturn":12})", "needsRestart"},
      {R"({"status":"Granted","secondsSinceReturn":12})", "needsRestart"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_permission_row_state, c.request), std::string(R"({"state":")") + c.state + "\"}")
        << c.request;
  }
  // The seconds are required even for "granted", where they change nothing.
  for (const char* request : {R"({"status":"granted"})", R"({"status":"denied","secondsSinceReturn":"12"})",
                              R"({"secondsSinceReturn":1})", R"({"status":null,"secondsSinceReturn":1})", "[]"}) {
    EXPECT_FALSE(call(pelko_permission_row_state, request)) << request;
  }
}

TEST(PermissionAction, FollowsThePermissionAndStatusTable) {
  // Per permission: granted, notDetermined, denied not prompted, denied prompted, another status.
  struct Row {
    const char* permission;
    const char* actions[5];
  };
  // The prompt flag matters only for a denied accessibility or input monitoring permission, where
  // the system dialog is offered once and the settings after that. Audio capture has no dialog in
  // any column.
  const Row rows[] = {
      {"microphone", {"doNothing", "showSystemDialog", "openSystemSettings", "openSystemSettings", "openSystemSettings"}},
      {"speechRecognition",
       {"doNothing", "showSystemDialog", "openSystemSettings", "openSystemSettings", "openSystemSettings"}},
      {"audioCapture",
       {"doNothing", "openSystemSettings", "openSystemSettings", "openSystemSettings", "openSystemSettings"}},
      {"accessibility", {"doNothing", "showSystemDialog", "showSystemDialog", "openSystemSettings", "openSystemSettings"}},
      {"inputMonitoring",
       {"doNothing", "showSystemDialog", "showSystemDialog", "openSystemSettings", "openSystemSettings"}},
  };
  // The order must match the action columns above. Each entry is the tail of a request whose
  // opening brace and permission are added in the loop, and the third leaves the flag out to stand
  // for not prompted.
  const char* requests[] = {
      R"("status":"granted","promptedThisSession":true})",
      R"("status":"notDetermined","promptedThisSession":true})",
      R"("status":"denied"})",
      R"("status":"denied","promptedThisSession":true})",
      R"("status":"GRANTED","promptedThisSession":false})",
  };
  for (const auto& row : rows) {
    for (int i = 0; i < 5; ++i) {
      const std::string request = std::string(R"({"permission":")") + row.permission + "\"," + requests[i];
      EXPECT_EQ(call(pelko_permission_action, request), std::string(R"({"action":")") + row.actions[i] + "\"}")
          << request;
    }
  }
  // A prompt flag of another kind counts as false.
  for (const char* flag : {R"("yes")", "1", "null"}) {
    // A denied accessibility permission is used because its action depends on the flag; for the
    // microphone both values would give the same answer.
    EXPECT_EQ(call(pelko_permission_action,
                   std::string(R"({"permission":"accessibility","status":"denied","promptedThisSession":)") + flag + "}"),
              R"({"action":"showSystemDialog"})");
  }
  // An unknown permission is refused, unlike an unknown status, which leads to the system
  // settings.
  for (const char* request : {R"({"permission":"camera","status":"denied"})",
                              R"({"permission":"Microphone","status":"denied"})", R"({"permission":"microphone"})",
                              R"({"status":"denied"})", R"({"permission":"microphone","status":1})"}) {
    EXPECT_FALSE(call(pelko_permission_action, request)) << request;
  }
  EXPECT_EQ(call(pelko_permission_action_constants, nullptr),
            R"({"actions":["showSystemDialog","openSystemSettings","doNothing"],)"
            R"("permissions":["microphone","speechRecognition","audioCapture","accessibility","inputMonitoring"]})");
}

}  // namespace
}  // namespace pelko::testing
