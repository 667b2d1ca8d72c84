/*
 * Checks how a meeting gets its title. A detected title comes first, then the first early
 * transcript sentence that reads like a title, and last the application name joined to the date.
 * The helpers build lines and requests so that the cases differ only in the text, time or channel
 * under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The default start of 1.0 lies well inside the first two minutes, the only part of the transcript
// searched for a title.
Value line(const char* text, double start = 1.0, const char* channel = "participants", const char* id = "a") {
  return {{"originalText", text}, {"startOffset", start}, {"channel", channel}, {"id", id}};
}

std::string title(const Value& request) { return call_json(pelko_meeting_title, request)["title"]; }

// App and D make the fallback recognisable: a result of App, a dash and D means that no line was
// accepted.
std::string title_of_lines(std::initializer_list<Value> lines) {
  return title({{"lines", Value(std::vector<Value>(lines))}, {"applicationDisplayName", "App"}, {"date", "D"}});
}

TEST(MeetingTitle, DetectedTitleIsTidiedAndShortened) {
  // One unbroken word is cut after 120 letters, and the ellipsis comes on top of that limit.
  const std::string letters(130, 'x');
  EXPECT_EQ(title({{"detectedTitle", letters}}), std::string(120, 'x') + "\u2026");
  // The first two words take 100 + 1 + 15 = 116 characters, and the third would bring the total to
  // 137. The cut therefore goes back to the last space instead of splitting the third word at 120.
  const std::string words = std::string(100, 'a') + " " + std::string(15, 'b') + " " + std::string(20, 'c');
  EXPECT_EQ(title({{"detectedTitle", words}}), std::string(100, 'a') + " " + std::string(15, 'b') + "\u2026");
  // Runs of spaces and tabs shrink to one space, and a detected title wins over a usable line.
  EXPECT_EQ(title({{"detectedTitle", "  Weekly \t sync  "}, {"lines", {line("Budget review for the team")}}}),
            "Weekly sync");
  // A title made only of spaces counts as none, so the search goes on to the lines.
  EXPECT_EQ(title({{"detectedTitle", "   "}, {"lines", {line("Budget review for the team")}}}),
            "Budget review for the team");
}

TEST(MeetingTitle, FirstSentenceThatReadsLikeATitle) {
  struct Case {
    const char* name;
    std::string title;
    std::string expected;
  };
  // Most rejected texts are followed by a second line that would do, so the expected title shows
  // that the search moved on instead of giving up. A stop between digits, as in 3.5, neither ends
  // a sentence nor marks a host. The two-minute limit includes 120.0 itself. Sentences are cut
  // sooner than detected titles: 70 letters plus two short words already lose those words.
  const Case cases[] = {
      {"first sentence", title_of_lines({line("Budget review for the third quarter. Let us start")}),
       "Budget review for the third quarter"},
      {"host name", title_of_lines({line("Open example.com please and check"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"e-mail", title_of_lines({line("Write to anna at me@example please"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"address and port", title_of_lines({line("Connect to 10.0.0.1:8080 right now"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"a link", title_of_lines({line("See https://x.test/a for details"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"a path", title_of_lines({line("The file is in docs/plan today"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"fullwidth dots still separate a host",
       title_of_lines({line("Open example\uFF0Ecom please and check"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"decimal point", title_of_lines({line("Price went to 3.5 percent today")}), "Price went to 3.5 percent today"},
      {"letter and colon", title_of_lines({line("Plan B: talk to the vendor"), line("Second line is the title", 2)}),
       "Second line is the title"},
      {"too few words and too short",
       title_of_lines({line("Hi all"), line("Yes yes yes", 2), line("Second line is the title", 3)}),
       "Second line is the title"},
      {"question ends the sentence", title_of_lines({line("Are we ready to ship the release? Yes")}),
       "Are we ready to ship the release"},
      {"a leading stop uses the whole line", title_of_lines({line(". Budget review for the team")}),
       ". Budget review for the team"},
      {"a line after two minutes is never used", title_of_lines({line("Budget review for the team", 121.0)}),
       "App \u2014 D"},
      {"a line at two minutes is used", title_of_lines({line("Budget review for the team", 120.0)}),
       "Budget review for the team"},
      {"the own channel goes first at equal starts",
       title_of_lines({line("Their words come second here", 5, "participants", "a"),
                       line("My own words come first here", 5, "me", "b")}),
       "My own words come first here"},
      {"lines are tried in timeline order",
       title_of_lines({line("The later line would do too", 9), line("The earlier line is the title", 4)}),
       "The earlier line is the title"},
      {"unreadable lines are passed over",
       title_of_lines({Value(5), Value{{"originalText", 7}}, line("Budget review for the team")}),
       "Budget review for the team"},
      {"long sentence", title_of_lines({line((std::string(70, 'a') + " bb cc").c_str())}),
       std::string(70, 'a') + "\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.title, c.expected) << c.name;
}

TEST(MeetingTitle, FallbackAndRefusals) {
  // The application name is tidied like a title before it is joined to the date.
  EXPECT_EQ(title({{"applicationDisplayName", "  Team   call "}, {"date", "05.03.2025"}}), "Team call \u2014 05.03.2025");
  // A blank application name gives way to the localized one, and a date that is not a string
  // becomes empty instead of being refused.
  EXPECT_EQ(title({{"applicationDisplayName", " "}, {"localizedApplicationName", "Pelkovox"}, {"date", 5}}),
            "Pelkovox \u2014 ");
  // The separator is written even when both sides are empty.
  EXPECT_EQ(title(Value::object()), " \u2014 ");
  EXPECT_FALSE(call(pelko_meeting_title, R"({"detectedTitle":5})"));
  EXPECT_FALSE(call(pelko_meeting_title, R"({"lines":{}})"));
  EXPECT_FALSE(call(pelko_meeting_title, R"({"applicationDisplayName":5})"));
  // The same bad application name was refused just above. Here the detected title settles the
  // answer first, so the name is never examined.
  EXPECT_EQ(call(pelko_meeting_title, R"({"detectedTitle":"Sync","applicationDisplayName":5})"), R"({"title":"Sync"})");
  EXPECT_FALSE(call(pelko_meeting_title, "[]"));
}

}  // namespace
}  // namespace pelko::testing
