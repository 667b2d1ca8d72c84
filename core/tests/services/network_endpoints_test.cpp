/*
 * Pins the endpoint table: the list of names, the row behind a name, and the audience text for
 * install proofs. Most answers are compared as exact text, which also fixes spelling and member
 * order. One sweep instead parses every listed row and checks rules that span the table, passing
 * each row's purpose on to pelko_network_policy so that the two tables can't drift apart.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Fetches one row as a parsed value, so the sweep below can read single fields where the other
// tests compare the whole text.
Value endpoint(const std::string& name) { return call_json(pelko_network_endpoint, Value{{"what", name}}); }

TEST(NetworkEndpoints, ListsEveryNameInTableOrderWhateverTheArgument) {
  // The adjacent literals join into one string without spaces. A name that is added, renamed or
  // moved in the table has to change here as well, since order counts.
  const std::string answer =
      R"({"endpoints":["googleStart","googleExchange","googleCancel","googleProviders","signIn","signUp",)"
      R"("signOut","session","updateUser","changePassword","emailPreferencesGet","emailPreferencesSet",)"
      R"("profileSurvey","usageSignedIn","usageAnonymous","bugReport","huntMe","huntMePatch","huntReports",)"
      R"("huntReport","huntMessage","huntRead","huntMeToo","huntSimilar","translationCatalog",)"
      R"("intelligenceCatalog","translationModelManifest","translationModelFile","version","windowsUpdateFeed"]})";
  // The cast gives the braced list one element type; a bare nullptr beside string literals would
  // not compile. Null, empty text and an array all get the same answer.
  for (const char* request : {static_cast<const char*>(nullptr), "", "{}", "[1]"}) {
    EXPECT_EQ(call(pelko_network_endpoints, request), answer);
  }
}

TEST(ServiceProject, NamesTheAudienceOfInstallProofs) {
  EXPECT_EQ(call(pelko_service_project, nullptr), R"({"projectAudience":"pelkovox-desktop"})");
}

TEST(NetworkEndpoint, AnswersTheRowOfTheName) {
  struct Case {
    const char* what;
    const char* answer;
  };
  // Paths come back with placeholders such as {number} and {model} unfilled. The two
  // emailPreferences rows share host and path and differ by method alone, so a row is identified
  // by its name and not by its address.
  const Case cases[] = {
      {"googleStart",
       R"({"host":"api.pelkovox.app","method":"POST","path":"api/account/pelkovox/google-app/start","purpose":"account"})"},
      {"huntReport",
       R"({"host":"api.pelkovox.app","method":"GET","path":"api/bug-hunt/reports/{number}","purpose":"hunt"})"},
      {"huntMePatch", R"({"host":"api.pelkovox.app","method":"PATCH","path":"api/bug-hunt/me","purpose":"hunt"})"},
      {"emailPreferencesGet",
       R"({"host":"api.pelkovox.app","method":"GET","path":"api/account/pelkovox/email-preferences","purpose":"account"})"},
      {"emailPreferencesSet",
       R"({"host":"api.pelkovox.app","method":"POST","path":"api/account/pelkovox/email-preferences","purpose":"account"})"},
      {"usageAnonymous", R"({"host":"api.pelkovox.app","method":"POST","path":"api/telemetry/anon-events","purpose":"usage"})"},
      {"bugReport", R"({"host":"api.pelkovox.app","method":"POST","path":"api/bug-reporter/app-reports","purpose":"report"})"},
      {"translationModelFile",
       R"({"host":"content.pelkovox.app","method":"GET","path":"translation/{model}/{file}","purpose":"model"})"},
      {"translationModelManifest",
       R"({"host":"content.pelkovox.app","method":"GET","path":"translation/{model}/manifest.json","purpose":"catalog"})"},
      {"version", R"({"host":"pelkovox.app","method":"GET","path":"version.json","purpose":"version"})"},
      {"windowsUpdateFeed",
       R"({"host":"content.pelkovox.app","method":"GET","path":"downloads/windows/appcast.json","purpose":"version"})"},
  };
  for (const auto& c : cases) {
    // Plain concatenation is enough to build the request because none of these names holds a
    // character that JSON would escape.
    EXPECT_EQ(call(pelko_network_endpoint, std::string(R"({"what":")") + c.what + "\"}"), c.answer) << c.what;
  }
}

// The sender refuses report and hunt addresses off the host of "bugReport" and "huntMe", and
// every row must go out under a purpose that has a policy.
TEST(NetworkEndpoint, EveryRowHasAPolicyAndReportAndHuntRowsShareOneHost) {
  // The names come from the entry point itself, so a row added to the table is checked here
  // without an edit to this test.
  const Value names = call_json(pelko_network_endpoints, Value::object())["endpoints"];
  const Value report_host = endpoint("bugReport")["host"];
  // An assertion that stops the test, because report_host is the yardstick for the loop and means
  // nothing for hunt rows if these two already disagree.
  ASSERT_EQ(endpoint("huntMe")["host"], report_host);
  std::set<std::string> seen;
  for (const auto& name : names) {
    // insert reports false in second when the name was seen before, which catches a duplicate in
    // the list.
    EXPECT_TRUE(seen.insert(name.get<std::string>()).second) << name;
    const Value row = endpoint(name.get<std::string>());
    const std::string purpose = row["purpose"].get<std::string>();
    // Only the existence of a policy matters here; its values are compared in the NetworkPolicy
    // tests.
    EXPECT_TRUE(call(pelko_network_policy, Value{{"purpose", purpose}}.dump())) << name;
    if (purpose == "report" || purpose == "hunt") {
      EXPECT_EQ(row["host"], report_host) << name;
    }
    const std::string method = row["method"].get<std::string>();
    EXPECT_TRUE(method == "GET" || method == "POST" || method == "PATCH") << name;
    // Paths are kept relative, as in "version.json", without a leading slash.
    EXPECT_NE(row["path"].get<std::string>().front(), '/') << name;
  }
}

TEST(NetworkEndpoint, RefusesUnknownOrMistypedNames) {
  // Names match exactly: another case, a trailing space or a trailing slash finds no row. A "what"
  // that is missing or not text is refused in the same way as an unknown name.
  for (const char* request : {
           R"({"what":"HuntReport"})", R"({"what":""})", R"({"what":"huntReport "})", R"({"what":"googleStart/"})",
           R"({"what":3})", R"({"what":null})", R"({})", R"(["signIn"])",
       }) {
    EXPECT_FALSE(call(pelko_network_endpoint, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
