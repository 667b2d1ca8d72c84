/*
 * Checks the entry points behind the hunt screens: constants, error names, fetch timing, the
 * profile, report lists and threads, and the checks on replies, nicknames and similar-report
 * searches. Two kinds of input are treated differently. Data describing a profile or reports is
 * read leniently, with bad members replaced by defaults or left out, while requests that ask for a
 * decision get no answer when a member has the wrong type. Tests compare raw text where the format
 * matters and parsed values where only the content does.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Limits in this file count UTF-16 units, so callers choose the piece by its units: "ж" is one and
// an emoji is two.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(HuntConstants, PublishTheVocabularyAndLimits) {
  const Value constants = call_json(pelko_hunt_constants, Value::array());
  EXPECT_EQ(constants["statuses"], (Value{"new", "needInfo", "confirmed", "planned", "shipped", "wontfix", "duplicate",
                                          "notABug", "spam", "closed", "noAnswer"}));
  EXPECT_EQ(constants["openStatuses"], (Value{"new", "needInfo", "confirmed", "planned"}));
  EXPECT_EQ(constants["kinds"], (Value{"bug", "feature", "dictation", "keyboard"}));
  // The first and fourth options show both shapes: "broken" has a label for the expected result,
  // while "text" has a null expectedKey.
  EXPECT_EQ(constants["categoryOptions"][0],
            (Value{{"contextKey", "bugReport.form.did"}, {"expectedKey", "bugReport.form.expected"}, {"id", "broken"},
                   {"labelKey", "hunt.category.broken"}, {"problemKey", "bugReport.form.happened"}}));
  EXPECT_EQ(constants["categoryOptions"][3],
            (Value{{"contextKey", "bugReport.form.where"}, {"expectedKey", nullptr}, {"id", "text"},
                   {"labelKey", "hunt.category.text"}, {"problemKey", "bugReport.form.obstacle"}}));
  // The size is checked together with the last element, so a key appended or removed at the end is
  // noticed even though the other ten are not compared.
  EXPECT_EQ(constants["systemKeys"].size(), 11u);
  EXPECT_EQ(constants["systemKeys"][10], "hunt.points.changed");
  // Only the first pair names its type. The loop's list takes its element type from that one, and
  // the remaining braces are then converted to it.
  for (const auto& [key, value] : {std::pair{"messageMaxUnits", 5000}, {"screenshotMaxCount", 3}, {"similarMinUnits", 12},
                                   {"similarDebounceMilliseconds", 600}, {"similarMaxResults", 5}, {"nicknameMinUnits", 3},
                                   {"nicknameMaxUnits", 24}, {"fetchIntervalSeconds", 14400}}) {
    EXPECT_EQ(constants[key], value) << key;
  }
}

TEST(HuntError, NamesTheCodeOrFallsBackToTheStatus) {
  struct Case {
    const char* request;
    const char* key;
    bool retry_later;
  };
  // A known code decides the key whatever the status, even 200. An unknown code falls back to the
  // status, where 401 and 404 have their own keys and the rest here become "unknown". Codes are
  // case-sensitive: lower-case "unauthorized" gives the matching key with 401 only because of the
  // status, as the same code with 500 shows. retryLater is true for each 429 here and also for
  // TICKET_PENDING with 400.
  const Case cases[] = {
      {R"({"status":200,"code":"ALREADY"})", "hunt.error.already", false},
      {R"({"status":401})", "hunt.error.unauthorized", false},
      {R"({"status":404,"code":"SOMETHING"})", "hunt.error.notFound", false},
      {R"({"status":500,"code":null})", "hunt.error.unknown", false},
      {R"({"status":429,"code":"SOMETHING"})", "hunt.error.unknown", true},
      {R"({"status":429,"code":"HUNTER_DAILY_LIMIT"})", "hunt.error.dailyLimit", true},
      {R"({"status":400,"code":"TICKET_PENDING"})", "hunt.error.ticketPending", true},
      {R"({"status":401,"code":"unauthorized"})", "hunt.error.unauthorized", false},
      {R"({"status":500,"code":"unauthorized"})", "hunt.error.unknown", false},
      {R"({"status":400,"code":"NICKNAME_TAKEN"})", "hunt.error.nicknameTaken", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_hunt_error, *json::parse(c.request)), (Value{{"key", c.key}, {"retryLater", c.retry_later}}))
        << c.request;
  }
  // A code alone is not enough: the status is required and must be in range, and a code that is
  // given must be text.
  for (const char* request : {R"({"status":65536})", R"({"status":-1})", R"({"code":"ALREADY"})", R"({"status":400,"code":5})"}) {
    EXPECT_FALSE(call(pelko_hunt_error, request)) << request;
  }
}

TEST(HuntFetchDecision, FetchesOnEventsAndEveryFourHours) {
  struct Case {
    const char* request;
    bool fetch;
  };
  // A tick fetches once 14,400 seconds have passed: 114,399 - 100,000 is one short, and 114,400 is
  // exactly enough. A clock that has gone back, 100 against 100,000, must not wrap around into a
  // huge interval. Launching and opening the section ignore the interval, but they still need both
  // sign-in and consent, and absent or null counts as no.
  const Case cases[] = {
      {R"({"event":"tick","nowSeconds":114399,"lastFetchSeconds":100000,"signedIn":true,"reportConsent":true})", false},
      {R"({"event":"tick","nowSeconds":114400,"lastFetchSeconds":100000,"signedIn":true,"reportConsent":true})", true},
      {R"({"event":"tick","nowSeconds":100,"lastFetchSeconds":100000,"signedIn":true,"reportConsent":true})", false},
      {R"({"event":"tick","nowSeconds":0,"lastFetchSeconds":null,"signedIn":true,"reportConsent":true})", true},
      {R"({"event":"launch","nowSeconds":5,"lastFetchSeconds":5,"signedIn":true,"reportConsent":true})", true},
      {R"({"event":"sectionOpened","nowSeconds":5,"lastFetchSeconds":5,"signedIn":true,"reportConsent":true})", true},
      {R"({"event":"launch","nowSeconds":5,"reportConsent":true})", false},
      {R"({"event":"launch","nowSeconds":5,"signedIn":true,"reportConsent":null})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_hunt_fetch_decision, c.request), c.fetch ? R"({"fetch":true})" : R"({"fetch":false})") << c.request;
  }
  // An unknown event name is malformed and not merely a reason to skip the fetch, so it gets no
  // answer instead of false.
  for (const char* request : {R"({"event":"refresh","nowSeconds":5})", R"({"event":"tick"})",
                              R"({"event":"tick","nowSeconds":-1})", R"({"event":"tick","nowSeconds":5,"lastFetchSeconds":1.5})",
                              R"({"event":"tick","nowSeconds":5,"signedIn":1})"}) {
    EXPECT_FALSE(call(pelko_hunt_fetch_decision, request)) << request;
  }
}

TEST(HuntMe, SettlesEveryDefault) {
  // An empty profile must yield every member, so a reader of the answer can rely on all the keys
  // being there. The raw text also shows that multiplier and ratio are written as decimals while
  // points and threshold are integers.
  EXPECT_EQ(call(pelko_hunt_me, "{}"),
            R"({"emailKey":null,"emailVerified":true,"halved":false,"hunterNumber":null,)"
            R"("menuState":{"points":0,"signedIn":true,"threshold":100,"unread":0},"multiplier":1.0,"multiplierKey":null,)"
            R"("nickname":null,"points":0,"progress":{"args":{"points":0,"threshold":100},"key":"hunt.progress"},)"
            R"("ratio":0.0,"showOnBoard":true,"threshold":100,"unread":0})");
  struct Case {
    const char* profile;
    const char* key;
    Value value;
  };
  // The ratio is points divided by threshold, held between 0 and 1: 250 / 100 becomes 1.0 and -20
  // / 100 becomes 0.0, while the points themselves stay at -20. A threshold that is not a positive
  // integer becomes 100, which also rules out division by zero. Wrong types fall back to the
  // default, so "no" leaves emailVerified true and 12.0 is not accepted as a hunter number.
  const Case cases[] = {
      {R"({"points":250,"threshold":100})", "ratio", 1.0},
      {R"({"points":-20})", "ratio", 0.0},
      {R"({"points":-20})", "points", -20},
      {R"({"points":25,"threshold":50})", "ratio", 0.5},
      {R"({"threshold":0})", "threshold", 100},
      {R"({"threshold":-5})", "threshold", 100},
      {R"({"threshold":50.5})", "threshold", 100},
      {R"({"threshold":"100"})", "threshold", 100},
      {R"({"multiplier":0.5})", "multiplierKey", "hunt.multiplier.halved"},
      {R"({"multiplier":0.5})", "halved", true},
      {R"({"multiplier":2})", "halved", false},
      {R"({"multiplier":1})", "multiplierKey", nullptr},
      {R"({"multiplier":2})", "multiplier", 2.0},
      {R"({"emailVerified":false})", "emailKey", "hunt.email.unverified"},
      {R"({"emailVerified":"no"})", "emailVerified", true},
      {R"({"unread":-3})", "unread", 0},
      {R"({"hunterNumber":12.0})", "hunterNumber", nullptr},
      {R"({"hunterNumber":12,"nickname":"Ёж"})", "nickname", "Ёж"},
  };
  for (const auto& c : cases) EXPECT_EQ(call_json(pelko_hunt_me, *json::parse(c.profile))[c.key], c.value) << c.profile << c.key;
  // The menu state repeats the settled values, including the default threshold, so it has to agree
  // with the members beside it.
  EXPECT_EQ(call_json(pelko_hunt_me, {{"points", 7}, {"unread", 2}})["menuState"],
            (Value{{"points", 7}, {"signedIn", true}, {"threshold", 100}, {"unread", 2}}));
  // Only a profile that is not an object is refused outright.
  EXPECT_FALSE(call(pelko_hunt_me, "[]"));
  EXPECT_FALSE(call(pelko_hunt_me, "\"me\""));
}

TEST(HuntReports, BuildRowsWithStatusRules) {
  // Of the seven elements, the one with a negative number and the plain text are left out, which
  // leaves five. The rows therefore shift: rows[1] is report 3, rows[2] is 4, rows[3] is 5 and
  // rows[4] is 6.
  const Value answer = call_json(pelko_hunt_reports, *json::parse(R"({"reports":[
      {"number":1,"kind":"bug","status":"wontfix","title":"A","points":3,"unread":true,"updatedAt":"t"},
      {"number":-1},
      "text",
      {"number":3,"kind":"feature","status":"planned","category":"slow"},
      {"number":4,"status":"spam","category":5,"unread":1},
      {"number":5,"kind":"dictation","status":"new","category":"broken"},
      {"number":6,"status":"reviewing"}]})"));
  const Value& rows = answer["reports"];
  ASSERT_EQ(rows.size(), 5u);
  // Comparing the whole row also catches an extra or a lost member. A "wontfix" report is closed,
  // can be reopened by a reply and takes no "me too".
  EXPECT_EQ(rows[0], (Value{{"category", nullptr}, {"categoryKey", nullptr}, {"closed", true}, {"kind", "bug"},
                            {"kindKey", "hunt.kind.bug"}, {"meTooAllowed", false}, {"number", 1}, {"points", 3},
                            {"replyMode", "reopen"}, {"status", "wontfix"}, {"statusKey", "hunt.status.wontfix"},
                            {"title", "A"}, {"unread", true}, {"updatedAt", "t"}}));
  EXPECT_EQ(rows[1]["closed"], false);
  EXPECT_EQ(rows[1]["replyMode"], "field");
  EXPECT_EQ(rows[1]["meTooAllowed"], true);
  // A category given as text but not known still gets a label key, whereas the number 5 in the
  // next row counts as no category and leaves both members null.
  EXPECT_EQ(rows[1]["categoryKey"], "hunt.category.unknown");
  // Spam differs from "wontfix": a reply there is a comment and does not reopen the report.
  EXPECT_EQ(rows[2]["replyMode"], "comment");
  EXPECT_EQ(rows[2]["category"], nullptr);
  EXPECT_EQ(rows[2]["categoryKey"], nullptr);
  EXPECT_EQ(rows[2]["kindKey"], "hunt.kind.unknown");
  EXPECT_EQ(rows[2]["unread"], false);
  // The status "new" is open, so it is the dictation kind that rules out "me too" here.
  EXPECT_EQ(rows[3]["meTooAllowed"], false);
  EXPECT_EQ(rows[3]["categoryKey"], "hunt.category.broken");
  // An unfamiliar status is treated as open with an ordinary reply field, so a reply remains
  // possible, but "me too" is not offered.
  EXPECT_EQ(rows[4]["statusKey"], "hunt.status.unknown");
  EXPECT_EQ(rows[4]["closed"], false);
  EXPECT_EQ(rows[4]["replyMode"], "field");
  EXPECT_EQ(rows[4]["meTooAllowed"], false);
  // A list of the wrong type is read as empty, while a request that is not an object gets no
  // answer.
  EXPECT_EQ(call(pelko_hunt_reports, R"({"reports":"none"})"), R"({"reports":[]})");
  EXPECT_FALSE(call(pelko_hunt_reports, "[]"));
}

TEST(HuntReport, OrdersFieldsAndReadsTheThread) {
  // The request mixes good and bad elements on purpose. Each bad one, such as a screenshot whose
  // url is a number or a message that is just 7, must vanish without taking its neighbours along.
  const Value report = call_json(pelko_hunt_report, *json::parse(R"({"number":9,"createdAt":"c",
      "fields":{"zeta":"z","context":"ctx","alpha":"","expected":5},
      "screenshots":[{"url":"u1"},{"url":2},"u3",{"url":"u4"}],
      "messages":[
        {"author":"system","systemKey":"hunt.status.spam","systemArgs":{"points":-3}},
        {"author":"system","systemKey":"hunt.points.changed","systemArgs":{"points":5,"total":40}},
        {"author":"system","systemKey":"hunt.status.new","systemArgs":{"points":0,"total":1}},
        {"author":"System","systemKey":"hunt.status.spam","body":"hi","id":"m4","screenshots":[{"url":"s"}]},
        7,
        {"author":"system","systemKey":"hunt.status.closed","systemArgs":{"points":2,"total":1.5}}]})"));
  EXPECT_EQ(report["createdAt"], "c");
  // The known field comes first and the others follow by name, sharing one label key. An empty
  // text is kept, but the number under "expected" is not text and drops out.
  EXPECT_EQ(report["fields"], (Value{{{"key", "hunt.field.context"}, {"name", "context"}, {"text", "ctx"}},
                                     {{"key", "hunt.field.other"}, {"name", "alpha"}, {"text", ""}},
                                     {{"key", "hunt.field.other"}, {"name", "zeta"}, {"text", "z"}}}));
  EXPECT_EQ(report["screenshots"], (Value{"u1", "u4"}));
  const Value& messages = report["messages"];
  ASSERT_EQ(messages.size(), 5u);
  // Points travel as text with their sign, "-3" or "+5", while the total stays a number. Without a
  // total the shorter message key is used.
  EXPECT_EQ(messages[0]["system"], (Value{{"pointsArgs", {{"points", "-3"}}}, {"pointsKey", "hunt.system.pointsOnly"},
                                          {"textKey", "hunt.system.status.spam"}}));
  EXPECT_EQ(messages[1]["system"], (Value{{"pointsArgs", {{"points", "+5"}, {"total", 40}}}, {"pointsKey", "hunt.system.points"},
                                          {"textKey", "hunt.system.points.changed"}}));
  // A change of zero points gives no points line at all, and a system key without its own text
  // falls back to the general "updated" text.
  EXPECT_EQ(messages[2]["system"], (Value{{"pointsArgs", nullptr}, {"pointsKey", nullptr}, {"textKey", "hunt.system.updated"}}));
  // The author must be exactly "system". With a capital letter the message counts as an ordinary
  // one, so its system key is ignored and its body is shown.
  EXPECT_EQ(messages[3], (Value{{"author", "System"}, {"body", "hi"}, {"createdAt", nullptr}, {"id", "m4"},
                                {"screenshots", {"s"}}, {"system", nullptr}}));
  // This is the sixth element sent, since the 7 before it was dropped. Its total of 1.5 is not an
  // integer and is treated as not given.
  EXPECT_EQ(messages[4]["system"]["pointsKey"], "hunt.system.pointsOnly");
  EXPECT_EQ(messages[0]["author"], "system");
  EXPECT_EQ(messages[0]["body"], "");

  // The number is the one member a report cannot do without; in the last check below, wrongly
  // typed messages and fields simply become empty.
  EXPECT_FALSE(call(pelko_hunt_report, R"({"title":"no number"})"));
  EXPECT_FALSE(call(pelko_hunt_report, "[]"));
  EXPECT_EQ(call_json(pelko_hunt_report, {{"number", 1}, {"messages", "x"}, {"fields", "y"}})["messages"], Value::array());
}

TEST(HuntSimilar, KeepsFiveRowsJudgedByTheKindBeingWritten) {
  // The list opens with a report that has no number. It is skipped before the cap of five applies,
  // so the rows are reports 1 to 5 and not four of them.
  Value reports = Value::array({{{"title", "no number"}}});
  for (int i = 1; i <= 7; ++i) reports.push_back({{"number", i}, {"status", "new"}, {"kind", "bug"}, {"meTooCount", i}});
  const Value bug = call_json(pelko_hunt_similar, {{"kind", "bug"}, {"reports", reports}});
  ASSERT_EQ(bug["reports"].size(), 5u);
  EXPECT_EQ(bug["reports"][0], (Value{{"meTooAllowed", true}, {"meTooCount", 1}, {"number", 1}, {"status", "new"},
                                      {"statusKey", "hunt.status.new"}, {"title", ""}}));
  const Value dictation = call_json(pelko_hunt_similar, {{"kind", "dictation"}, {"reports", reports}});
  // The reports are the same bugs as before; only the requested kind differs. "Me too" therefore
  // depends on what is being written, not on the kind of the report found.
  for (const Value& row : dictation["reports"]) EXPECT_EQ(row["meTooAllowed"], false);
  EXPECT_FALSE(call(pelko_hunt_similar, R"({"reports":[]})"));
}

TEST(HuntMessageCheck, AcceptsOrRefusesReplies) {
  const std::string ok_empty = R"({"body":"","ok":true})";
  struct Case {
    const char* name;
    Value request;
    std::string answer;
  };
  // The screenshot count is judged before the length, as the 6,000 letters with four screenshots
  // show. The body is trimmed and then measured, and text over the limit is refused, not clipped:
  // 2,600 emoji are 5,200 units. A blank body passes if a screenshot comes with it. Versions are
  // trimmed before their limit applies, so 60 leading spaces do no harm, and "unknown" counts as
  // no version. The x in one raw string's delimiter is needed because its text contains a closing
  // parenthesis followed by a quote.
  const Case cases[] = {
      {"blank body", {{"kind", "message"}, {"body", "   "}, {"screenshots", 0}},
       R"({"messageArgs":{},"messageKey":"hunt.refusal.emptyMessage","refusal":"emptyMessage"})"},
      {"blank body with a screenshot", {{"kind", "message"}, {"body", "   "}, {"screenshots", 1}}, ok_empty},
      {"count before length", {{"kind", "message"}, {"body", repeated("a", 6000)}, {"screenshots", 4}},
       R"({"messageArgs":{"limit":3},"messageKey":"hunt.refusal.tooManyScreenshots","refusal":"tooManyScreenshots"})"},
      {"5,000 Cyrillic letters", {{"kind", "message"}, {"body", " " + repeated("ж", 5000) + " "}},
       R"({"body":")" + repeated("ж", 5000) + R"(","ok":true})"},
      {"5,001 Cyrillic letters", {{"kind", "message"}, {"body", repeated("ж", 5001)}},
       R"({"messageArgs":{"limit":5000},"messageKey":"hunt.refusal.messageTooLong","refusal":"messageTooLong"})"},
      {"2,500 emoji", {{"kind", "message"}, {"body", repeated("😀", 2500)}}, R"({"body":")" + repeated("😀", 2500) + R"(","ok":true})"},
      {"2,600 emoji", {{"kind", "message"}, {"body", repeated("😀", 2600)}},
       R"({"messageArgs":{"limit":5000},"messageKey":"hunt.refusal.messageTooLong","refusal":"messageTooLong"})"},
      {"me-too with versions", {{"kind", "meToo"}, {"appVersion", "1.4 (beta)"}, {"osVersion", "Windows 11 10.0.22631"}},
       R"x({"appVersion":"1.4 (beta)","body":"","ok":true,"osVersion":"Windows 11 10.0.22631"})x"},
      {"me-too with a Cyrillic version", {{"kind", "meToo"}, {"appVersion", "версия 1.4"}, {"osVersion", "x"}},
       R"({"appVersion":"1.4","body":"","ok":true,"osVersion":"x"})"},
      {"me-too trims before counting", {{"kind", "meToo"}, {"appVersion", repeated(" ", 60) + "1"}, {"osVersion", "x"}},
       R"({"appVersion":"1","body":"","ok":true,"osVersion":"x"})"},
      {"me-too without a version", {{"kind", "meToo"}, {"appVersion", ""}, {"osVersion", "x"}},
       R"({"messageArgs":{},"messageKey":"hunt.refusal.missingVersions","refusal":"missingVersions"})"},
      {"me-too with signs only", {{"kind", "meToo"}, {"appVersion", "%%%"}, {"osVersion", "x"}},
       R"({"messageArgs":{},"messageKey":"hunt.refusal.missingVersions","refusal":"missingVersions"})"},
      {"me-too with unknown", {{"kind", "meToo"}, {"appVersion", "1"}, {"osVersion", "unknown"}},
       R"({"messageArgs":{},"messageKey":"hunt.refusal.missingVersions","refusal":"missingVersions"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_hunt_message_check, json::write(c.request)), c.answer) << c.name;
  // An unknown or absent kind and wrongly typed members get no answer, so they cannot be mistaken
  // for a refusal that has a message to show.
  for (const char* request : {R"({"kind":"reply","body":"x"})", R"({"kind":"meToo","appVersion":1,"osVersion":"x"})",
                              R"({"kind":"message","body":5})", R"({"kind":"message","screenshots":-1})", R"({"body":"x"})"}) {
    EXPECT_FALSE(call(pelko_hunt_message_check, request)) << request;
  }
}

TEST(HuntNickname, ChecksCharactersThenLength) {
  const std::string too_short = R"({"messageArgs":{"limit":3},"messageKey":"hunt.refusal.nicknameTooShort","refusal":"nicknameTooShort"})";
  const std::string too_long = R"({"messageArgs":{"limit":24},"messageKey":"hunt.refusal.nicknameTooLong","refusal":"nicknameTooLong"})";
  const std::string bad = R"({"messageArgs":{},"messageKey":"hunt.refusal.nicknameBadCharacters","refusal":"nicknameBadCharacters"})";
  struct Case {
    Value nickname;
    std::string answer;
  };
  // Characters are judged first: "a!" is also too short but is reported for its sign. Length
  // counts UTF-16 units from 3 to 24, so 12 of the two-unit letters fit and 13 make 26. One of
  // them alone is 2 units and too short, and with a "b" it reaches 3. A blank or null nickname is
  // accepted and answered as null.
  const Case cases[] = {
      {"  Ann  ", R"({"nickname":"Ann","ok":true})"},
      {"Ёж_2", R"({"nickname":"Ёж_2","ok":true})"},
      {"x²", too_short},
      {"ab²", R"({"nickname":"ab²","ok":true})"},
      {"Ёж", too_short},
      {"a!", bad},
      {"a😀", bad},
      {repeated("ж", 24), R"({"nickname":")" + repeated("ж", 24) + R"(","ok":true})"},
      {repeated("ж", 25), too_long},
      {repeated("𝐀", 12), R"({"nickname":")" + repeated("𝐀", 12) + R"(","ok":true})"},
      {repeated("𝐀", 13), too_long},
      {"𝐀", too_short},
      {"𝐀b", R"({"nickname":"𝐀b","ok":true})"},
      {"   ", R"({"nickname":null,"ok":true})"},
      {nullptr, R"({"nickname":null,"ok":true})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_hunt_nickname, json::write({{"nickname", c.nickname}})), c.answer) << c.nickname;
  }
  EXPECT_FALSE(call(pelko_hunt_nickname, R"({"nickname":3})"));
}

TEST(HuntSimilarQuery, AsksFromTwelveUnits) {
  struct Case {
    std::string text;
    bool ask;
  };
  // At least 12 units must remain after trimming. Ten letters with two spaces are 12 units but
  // only 10 count, and six emoji are exactly 12. The last case has 13 units in all and 11 without
  // its outer spaces.
  const Case cases[] = {
      {repeated("a", 15), true}, {repeated("a", 10) + "  ", false}, {repeated("ж", 12), true},
      {repeated("ж", 11), false}, {repeated("😀", 6), true},       {" " + repeated("😀", 5) + "a ", false},
  };
  for (const auto& c : cases) {
    const Value answer = call_json(pelko_hunt_similar_query, {{"text", c.text}});
    EXPECT_EQ(answer["ask"], c.ask) << c.text;
    // The texts that pass have no outer spaces, so the query can be compared with the input as it
    // stands.
    EXPECT_EQ(answer["q"], c.ask ? Value(c.text) : Value(nullptr)) << c.text;
  }
  // An absent text is simply too short to ask about, whereas a number is malformed.
  EXPECT_EQ(call(pelko_hunt_similar_query, "{}"), R"({"ask":false,"q":null})");
  EXPECT_FALSE(call(pelko_hunt_similar_query, R"({"text":1})"));
}

}  // namespace
}  // namespace pelko::testing
