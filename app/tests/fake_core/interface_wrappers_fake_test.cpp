// The interface wrappers over a library that answers what each test sets: the requests they send
// and how they read odd answers.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Foundation/CoreBridge/Credits.h"
#include "Foundation/CoreBridge/DemoCatalog.h"
#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/CoreBridge/WhatsNew.h"
#include "fake_core/fake_core_control.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

// The refusal a call raises: its message and request; "(no refusal)" when it raises none.
QString RefusalWithRequest(const std::function<void()>& call) {
  try {
    call();
  } catch (const CoreRefusedException& refusal) {
    return refusal.Message() + u" | "_s + refusal.Request();
  }
  return u"(no refusal)"_s;
}

// Builds the text that RefusalWithRequest gives for a missing field, so a test compares message
// and request in one string. The default empty request fits entries that are called without one;
// the text then ends right after the separator.
QString MissingField(const char* entry, const char* field, const char* request = "") {
  return QStringLiteral("В ответе %1 нет поля «%2» | %3")
      .arg(QString::fromUtf8(entry), QString::fromUtf8(field), QString::fromUtf8(request));
}

// Each reader depends on its own part of the shared answer. A fault in one part must not stop a
// reader of another, so the answers below break one part at a time.
TEST(InterfaceWrappersOverFake, MenuListsReadTheirOwnParts) {
  SetFakeAnswer("pelko_menu_lists", R"({"base":["a"],"featureByRole":{"demo":"demos","x":null},"labelKeys":{"a":"k.a","b":3}})");
  EXPECT_EQ(CoreBridge::FeatureForMenuRole(u"demo"_s), u"demos"_s);
  // A role mapped to null and a role that is not in the map both read as empty text, not as a
  // refusal.
  EXPECT_EQ(CoreBridge::FeatureForMenuRole(u"x"_s), u""_s);
  EXPECT_EQ(CoreBridge::FeatureForMenuRole(u"missing"_s), u""_s);
  // The label key for "b" is a number, so that pair is dropped and "a" stays.
  EXPECT_EQ(CoreBridge::MenuLabelKeys(), (QMap<QString, QString>{{u"a"_s, u"k.a"_s}}));
  SetFakeAnswer("pelko_menu_lists", R"({"base":["a"],"featureByRole":5})");
  // A featureByRole of the wrong type is refused, unlike an absent one, which reads as empty text
  // further down.
  EXPECT_NE(RefusalWithRequest([] { CoreBridge::FeatureForMenuRole(u"demo"_s); }), u"(no refusal)"_s);
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::MenuLabelKeys(); }), MissingField("pelko_menu_lists", "labelKeys"));
  // Neither base nor featureByRole is here: the role lookup tolerates that, while reading the
  // whole lists requires base.
  SetFakeAnswer("pelko_menu_lists", R"({"labelKeys":{}})");
  EXPECT_EQ(CoreBridge::FeatureForMenuRole(u"demo"_s), u""_s);
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::MenuLists(); }), MissingField("pelko_menu_lists", "base"));
}

TEST(InterfaceWrappersOverFake, RequestsLeaveOutWhatTheCallerDidNotGive) {
  SetFakeAnswer("pelko_shortcut_label", R"({"label":"L"})");
  CoreBridge::ShortcutLabel({u"d"_s}, u"windows"_s);
  // Compared as raw text, so the order of the keys in the request is fixed as well.
  EXPECT_EQ(FakeLastRequest("pelko_shortcut_label"), R"({"keys":["d"],"platform":"windows"})");
  SetFakeAnswer("pelko_hud_origin", R"({"x":1,"y":2.5})");
  EXPECT_EQ(CoreBridge::HudOrigin({0, 0, 10, 10}, 4, 2, 1, std::nullopt), (CoreBridge::Point{1, 2.5}));
  // Without a saved frame the key is left out altogether, not sent as null.
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_hud_origin")).contains("saved"), false);
  CoreBridge::HudOrigin({0, 0, 10, 10}, 4, 2, 1, Frame{1, 2, 3, 4});
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_hud_origin"))["saved"], (Json{{"x", 1.0}, {"y", 2.0}, {"width", 3.0}, {"height", 4.0}}));
  SetFakeAnswer("pelko_overlay_presentations", R"({"a":"floating","b":null})");
  // A null presentation drops its pair from the map; the number in the next answer is refused
  // instead.
  EXPECT_EQ(CoreBridge::OverlayPresentations(true, false, false), (QMap<QString, QString>{{u"a"_s, u"floating"_s}}));
  SetFakeAnswer("pelko_overlay_presentations", R"({"a":1})");
  EXPECT_NE(RefusalWithRequest([] { CoreBridge::OverlayPresentations(true, false, false); }), u"(no refusal)"_s);
}

TEST(InterfaceWrappersOverFake, DemoCatalogueReadsRequiredOptionalAndListFields) {
  // Both lists are optional: an empty object gives an empty catalogue.
  SetFakeAnswer("pelko_demo_catalog", "{}");
  EXPECT_TRUE(CoreBridge::DemoCatalog().Sections.empty());
  EXPECT_TRUE(CoreBridge::DemoCatalog().Pages.empty());
  // A page with one oddity per optional field. The empty settings and the null
  // requiresSmartKeyboard do not stop the reading, pathKeys loses its empty and null entries and
  // keeps "one" and "two", and searchKeys given as a string reads as an empty list.
  const std::string page =
      R"({"id":"p","section":"s","titleKey":"t","bodyKey":"b","keywordsKey":"k","visual":"v","settings":"",)"
      R"("requiresSmartKeyboard":null,"pathKeys":["one","",null,"two"],"searchKeys":"x"})";
  SetFakeAnswer("pelko_demo_catalog", R"({"sections":[{"id":"s","titleKey":"ts"}],"pages":[)" + page + "]}");
  const auto catalog = CoreBridge::DemoCatalog();
  EXPECT_EQ(catalog.Sections[0], (CoreBridge::DemoSection{u"s"_s, u"ts"_s}));
  EXPECT_EQ(catalog.Pages[0], (CoreBridge::DemoPage{u"p"_s, u"s"_s, u"t"_s, u"b"_s, u"k"_s, u"v"_s, u""_s, false, std::nullopt, {u"one"_s, u"two"_s}, {}}));
  // This page also lacks keywordsKey and visual; the refusal names just bodyKey.
  SetFakeAnswer("pelko_demo_catalog", R"({"pages":[{"id":"p","section":"s","titleKey":"t"}]})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::DemoCatalog(); }), MissingField("pelko_demo_catalog", "bodyKey"));
  // A null section is not skipped: it is read as an object without fields, so its id is reported
  // missing.
  SetFakeAnswer("pelko_demo_catalog", R"({"sections":[null]})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::DemoCatalog(); }), MissingField("pelko_demo_catalog", "id"));
  // A null id means there is no neighbour, which is an ordinary result and not a refusal.
  SetFakeAnswer("pelko_demo_neighbor", R"({"id":null})");
  EXPECT_EQ(CoreBridge::DemoNeighbor({u"a"_s}, u"a"_s, -1), std::nullopt);
  EXPECT_EQ(FakeLastRequest("pelko_demo_neighbor"), R"({"ids":["a"],"selectedID":"a","offset":-1})");
}

TEST(InterfaceWrappersOverFake, CreditsReadTheirLenientShapes) {
  // The kind decides which text a line carries. "labeled" takes value, giving L with "v";
  // "Labeled" differs in case, so it takes text, giving M with "t"; a null entry becomes an empty
  // line and keeps its place in the list.
  SetFakeAnswer("pelko_credit_layout",
                R"({"lines":[{"kind":"labeled","label":"L","value":"v","text":"t"},{"kind":"Labeled","label":"M","value":"v","text":"t"},null],"title":null})");
  const auto layout = CoreBridge::CreditLayout(u"x"_s);
  EXPECT_EQ(layout.Lines, (std::vector<CoreBridge::CreditLine>{{u"L"_s, u"v"_s}, {u"M"_s, u"t"_s}, {u""_s, u""_s}}));
  EXPECT_FALSE(layout.Lines[2].IsLabeled());
  // The title is null and the footnote absent; both read as empty. QString equality treats null
  // and empty alike, so these checks do not tell the two apart.
  EXPECT_EQ(layout.Title, QString());
  EXPECT_EQ(layout.Footnote, QString());
  // An object in place of the list counts as a missing field. This entry takes an argument, so the
  // expected text ends with the request.
  SetFakeAnswer("pelko_credit_layout", R"({"lines":{}})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::CreditLayout(u"x"_s); }), MissingField("pelko_credit_layout", "lines", R"({"markdown":"x"})"));
  // Here the whole answer should be a list, and another JSON shape gives no credits instead of a
  // refusal.
  SetFakeAnswer("pelko_attribution_all_credits", R"({"a":"b"})");
  EXPECT_TRUE(CoreBridge::AllCredits(u"onnx"_s, {}, Json::array(), Json::array(), u"en"_s).isEmpty());
  SetFakeAnswer("pelko_attribution_all_credits", R"(["one","",null,"two"])");
  EXPECT_EQ(CoreBridge::AllCredits(u"onnx"_s, {{u"a"_s, QString()}}, Json::array(), Json::array(), u"en"_s), (QStringList{u"one"_s, u"two"_s}));
  // A link without an address keeps its key and goes out as JSON null.
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_attribution_all_credits"))["links"], (Json{{"a", nullptr}}));
  // A null pointer is still refused, although an answer of the wrong shape was tolerated above.
  SetFakeAnswer("pelko_attribution_all_credits", std::nullopt);
  EXPECT_NE(RefusalWithRequest([] { CoreBridge::AllCredits(u"onnx"_s, {}, Json::array(), Json::array(), u"en"_s); }), u"(no refusal)"_s);
  // The text "null" is a real answer, unlike a null pointer, and reads as no credit.
  SetFakeAnswer("pelko_attribution_intelligence", "null");
  EXPECT_EQ(CoreBridge::IntelligenceCredit(Json::object(), u"en"_s), QString());
}

TEST(InterfaceWrappersOverFake, AMissingManifestOrStoredValueFailsBeforeTheCoreIsAsked) {
  // A core asked would refuse: the argument error shows it was not.
  for (const char* entry : {"pelko_attribution_intelligence", "pelko_attribution_all_credits", "pelko_pinned_font_sizes"}) {
    SetFakeAnswer(entry, std::nullopt);
  }
  // Json() is JSON null and stands for the missing value, while Json::array() is an empty list
  // that is accepted. Each row therefore fails on the argument it names.
  const struct {
    const char* argument;
    std::function<void()> call;
  } cases[] = {
      {"manifest", [] { CoreBridge::IntelligenceCredit(Json(), u"en"_s); }},
      {"manifests", [] { CoreBridge::AllCredits(u"onnx"_s, {}, Json(), Json::array(), u"en"_s); }},
      {"intelligenceManifests", [] { CoreBridge::AllCredits(u"onnx"_s, {}, Json::array(), Json(), u"en"_s); }},
      {"stored", [] { CoreBridge::PinnedFontSizes(Json()); }},
  };
  for (const auto& c : cases) {
    // std::invalid_argument derives from std::exception, so its handler has to come first;
    // otherwise the general one would take the expected error and report a failure.
    try {
      c.call();
      ADD_FAILURE() << c.argument << ": no failure";
    } catch (const std::invalid_argument& failure) {
      // The text must be exactly the argument's name, which tells "manifest" from "manifests".
      EXPECT_STREQ(failure.what(), c.argument);
    } catch (const std::exception& failure) {
      ADD_FAILURE() << c.argument << ": " << failure.what();
    }
  }
}

TEST(InterfaceWrappersOverFake, HistoryPlacementRoundsAndSaturates) {
  // Halves go to the even neighbour: 10.5 gives 10, 11.5 gives 12 and -2.5 gives -2. Coordinates
  // beyond the range of int stop at its limits, so 1e12 becomes the largest int and does not
  // overflow in the conversion.
  const struct {
    const char* answer;
    QPoint point;
  } cases[] = {
      {R"({"x":10.5,"y":11.5})", {10, 12}},
      {R"({"x":1e12,"y":0})", {std::numeric_limits<int>::max(), 0}},
      {R"({"x":-1e12,"y":-2.5})", {std::numeric_limits<int>::min(), -2}},
  };
  for (const auto& c : cases) {
    SetFakeAnswer("pelko_history_placement", c.answer);
    EXPECT_EQ(CoreBridge::HistoryPlacement(1, 1, {}, {}), c.point) << c.answer;
  }
  // A null size is dropped from the map and does not read as zero.
  SetFakeAnswer("pelko_pinned_font_sizes", R"({"a":12,"b":null})");
  EXPECT_EQ(CoreBridge::PinnedFontSizes(Json::object()), (QMap<QString, double>{{u"a"_s, 12.0}}));
  // The limits have no defaults: two of the fields are present, yet the absent fontStep is
  // refused.
  SetFakeAnswer("pelko_layout_limits", R"({"fontMinimum":9,"fontMaximum":36})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::Layout(); }), MissingField("pelko_layout_limits", "fontStep"));
}

TEST(InterfaceWrappersOverFake, OnboardingReadsDefaultsAndRequiredFields) {
  // With current alone the record is complete: its other text is empty and its flag is true.
  SetFakeAnswer("pelko_onboarding_progress", R"({"current":"tour"})");
  EXPECT_EQ(CoreBridge::OnboardingProgress(u"tour"_s), (CoreBridge::OnboardingProgressRecord{u"tour"_s, u""_s, true}));
  SetFakeAnswer("pelko_onboarding_progress", R"({"next":"x"})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::OnboardingProgress(u"tour"_s); }),
            MissingField("pelko_onboarding_progress", "current", R"({"rawCurrentStep":"tour"})"));
  // An absent multiple reads as false, and the null option is dropped, leaving "a" and "b".
  SetFakeAnswer("pelko_onboarding_constants", R"({"aboutQuestions":[{"key":"k","options":["a",null,"b"]}]})");
  EXPECT_EQ(CoreBridge::OnboardingAboutQuestions(),
            (std::vector<CoreBridge::OnboardingAboutQuestion>{{u"k"_s, false, {u"a"_s, u"b"_s}}}));
  // The same answer serves both readers: the questions read well, while the steps are reported
  // missing.
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::OnboardingSteps(); }), MissingField("pelko_onboarding_constants", "steps"));
  // Unlike multiple, options has no default.
  SetFakeAnswer("pelko_onboarding_constants", R"({"aboutQuestions":[{"key":"k","multiple":true}]})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::OnboardingAboutQuestions(); }),
            MissingField("pelko_onboarding_constants", "options"));
  SetFakeAnswer("pelko_onboarding_constants", R"({"aboutQuestions":["k"]})");
  // A question that is not an object gets the general refusal, not the missing-field one. The
  // message ends with a colon, a space and the empty request, and the separator adds its own
  // space, hence the two spaces before the bar.
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::OnboardingAboutQuestions(); }),
            u"Ядро отказалось разбирать запрос к pelko_onboarding_constants:  | "_s);
  SetFakeAnswer("pelko_tryout_readiness", R"({"kind":"ready"})");
  // The state and progress passed in describe parakeet; the false flag turns vad into
  // "unavailable", which is sent without a progress.
  EXPECT_EQ(CoreBridge::TryoutReadiness(u"downloading"_s, 0.5, false), u"ready"_s);
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_tryout_readiness")),
            Json::parse(R"({"resources":["parakeet","vad"],"states":{"parakeet":{"kind":"downloading","progress":0.5},)"
                        R"("vad":{"kind":"unavailable"}}})"));
}

TEST(InterfaceWrappersOverFake, SettingsSectionsServiceHealthAndSitePages) {
  // The bare string is skipped, the section without a group gets 0, and the one with a group keeps
  // its 2.
  SetFakeAnswer("pelko_settings_sections",
                R"({"sections":["skip",{"section":"a","stored":"a-v2","labelKey":"k.a"},{"section":"b","stored":"b","labelKey":"k.b","group":2}]})");
  EXPECT_EQ(CoreBridge::SettingsSections(), (std::vector<CoreBridge::SettingsSection>{{u"a"_s, u"a-v2"_s, u"k.a"_s, 0}, {u"b"_s, u"b"_s, u"k.b"_s, 2}}));
  EXPECT_EQ(FakeLastRequest("pelko_settings_sections"), "{}");
  // An object is held to more than a stray string is: without labelKey it is refused. The refusal
  // names the three required fields together, whichever is absent.
  SetFakeAnswer("pelko_settings_sections", R"({"sections":[{"section":"a","stored":"a"}]})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::SettingsSections(); }),
            MissingField("pelko_settings_sections", "section/stored/labelKey", "{}"));
  SetFakeAnswer("pelko_settings_section_for_stored", R"({"section":"general"})");
  EXPECT_EQ(CoreBridge::SettingsSectionForStored(u"x"_s), (CoreBridge::StoredSection{u"general"_s, false}));
  // Without a kind the permission is not paused, so an empty answer does not hold the service
  // back.
  SetFakeAnswer("pelko_service_health_permission", "{}");
  EXPECT_FALSE(CoreBridge::ServiceHealthPermission(nullptr, 1).IsPaused());
  SetFakeAnswer("pelko_service_health_permission", R"({"kind":"paused","until":50})");
  const auto paused = CoreBridge::ServiceHealthPermission(Json::object(), 1);
  EXPECT_TRUE(paused.IsPaused());
  EXPECT_EQ(paused.Until, 50.0);
  // The state must be an object. The check looks for the field's name in the message and leaves
  // the rest of the wording free.
  SetFakeAnswer("pelko_service_health_record", R"({"state":[],"permission":{"kind":"go"}})");
  EXPECT_NE(RefusalWithRequest([] { CoreBridge::ServiceHealthRecord(nullptr, u"ok"_s, u"s"_s, 1); }).indexOf(u"«state»"_s), -1);
  // An absent permission falls back to the default one, while the state comes back as it was sent.
  SetFakeAnswer("pelko_service_health_record", R"({"state":{"step":1}})");
  const auto step = CoreBridge::ServiceHealthRecord(nullptr, u"ok"_s, u"s"_s, 1);
  EXPECT_EQ(step.State, (Json{{"step", 1}}));
  EXPECT_EQ(step.Permission, CoreBridge::ServicePermission{});
  // A relative address is refused although the field is there.
  SetFakeAnswer("pelko_site_page", R"({"url":"/relative"})");
  EXPECT_NE(RefusalWithRequest([] { CoreBridge::SitePage(u"owner"_s); }), u"(no refusal)"_s);
  // A null inside the list is dropped; a plain string in place of the list, as in the next answer,
  // is refused.
  SetFakeAnswer("pelko_refusal_fields", R"({"fields":["error",null,"message"]})");
  EXPECT_EQ(CoreBridge::RefusalFields(u"signIn"_s), (QStringList{u"error"_s, u"message"_s}));
  SetFakeAnswer("pelko_refusal_fields", R"({"fields":"error"})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::RefusalFields(u"signIn"_s); }),
            MissingField("pelko_refusal_fields", "fields", R"({"request":"signIn"})"));
}

TEST(InterfaceWrappersOverFake, WhatsNewSendsNoNegativeCounts) {
  // One answer serves both operations: the launch reads lastSeenBuild and shouldShow, the page
  // reads index and isFinished.
  SetFakeAnswer("pelko_whats_new_state", R"({"lastSeenBuild":null,"shouldShow":false,"index":0,"isFinished":true})");
  EXPECT_EQ(CoreBridge::WhatsNewLaunch(u"1"_s, QString(), QString(), true, false, -3),
            (CoreBridge::WhatsNewLaunchRecord{QString(), false}));
  // The count of -3 is raised to 0 before it is sent.
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_whats_new_state"))["slideCount"], 0);
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_whats_new_state"))["releaseBuild"], nullptr);
  // Both negative numbers are raised here: the index -1 and the count -2 go out as 0.
  EXPECT_EQ(CoreBridge::WhatsNewPage(-1, -2, u"start"_s), (CoreBridge::WhatsNewPageRecord{0, true}));
  EXPECT_EQ(FakeLastRequest("pelko_whats_new_state"), R"({"operation":"page","index":0,"slideCount":0,"action":"start"})");
  // Numbers that are not negative go out unchanged, as the request inside the refusal shows: index
  // 1 of 3 slides.
  SetFakeAnswer("pelko_whats_new_state", R"({"index":1})");
  EXPECT_EQ(RefusalWithRequest([] { CoreBridge::WhatsNewPage(1, 3, u"next"_s); }),
            MissingField("pelko_whats_new_state", "isFinished", R"({"operation":"page","index":1,"slideCount":3,"action":"next"})"));
}

}  // namespace
