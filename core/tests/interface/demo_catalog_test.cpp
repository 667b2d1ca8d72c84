/*
 * Checks a fixed catalog of demo pages, the text search over such pages and the step from one page
 * to the next. The catalog is the same for whatever request is sent, while search and stepping
 * work purely on the documents or ids in their request. Both of those refuse malformed input, but
 * answer with an empty list or a null id when nothing fits. Order matters throughout: sections,
 * pages and search results are compared in sequence.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

// Returns a copy of the first page with this id. A missing id records a failure but does not stop
// the test, which carries on with an empty value.
json::Value page(const json::Value& catalog, const std::string& id) {
  for (const auto& page : catalog.at("pages")) {
    if (page.at("id") == id) return page;
  }
  ADD_FAILURE() << id;
  return {};
}

TEST(DemoCatalog, ListsTheSectionsAndPagesInOrder) {
  const auto answer = call(pelko_demo_catalog, nullptr);
  // Has to stop the test when there is no answer, because the answer is dereferenced below.
  ASSERT_TRUE(answer);
  EXPECT_EQ(call(pelko_demo_catalog, "{}"), answer);
  EXPECT_EQ(call(pelko_demo_catalog, "not json"), answer);
  const auto catalog = json::parse(*answer).value();
  EXPECT_EQ(json::write(catalog.at("sections")),
            R"([{"id":"dictation","titleKey":"demo.section.dictation"},{"id":"translation","titleKey":)"
            R"("demo.section.translation"},{"id":"keyboard","titleKey":"demo.section.keyboard"},{"id":"recording",)"
            R"("titleKey":"demo.section.recording"},{"id":"feedback","titleKey":"demo.section.feedback"}])");
  // Joining the ids, each followed by a space, lets one comparison catch a missing, extra or
  // misplaced page; the expected text therefore ends in a space too.
  std::string ids;
  std::set<std::string> sections = {"dictation", "translation", "keyboard", "recording", "feedback"};
  for (const auto& page : catalog.at("pages")) {
    ids += page.at("id").get<std::string>() + " ";
    // The exact member count catches a field that is added to or dropped from a page, even one
    // that is not compared by value below.
    EXPECT_EQ(page.size(), 11u);
    EXPECT_TRUE(sections.contains(page.at("section").get<std::string>()));
  }
  EXPECT_EQ(ids,
            "hold secretary liveDictation hud indicators terms pasteLast translatedDictation languages hover hoverAI "
            "keyboardLayout lastWord keyboardTypos keyboardUndo transformations abbreviations exclusions meeting "
            "liveRecording subtitles subtitleAppearance meetingAudio history feedbackIdea feedbackDictation "
            "feedbackKeyboard ");
}

TEST(DemoCatalog, ComposesEachPageFromItsRow) {
  const auto catalog = json::parse(*call(pelko_demo_catalog, nullptr)).value();
  // The title, body and keyword keys follow from the id, as in "demo.page.history.title". A page
  // without a feature has null there, while a page without settings has an empty text.
  EXPECT_EQ(json::write(page(catalog, "history")),
            R"({"bodyKey":"demo.page.history.body","feature":null,"id":"history","keywordsKey":)"
            R"("demo.page.history.keywords","pathKeys":["menu.recentTranscriptions"],"requiresSmartKeyboard":false,)"
            R"("searchKeys":["history.langOriginalShort","history.langBothShort","history.copy","demo.example.source",)"
            R"("demo.example.translation"],"section":"recording","settings":"","titleKey":"demo.page.history.title",)"
            R"("visual":"history"})");
  EXPECT_EQ(json::write(page(catalog, "languages")),
            R"({"bodyKey":"demo.page.languages.body","feature":"translate","id":"languages","keywordsKey":)"
            R"("demo.page.languages.keywords","pathKeys":["settings.tab.translation"],"requiresSmartKeyboard":false,)"
            R"("searchKeys":["settings.translation.language.en","settings.translation.language.bg",)"
            R"("downloads.status.ready"],"section":"translation","settings":"translation","titleKey":)"
            R"("demo.page.languages.title","visual":"downloads"})");
  EXPECT_EQ(json::write(page(catalog, "lastWord").at("pathKeys")),
            R"(["settings.tab.autoKeyboard","autoKeyboard.tab.layout","autoKeyboard.section.more",)"
            R"("autoKeyboard.convertSelection"])");
  EXPECT_EQ(json::write(page(catalog, "translatedDictation").at("pathKeys")),
            R"(["settings.tab.dictation","settings.dictation.tab.withTranslation"])");
  EXPECT_EQ(page(catalog, "subtitleAppearance").at("pathKeys")[1], "settings.recording.tab.appearance");
  // Both subtitle pages must be found by the same words, so their search keys have to stay equal.
  EXPECT_EQ(page(catalog, "subtitles").at("searchKeys"), page(catalog, "subtitleAppearance").at("searchKeys"));
  EXPECT_EQ(page(catalog, "feedbackKeyboard").at("requiresSmartKeyboard"), true);
  EXPECT_EQ(page(catalog, "feedbackDictation").at("requiresSmartKeyboard"), false);
  EXPECT_EQ(page(catalog, "exclusions").at("requiresSmartKeyboard"), true);
  EXPECT_EQ(page(catalog, "abbreviations").at("pathKeys").size(), 3u);
  // The visual is named after the page itself, except for "languages", which uses "downloads".
  // Inside this loop the variable hides the helper of the same name, so the helper cannot be
  // called here.
  for (const auto& page : catalog.at("pages")) {
    if (page.at("id") != "languages") {
      EXPECT_EQ(page.at("visual"), page.at("id"));
    }
  }
}

// Folding removes case and accents and spells out joined letters, so "strasse" finds the sharp s
// and "file" finds the fi ligature. The query is split at white space and each word must occur
// somewhere, in whatever order: "trans" is found in the title and "tation" in the content. A query
// of nothing but white space matches every document.
TEST(DemoSearch, MatchesFoldedWordsAnywhereInTitleOrContent) {
  struct Case {
    const char* query;
    const char* ids;
  };
  const char* documents =
      R"([{"id":"a","title":"Caf\u00e9 Hold","content":"Stra\u00dfe"},)"
      R"({"id":"b","title":"\u0401\u043b\u043a\u0430","content":"\u0439\u043e\u0433\u0443\u0440\u0442 \ufb01le"},)"
      R"({"id":"c","title":"translation","content":"dictation"},)"
      R"({"id":"a","title":"hold","content":"ids are not searched: zzz"}])";
  const Case cases[] = {
      {"", R"(["a","b","c","a"])"},
      {" \\t\u00a0", R"(["a","b","c","a"])"},
      {"CAFE", R"(["a"])"},
      {"caf\u00e9", R"(["a"])"},
      {"strasse", R"(["a"])"},
      {"STRA\u00dfE", R"(["a"])"},
      {"\u0435\u043b\u043a\u0430", R"(["b"])"},
      {"\u0438\u043e\u0433", R"(["b"])"},
      {"file", R"(["b"])"},
      {"trans tation", R"(["c"])"},
      {"lation dict", R"(["c"])"},
      // Only across the line feed between a title and its content.
      {"nd", R"([])"},
      {"hold", R"(["a","a"])"},
      // Ids are never searched.
      {"b", R"([])"},
  };
  for (const auto& c : cases) {
    // The query is inserted without escaping, so the doubled backslash in one case arrives as the
    // JSON escape for a tab. Two documents share the id "a", and both are reported when both
    // match.
    const std::string request = std::string(R"({"query":")") + c.query + R"(","documents":)" + documents + "}";
    EXPECT_EQ(call(pelko_demo_search, request), std::string(R"({"ids":)") + c.ids + "}") << c.query;
  }
  EXPECT_EQ(call(pelko_demo_search, R"({"query":"x","documents":[]})"), R"({"ids":[]})");
  // Query and documents are both required, and each document needs its id, title and content as
  // text.
  for (const char* request : {R"({"documents":[]})", R"({"query":"x"})", R"({"query":"x","documents":[1]})",
                              R"({"query":"x","documents":[{"id":"a","title":"t"}]})",
                              R"({"query":"x","documents":[{"id":1,"title":"t","content":"c"}]})"}) {
    EXPECT_FALSE(call(pelko_demo_search, request)) << request;
  }
}

TEST(DemoNeighbor, StepsWithoutWrappingAround) {
  struct Case {
    const char* request;
    const char* id;
  };
  // The first occurrence of the selected id counts: in a, b, a, c a step of 1 from "a" gives "b",
  // not "c". With "b" at index 1, adding the largest 64-bit offset would overflow, so the range
  // has to be checked without computing that sum.
  const Case cases[] = {
      {R"({"ids":["a","b","c"],"selectedID":"b","offset":0})", R"("b")"},
      {R"({"ids":["a","b","c"],"selectedID":"b","offset":1})", R"("c")"},
      {R"({"ids":["a","b","c"],"selectedID":"b","offset":-1})", R"("a")"},
      {R"({"ids":["a","b","c"],"selectedID":"c","offset":1})", "null"},
      {R"({"ids":["a","b","c"],"selectedID":"a","offset":-1})", "null"},
      {R"({"ids":["a","b","c"],"selectedID":"B","offset":0})", "null"},
      {R"({"ids":[],"selectedID":"a","offset":0})", "null"},
      {R"({"ids":["a","b","a","c"],"selectedID":"a","offset":1})", R"("b")"},
      {R"({"ids":["a","b"],"selectedID":"b","offset":9223372036854775807})", "null"},
      {R"({"ids":["a","b"],"selectedID":"b","offset":-9223372036854775808})", "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_demo_neighbor, c.request), std::string(R"({"id":)") + c.id + "}") << c.request;
  }
  // An offset must be an integer within 64 bits, so 1.0 is refused. The number in the id list
  // causes a refusal although the selected id stands before it.
  for (const char* request : {R"({"ids":["a"],"selectedID":"a","offset":1.0})",
                              R"({"ids":["a"],"selectedID":"a","offset":9223372036854775808})",
                              R"({"ids":["a"],"selectedID":null,"offset":0})", R"({"ids":["a",1],"selectedID":"a","offset":0})",
                              R"({"ids":"a","selectedID":"a","offset":0})", R"({"ids":["a"],"selectedID":"a"})"}) {
    EXPECT_FALSE(call(pelko_demo_neighbor, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
