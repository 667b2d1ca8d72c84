/*
 * Checks the catalogue of settings sections and the lookup that turns a stored name, current or
 * former, back into a section. The lookup cases mirror the stored and former names in the
 * catalogue, so a change to either list must be made in both tests.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(SettingsSections, ListTheSectionsInDisplayOrder) {
  // The order of the array is the display order, with group numbers that never go down. The
  // translation section is stored as "translation-v2" because plain "translation" is a former name
  // of dictation.
  const char* expected =
      R"({"fallback":"general","sections":[)"
      R"({"former":[],"group":0,"labelKey":"settings.tab.general","section":"general","stored":"general"},)"
      R"({"former":["translation","post-processing","secretary"],"group":1,"labelKey":"settings.tab.dictation",)"
      R"("section":"dictation","stored":"dictation"},)"
      R"({"former":[],"group":1,"labelKey":"settings.tab.autoKeyboard","section":"autoKeyboard","stored":"autoKeyboard"},)"
      R"({"former":["hover"],"group":1,"labelKey":"settings.tab.translation","section":"translation",)"
      R"("stored":"translation-v2"},)"
      R"({"former":["subtitles"],"group":1,"labelKey":"settings.tab.recording","section":"recording","stored":"recording"},)"
      R"({"former":["apple-speech","recognition-models","mac-dictionaries"],"group":2,"labelKey":"settings.tab.downloads",)"
      R"("section":"dictionaries","stored":"dictionaries"},)"
      R"({"former":[],"group":2,"labelKey":"settings.tab.account","section":"account","stored":"account"},)"
      R"({"former":[],"group":2,"labelKey":"settings.tab.about","section":"about","stored":"about"}]})";
  // The content of the request is ignored, but it must still be valid JSON, so a null pointer is
  // refused.
  for (const char* request : {"{}", "[]", "null"}) EXPECT_EQ(call(pelko_settings_sections, request), expected);
  EXPECT_FALSE(call(pelko_settings_sections, "not json"));
  EXPECT_FALSE(call(pelko_settings_sections, nullptr));
}

TEST(SettingsSectionForStored, MapsStoredAndFormerNames) {
  struct Case {
    const char* stored;
    const char* section;
    bool known;
  };
  // An old "translation" must open dictation, not the section now called translation. Names are
  // matched exactly, and an unknown or empty one gives the fallback "general" with known false,
  // which sets it apart from a stored "general". "downloads" appears only in a label key, so it is
  // unknown too.
  const Case cases[] = {
      {"general", "general", true},          {"dictation", "dictation", true},
      {"translation", "dictation", true},    {"post-processing", "dictation", true},
      {"secretary", "dictation", true},      {"autoKeyboard", "autoKeyboard", true},
      {"translation-v2", "translation", true}, {"hover", "translation", true},
      {"recording", "recording", true},      {"subtitles", "recording", true},
      {"dictionaries", "dictionaries", true}, {"apple-speech", "dictionaries", true},
      {"recognition-models", "dictionaries", true}, {"mac-dictionaries", "dictionaries", true},
      {"account", "account", true},          {"about", "about", true},
      {"", "general", false},                {"General", "general", false},
      {"downloads", "general", false},
  };
  for (const auto& c : cases) {
    const std::string request = std::string(R"({"stored":")") + c.stored + "\"}";
    EXPECT_EQ(call(pelko_settings_section_for_stored, request),
              std::string(R"({"known":)") + (c.known ? "true" : "false") + R"(,"section":")" + c.section + "\"}")
        << request;
  }
  // Falling back is for unknown strings only; a missing, null or numeric name is refused.
  for (const char* request : {R"({"stored":null})", R"({})", R"({"stored":1})"}) {
    EXPECT_FALSE(call(pelko_settings_section_for_stored, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
