/*
 * Covers what a network purpose may do: which purposes are listed, whether the user's consents
 * admit one, and which transport rules it gets. Admission and policy are separate questions about
 * the same purpose name, and they treat an unknown one differently: admission answers with a
 * reason, policy gives no answer at all. Successful answers are compared as exact text, so member
 * order and number format count too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(NetworkPurposes, ListsTheEightPublishedPurposesWhateverTheArgument) {
  for (const char* request : {static_cast<const char*>(nullptr), "", "{}", "[1]"}) {
    // "registry" is absent from this list although admission and policy both accept it, so the
    // list can't serve as the full set of valid purposes.
    EXPECT_EQ(call(pelko_network_purposes, request),
              R"({"purposes":["account","usage","usageSignedIn","report","hunt","catalog","model","version"]})");
  }
}

TEST(NetworkAdmission, FollowsThePurposeAndTheConsents) {
  const std::string allowed = R"({"allowed":true,"reason":"allowed"})";
  const std::string no_statistics = R"({"allowed":false,"reason":"noStatisticsConsent"})";
  const std::string no_report = R"({"allowed":false,"reason":"noReportConsent"})";
  const std::string unknown = R"({"allowed":false,"reason":"unknownPurpose"})";
  struct Case {
    const char* request;
    std::string answer;
  };
  // A consent that is absent, null or false counts as not given. The two usage purposes look at
  // statisticsConsent alone, report and hunt at reportConsent alone, and one never stands in for
  // the other: usage with only reportConsent true is still turned down. The remaining known
  // purposes pass without either. Names match exactly, so "Report" and "account " are unknown
  // whatever the consents say.
  const Case cases[] = {
      {R"({"purpose":"usage"})", no_statistics},
      {R"({"purpose":"usage","statisticsConsent":null})", no_statistics},
      {R"({"purpose":"usage","statisticsConsent":false,"reportConsent":true})", no_statistics},
      {R"({"purpose":"usage","statisticsConsent":true})", allowed},
      {R"({"purpose":"usageSignedIn"})", no_statistics},
      {R"({"purpose":"usageSignedIn","statisticsConsent":true})", allowed},
      {R"({"purpose":"report","statisticsConsent":true})", no_report},
      {R"({"purpose":"report","reportConsent":null})", no_report},
      {R"({"purpose":"report","reportConsent":true})", allowed},
      {R"({"purpose":"hunt","reportConsent":false})", no_report},
      {R"({"purpose":"hunt","reportConsent":true})", allowed},
      {R"({"purpose":"account"})", allowed},
      {R"({"purpose":"catalog","statisticsConsent":false,"reportConsent":false})", allowed},
      {R"({"purpose":"model"})", allowed},
      {R"({"purpose":"version"})", allowed},
      {R"({"purpose":"registry"})", allowed},
      {R"({"purpose":"Report","reportConsent":true})", unknown},
      {R"({"purpose":"","statisticsConsent":true,"reportConsent":true})", unknown},
      {R"({"purpose":"account "})", unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_network_admission, c.request), c.answer) << c.request;
}

TEST(NetworkAdmission, RefusesMistypedKeysWhateverThePurposeNeeds) {
  // A consent of the wrong type spoils the request even where the purpose doesn't need it: account
  // is admitted without consents, yet "reportConsent":"yes" gets no answer. Null is accepted for a
  // consent but not for the purpose.
  for (const char* request : {
           R"({"purpose":"account","reportConsent":"yes"})",
           R"({"purpose":"account","statisticsConsent":1})",
           R"({"purpose":"usage","statisticsConsent":"true"})",
           R"({"purpose":"report","reportConsent":[true]})",
           R"({"purpose":3})",
           R"({"purpose":null})",
           R"({"reportConsent":true})",
           R"(["account"])",
           "not json",
       }) {
    EXPECT_FALSE(call(pelko_network_admission, request)) << request;
  }
  // A null request is refused here, whereas pelko_network_purposes answers it like any other.
  EXPECT_FALSE(call(pelko_network_admission, nullptr));
}

TEST(NetworkPolicy, AnswersTheTransportRulesOfEachKnownPurpose) {
  // Shared by the rows that also send authorization and cookies: account, usageSignedIn and hunt.
  const std::string origin = R"("origin":"https://pelkovox.app")";
  struct Case {
    const char* purpose;
    std::string answer;
  };
  // usage and usageSignedIn have equal timeouts but differ in identity: plain usage carries no
  // authorization, cookies or origin. report sends cookies but neither authorization nor origin,
  // unlike hunt with the same timeouts. The resource limit exceeds the request limit in every row,
  // most of all for model, with 30 seconds against 3600, and no row allows caching.
  const Case cases[] = {
      {"account", R"({"authorization":true,"cache":false,"cookies":true,)" + origin +
                      R"(,"requestTimeoutSeconds":20,"resourceTimeoutSeconds":40})"},
      {"usage", R"({"authorization":false,"cache":false,"cookies":false,"origin":null,"requestTimeoutSeconds":20,"resourceTimeoutSeconds":40})"},
      {"usageSignedIn", R"({"authorization":true,"cache":false,"cookies":true,)" + origin +
                            R"(,"requestTimeoutSeconds":20,"resourceTimeoutSeconds":40})"},
      {"report", R"({"authorization":false,"cache":false,"cookies":true,"origin":null,"requestTimeoutSeconds":30,"resourceTimeoutSeconds":240})"},
      {"hunt", R"({"authorization":true,"cache":false,"cookies":true,)" + origin +
                   R"(,"requestTimeoutSeconds":30,"resourceTimeoutSeconds":240})"},
      {"catalog", R"({"authorization":false,"cache":false,"cookies":false,"origin":null,"requestTimeoutSeconds":15,"resourceTimeoutSeconds":30})"},
      {"model", R"({"authorization":false,"cache":false,"cookies":false,"origin":null,"requestTimeoutSeconds":30,"resourceTimeoutSeconds":3600})"},
      {"version", R"({"authorization":false,"cache":false,"cookies":false,"origin":null,"requestTimeoutSeconds":15,"resourceTimeoutSeconds":30})"},
      {"registry", R"({"authorization":false,"cache":false,"cookies":false,"origin":null,"requestTimeoutSeconds":5,"resourceTimeoutSeconds":10})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_network_policy, std::string(R"({"purpose":")") + c.purpose + "\"}"), c.answer) << c.purpose;
  }
}

TEST(NetworkPolicy, HasNoPolicyForAnUnknownPurpose) {
  // "Report" gets an answer with "unknownPurpose" from admission but nothing here, so a caller has
  // to handle the missing result. The last request is valid JSON but a bare string, not an object.
  for (const char* request : {
           R"({"purpose":"Report"})", R"({"purpose":""})", R"({"purpose":"downloads"})", R"({"purpose":3})",
           R"({"purpose":null})", R"({})", R"("account")",
       }) {
    EXPECT_FALSE(call(pelko_network_policy, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
