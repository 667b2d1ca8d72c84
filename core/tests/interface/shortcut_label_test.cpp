/*
 * Checks how a shortcut is turned into a label, which key names are accepted, and the default
 * hotkeys per system. Labels put modifiers first in a fixed order and then the other keys as
 * given, with names and separators chosen by platform and style.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(ShortcutLabel, ShowsModifiersInTheFixedOrderThenTheKeys) {
  struct Case {
    const char* request;
    const char* label;
  };
  // Leaving the style out means dense, which joins with "+" on Windows and with nothing on the
  // Mac. Repeated modifiers are merged by name, not by label: shift twice gives one Shift, but
  // command and control both read Ctrl on Windows and give "Ctrl+Ctrl". Ordinary keys are not
  // merged, so "a" twice gives "A+A". A plus sign before a function key number is accepted.
  // Uppercasing covers non-Latin letters and may lengthen the label, as with "SS".
  const Case cases[] = {
      {R"({"keys":["control","option","d"],"platform":"windows","style":"spelled"})", "Ctrl + Alt + D"},
      {R"({"keys":["control","option","d"],"platform":"windows","style":"dense"})", "Ctrl+Alt+D"},
      {R"({"keys":["control","option","d"],"platform":"windows"})", "Ctrl+Alt+D"},
      {R"({"keys":["control","option","d"],"platform":"mac"})", "\u2303\u2325D"},
      {R"({"keys":["control","option","d"],"platform":"mac","style":"spelled"})", "\u2303 + \u2325 + D"},
      {R"({"keys":["d","shift","control"],"platform":"windows"})", "Ctrl+Shift+D"},
      {R"({"keys":["command","enter"],"platform":"windows"})", "Ctrl+Enter"},
      {R"({"keys":["command","enter"],"platform":"mac"})", "\u2318\u23CE"},
      {R"({"keys":["escape"],"platform":"mac"})", "Esc"},
      {R"({"keys":["space"],"platform":"windows"})", "Space"},
      {R"({"keys":["command","control","v"],"platform":"windows"})", "Ctrl+Ctrl+V"},
      {R"({"keys":["command","control","v"],"platform":"mac"})", "\u2303\u2318V"},
      {R"({"keys":["control"],"platform":"windows"})", "Ctrl"},
      {R"({"keys":["shift","shift"],"platform":"windows"})", "Shift"},
      {R"({"keys":["a","a"],"platform":"windows"})", "A+A"},
      {R"({"keys":["win","d"],"platform":"windows"})", "Win+D"},
      {R"({"keys":["f12"],"platform":"windows"})", "F12"},
      {R"({"keys":["f24"],"platform":"windows"})", "F24"},
      {R"({"keys":["f+5"],"platform":"windows"})", "F5"},
      {R"({"keys":["f"],"platform":"windows"})", "F"},
      {R"({"keys":["A"],"platform":"windows"})", "A"},
      {R"({"keys":["5"],"platform":"windows"})", "5"},
      {R"({"keys":["\u0436"],"platform":"windows"})", "\u0416"},
      {R"({"keys":["\u00df"],"platform":"windows"})", "SS"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_shortcut_label, c.request), std::string(R"({"label":")") + c.label + "\"}") << c.request;
  }
}

TEST(ShortcutLabel, RefusesKeysItCannotShow) {
  // Function keys run from 1 to 24 without leading zeros. Only single letters may come in either
  // case; "F5", "Shift" and "Enter" are refused because names are matched exactly. The win key
  // exists on Windows only, and one bad entry refuses the whole shortcut. A null style is refused
  // although a missing one is fine.
  for (const char* request : {
           R"({"keys":["win","d"],"platform":"mac"})",
           R"({"keys":["key","d"],"platform":"windows"})",
           R"({"keys":["f25"],"platform":"windows"})",
           R"({"keys":["f0"],"platform":"windows"})",
           R"({"keys":["f01"],"platform":"windows"})",
           R"({"keys":["f-1"],"platform":"windows"})",
           R"({"keys":["f+"],"platform":"windows"})",
           R"({"keys":["F5"],"platform":"windows"})",
           R"({"keys":["Shift"],"platform":"windows"})",
           R"({"keys":["Enter"],"platform":"windows"})",
           R"({"keys":["ab"],"platform":"windows"})",
           R"({"keys":["-"],"platform":"windows"})",
           R"({"keys":[],"platform":"windows"})",
           R"({"keys":[""],"platform":"windows"})",
           R"({"keys":["d",1],"platform":"windows"})",
           R"({"keys":"d","platform":"windows"})",
           R"({"keys":["d"],"platform":"macos"})",
           R"({"keys":["d"]})",
           R"({"keys":["d"],"platform":"windows","style":null})",
           R"({"keys":["d"],"platform":"windows","style":"Dense"})",
           "[]",
       }) {
    EXPECT_FALSE(call(pelko_shortcut_label, request)) << request;
  }
}

TEST(ShortcutParts, ListsNamedKeysAndModifiersPerPlatform) {
  // Builds the expected names, the three named keys followed by f1 to f24, the same range the
  // label accepts.
  std::string keys = R"("enter","escape","space")";
  for (int number = 1; number <= 24; ++number) keys += ",\"f" + std::to_string(number) + "\"";
  EXPECT_EQ(call(pelko_shortcut_parts, nullptr),
            "{\"keys\":[" + keys +
                R"(],"modifiers":["control","option","shift","command"],"platformModifiers":)"
                R"({"mac":["control","option","shift","command"],"windows":["control","option","shift","command","win"]}})");
}

TEST(HotkeyDefaults, PairsTheActionsWithTheSystemsTable) {
  EXPECT_EQ(call(pelko_hotkey_defaults, R"({"system":"windows"})"),
            R"({"actions":[{"action":"plainDictation","key":"d","modifiers":6},)"
            R"({"action":"translatedDictation","key":"t","modifiers":6},)"
            R"({"action":"copyLastDictation","key":"v","modifiers":6},)"
            R"({"action":"promptDictation","key":"p","modifiers":6},{"action":"meeting","key":"m","modifiers":6}]})");
  // On macOS plain and translated dictation share the space key and differ only in their modifiers
  // number, 2 against 6, so that number must take part in telling hotkeys apart.
  EXPECT_EQ(call(pelko_hotkey_defaults, R"({"system":"macos"})"),
            R"({"actions":[{"action":"plainDictation","key":"space","modifiers":2},)"
            R"({"action":"translatedDictation","key":"space","modifiers":6},)"
            R"({"action":"copyLastDictation","key":"v","modifiers":5},)"
            R"({"action":"promptDictation","key":"p","modifiers":3},{"action":"meeting","key":"m","modifiers":9}]})");
  // Systems are named "macos" and "windows" here, whereas the label's platform is "mac"; neither
  // call takes the other's Mac name.
  for (const char* request : {R"({"system":"mac"})", R"({"system":null})", R"({})", "[]"}) {
    EXPECT_FALSE(call(pelko_hotkey_defaults, request)) << request;
  }
  // The key names cover each key used in both default tables, and "s" besides.
  EXPECT_EQ(call(pelko_key_systems, "not json"),
            R"({"keyNames":["space","v","p","s","t","d","m"],"systems":["macos","windows"]})");
}

}  // namespace
}  // namespace pelko::testing
