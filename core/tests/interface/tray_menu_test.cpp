/*
 * Checks how the tray menu is assembled as an ordered list of roles, and the extra record that
 * describes the bug hunt group. Expected menus start from one base list, with optional items
 * inserted at fixed places. Flags in the request decide which items appear. Only when reports are
 * enabled is the hunt record read and a hunt answer, with label keys and their arguments, returned
 * beside the roles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using Roles = std::vector<std::string>;

const Roles base = {"brand",
                    "separator",
                    "plainDictation",
                    "translatedDictation",
                    "promptDictation",
                    "separator",
                    "recordMeeting",
                    "subtitlesToggle",
                    "separator",
                    "translateUnderCursor",
                    "pasteLast",
                    "separator",
                    "recentTranscriptions",
                    "settings",
                    "separator",
                    "quit",
                    "bottomSpacer"};

// The base menu with `inserted` put right after "pasteLast".
Roles after_paste_last(const Roles& inserted) {
  Roles roles = base;
  // "pasteLast" is at index 10, so 11 is the place just after it. The separator that stood there
  // moves behind the inserted roles and closes their group, which is why callers pass only a
  // leading separator.
  roles.insert(roles.begin() + 11, inserted.begin(), inserted.end());
  return roles;
}

// An answer object without roles gives an empty list, so the comparison fails with a readable
// difference.
Roles roles_of(const json::Value& answer) { return answer.value("roles", json::Value::array()).get<Roles>(); }

TEST(MenuLists, AnswerTheBaseMenuAndEveryLabelKey) {
  // The lists do not depend on the request, so even text that is not JSON gets an answer to parse.
  const auto lists = *json::parse(*call(pelko_menu_lists, "not json"));
  EXPECT_EQ(lists["base"].get<Roles>(), base);
  EXPECT_EQ(lists["labelKeys"].size(), 20u);
  EXPECT_EQ(lists["labelKeys"]["permissionsWarning"], "menu.missingPermissions");
  EXPECT_EQ(lists["labelKeys"]["autoKeyboardToggle"], "menu.autoKeyboard");
  EXPECT_EQ(lists["labelKeys"]["quit"], "menu.quit");
  // Spacers and separators have no text of their own. The hunt header and the keyboard report get
  // their label keys from the hunt answer instead.
  for (const char* role : {"brand", "separator", "subtitlesToggle", "huntHeader", "reportKeyboard", "bottomSpacer"}) {
    EXPECT_FALSE(lists["labelKeys"].contains(role)) << role;
  }
}

TEST(MenuRoles, PlacesEachOfferedItem) {
  struct Case {
    const char* request;
    Roles roles;
  };
  // The auto keyboard adds its toggle and undo straight after "pasteLast" without a separator,
  // while the report items form a group of their own behind one, whichever of them are offered.
  // Each warning brings a trailing separator, but the first dictation hint sits directly above the
  // dictation items. The demo follows the settings, and signing in is placed just before quitting.
  // Null flags count as false and unknown members are ignored.
  const Case cases[] = {
      {R"({})", base},
      {R"({"hasAutoKeyboard":true,"hasReportWindow":true,"hasKeyboardReport":true,"hasFeatureRequestWindow":true,"hasDemo":true})",
       {"brand", "separator", "plainDictation", "translatedDictation", "promptDictation", "separator", "recordMeeting",
        "subtitlesToggle", "separator", "translateUnderCursor", "pasteLast", "autoKeyboardToggle", "autoKeyboardUndo",
        "separator", "reportLastDictation", "reportKeyboard", "suggestFeature", "separator", "recentTranscriptions",
        "settings", "demo", "separator", "quit", "bottomSpacer"}},
      {R"({"hasPermissionsWarning":true,"hasHotkeyWarning":true,"hasFirstDictationHint":true,"signedOut":true})",
       {"brand", "separator", "permissionsWarning", "separator", "hotkeyWarning", "separator", "firstDictationHint",
        "plainDictation", "translatedDictation", "promptDictation", "separator", "recordMeeting", "subtitlesToggle",
        "separator", "translateUnderCursor", "pasteLast", "separator", "recentTranscriptions", "settings", "separator",
        "signIn", "quit", "bottomSpacer"}},
      {R"({"hasKeyboardReport":true,"hasFeatureRequestWindow":true})",
       after_paste_last({"separator", "reportKeyboard", "suggestFeature"})},
      {R"({"hasReportWindow":true,"hasFeatureRequestWindow":true})",
       after_paste_last({"separator", "reportLastDictation", "suggestFeature"})},
      {R"({"hasFeatureRequestWindow":true,"hasPermissionsWarning":null,"other":"x"})",
       after_paste_last({"separator", "suggestFeature"})},
      // Without bug reports the hunt record plays no part, whatever it holds.
      {R"({"hasReports":false,"hunt":{"promo":7,"points":"x"}})", base},
      {R"({"hunt":[]})", base},
  };
  for (const auto& c : cases) {
    const auto answer = call_json(pelko_menu_roles, *json::parse(c.request));
    EXPECT_EQ(roles_of(answer), c.roles) << c.request;
    // The hunt member must be absent altogether, not null or empty, when reports are off.
    EXPECT_FALSE(answer.contains("hunt")) << c.request;
  }
}

TEST(MenuRoles, ShowsTheBugHuntGroupWhileTheCampaignIsNotClosed) {
  struct Case {
    const char* request;
    Roles roles;
    const char* hunt;
  };
  // Any campaign but an exact "closed" shows the group, so the miscased "Closed" reads as unknown
  // and still does. The group offers the suggestion and last dictation items without their window
  // flags, but the keyboard item needs its own flag even though its label is always supplied. A
  // threshold of 0 becomes 100, while points of -3 are kept. Once closed, the header and
  // suggestion go, the last dictation item depends on its flag again, and only two labels remain.
  const Case cases[] = {
      {R"({"hasReports":true,"hasAutoKeyboard":true,"hasKeyboardReport":true,"hasReportWindow":true,
           "hunt":{"promo":"open","signedIn":true,"points":40,"threshold":250,"unread":2}})",
       {"brand", "separator", "plainDictation", "translatedDictation", "promptDictation", "separator", "recordMeeting",
        "subtitlesToggle", "separator", "translateUnderCursor", "pasteLast", "autoKeyboardToggle", "autoKeyboardUndo",
        "separator", "huntHeader", "myReports", "newBugReport", "suggestFeature", "reportLastDictation",
        "reportKeyboard", "separator", "recentTranscriptions", "settings", "separator", "quit", "bottomSpacer"},
       R"({"group":true,"labels":{"huntHeader":{"args":{"points":40,"threshold":250},"key":"menu.hunt.header.points"},)"
       R"("myReports":{"args":{"unread":2},"key":"menu.myReports.unread"},"newBugReport":{"args":{},"key":"menu.newBugReport"},)"
       R"("reportKeyboard":{"args":{},"key":"menu.hunt.reportKeyboard"},"reportLastDictation":{"args":{},"key":"menu.hunt.reportLastDictation"},)"
       R"("suggestFeature":{"args":{},"key":"menu.hunt.suggestFeature"}},"promo":"open"})"},
      // No record at all reads as an unknown campaign, which still shows the group.
      {R"({"hasReports":true})",
       after_paste_last({"separator", "huntHeader", "myReports", "newBugReport", "suggestFeature", "reportLastDictation"}),
       R"({"group":true,"labels":{"huntHeader":{"args":{},"key":"menu.hunt.header"},)"
       R"("myReports":{"args":{},"key":"menu.myReports"},"newBugReport":{"args":{},"key":"menu.newBugReport"},)"
       R"("reportKeyboard":{"args":{},"key":"menu.hunt.reportKeyboard"},"reportLastDictation":{"args":{},"key":"menu.hunt.reportLastDictation"},)"
       R"("suggestFeature":{"args":{},"key":"menu.hunt.suggestFeature"}},"promo":"unknown"})"},
      {R"({"hasReports":true,"hasFeatureRequestWindow":true,"hunt":{"promo":"Closed","signedIn":true,"points":-3,"threshold":0}})",
       after_paste_last({"separator", "huntHeader", "myReports", "newBugReport", "suggestFeature", "reportLastDictation"}),
       R"({"group":true,"labels":{"huntHeader":{"args":{"points":-3,"threshold":100},"key":"menu.hunt.header.points"},)"
       R"("myReports":{"args":{},"key":"menu.myReports"},"newBugReport":{"args":{},"key":"menu.newBugReport"},)"
       R"("reportKeyboard":{"args":{},"key":"menu.hunt.reportKeyboard"},"reportLastDictation":{"args":{},"key":"menu.hunt.reportLastDictation"},)"
       R"("suggestFeature":{"args":{},"key":"menu.hunt.suggestFeature"}},"promo":"unknown"})"},
      {R"({"hasReports":true,"hasReportWindow":true,"hunt":{"promo":"closed","unread":1,"threshold":-5}})",
       after_paste_last({"separator", "myReports", "newBugReport", "reportLastDictation"}),
       R"({"group":false,"labels":{"myReports":{"args":{"unread":1},"key":"menu.myReports.unread"},)"
       R"("newBugReport":{"args":{},"key":"menu.newBugReport"}},"promo":"closed"})"},
      {R"({"hasReports":true,"hunt":{"promo":"closed"}})", after_paste_last({"separator", "myReports", "newBugReport"}),
       R"({"group":false,"labels":{"myReports":{"args":{},"key":"menu.myReports"},)"
       R"("newBugReport":{"args":{},"key":"menu.newBugReport"}},"promo":"closed"})"},
  };
  for (const auto& c : cases) {
    const auto answer = call_json(pelko_menu_roles, *json::parse(c.request));
    EXPECT_EQ(roles_of(answer), c.roles) << c.request;
    // The record is compared as written text, so member order counts. A missing record would be
    // written as null and fail the comparison.
    EXPECT_EQ(json::write(answer.value("hunt", json::Value())), c.hunt) << c.request;
  }
}

TEST(MenuRoles, RefusesFlagsAndHuntFieldsOfAnotherKind) {
  // A wrong hunt record is refused only with reports enabled; the same empty array passes in the
  // test above without them. Points must be whole numbers, and 9223372036854775808 is one more
  // than a signed 64-bit integer can hold. A negative unread count is refused, unlike negative
  // points or a negative threshold.
  for (const char* request : {
           "[]",
           R"({"hasDemo":1})",
           R"({"signedOut":"true"})",
           R"({"hasReports":"yes"})",
           R"({"hasReports":true,"hunt":[]})",
           R"({"hasReports":true,"hunt":{"promo":1}})",
           R"({"hasReports":true,"hunt":{"points":1.5}})",
           R"({"hasReports":true,"hunt":{"threshold":9223372036854775808}})",
           R"({"hasReports":true,"hunt":{"unread":-1}})",
           R"({"hasReports":true,"hunt":{"signedIn":0}})",
       }) {
    EXPECT_FALSE(call(pelko_menu_roles, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
