// The service-policy wrappers over a library that answers what each test sets.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/BugHunt.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreBridge/SignIn.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "fake_core/fake_core_control.h"

namespace {

using Json = CoreBridge::Json;

// Gives the exact Russian refusal the wrappers raise when an answer lacks a field.
// Missing("pelko_usage_limits", "maxQueued") becomes "В ответе pelko_usage_limits нет поля
// «maxQueued»". The tests compare the whole text, so a change of wording in the wrappers has to be
// repeated here.
QString Missing(const char* entry, const char* field) {
  return QStringLiteral("В ответе %1 нет поля «%2»").arg(QString::fromUtf8(entry), QString::fromUtf8(field));
}

TEST(UsageWrappersOverFake, BucketStatesTravelAsTexts) {
  SetFakeAnswer("pelko_usage_bucket_add", R"({"count":1})");
  // The null QString and the std::nullopt arguments all go out as JSON null instead of being left
  // out, and the whole numbers 2.0 and 10.0 are written as 2 and 10. The request is compared as
  // text, so key order counts too.
  EXPECT_EQ(CoreBridge::AddToBucket(QString(), 2.5, std::nullopt, 2.0, std::nullopt, 10.0, std::nullopt, std::nullopt),
            QStringLiteral(R"({"count":1})"));
  EXPECT_EQ(FakeLastRequest("pelko_usage_bucket_add"),
            R"({"state":null,"seconds":2.5,"chars":null,"speechSeconds":2,"latencyMs":null,"recognizeMs":10,"translateMs":null,"styleMs":null})");
  // A state that is not null must be nested in the request as an object. Sent as a quoted string,
  // it would not equal the parsed {"count":4} below.
  CoreBridge::AddToBucket(QStringLiteral(R"({"count":4})"), 1, 7, std::nullopt, 0.0, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_usage_bucket_add"))["state"], Json::parse(R"({"count":4})"));
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_usage_bucket_add"))["chars"], 7);

  // The answer is handed back unread: only a null answer is refused.
  SetFakeAnswer("pelko_usage_dictation_add", "not json");
  EXPECT_EQ(CoreBridge::AddDictation(QString(), 3, 10, 1, true, std::nullopt, 0.5, std::nullopt), QStringLiteral("not json"));
  EXPECT_EQ(FakeLastRequest("pelko_usage_dictation_add"),
            R"({"state":null,"seconds":3,"characters":10,"latency":1,"tailTimedOut":true,"recognizeElapsed":null,"translateElapsed":0.5,"styleElapsed":null})");
  SetFakeAnswer("pelko_usage_dictation_add", std::nullopt);
  // "(no refusal)" marks a call that came back normally, so the inequality asks for a refusal
  // without fixing its wording.
  EXPECT_NE(RefusalOf([] { CoreBridge::AddDictation(QString(), 1, 1, 0, false, {}, {}, {}); }), QStringLiteral("(no refusal)"));
}

TEST(UsageWrappersOverFake, WindowEventLeavesTheCallersWindowAlone) {
  const Json window = {{"startedAt", 17}, {"build", "old"}, {"hover", {{"count", 1}}}};
  SetFakeAnswer("pelko_usage_window_event", "{}");
  // An answer with neither "event" nor "isEmpty" reads as the event "{}" and empty = true.
  EXPECT_EQ(CoreBridge::WindowEvent(QStringLiteral("2.0"), 300, window), std::make_pair(QStringLiteral("{}"), true));
  // Of the window passed in, "startedAt" is dropped, "build" becomes 2.0 instead of "old", "hover"
  // stays, and "windowSeconds" is added.
  EXPECT_EQ(FakeLastRequest("pelko_usage_window_event"), R"({"build":"2.0","hover":{"count":1},"windowSeconds":300})");
  // The request lost "startedAt" but the caller's object still has it, so the wrapper edits a
  // copy.
  EXPECT_EQ(window["startedAt"], 17);

  SetFakeAnswer("pelko_usage_window_event", R"({"event":{"build":"2.0"},"isEmpty":false})");
  EXPECT_EQ(CoreBridge::WindowEvent(QStringLiteral("2.0"), 300, window),
            std::make_pair(QStringLiteral(R"({"build":"2.0"})"), false));
  // The JSON text null is a real answer but not an object, so it is refused, while {} above was
  // accepted.
  SetFakeAnswer("pelko_usage_window_event", "null");
  EXPECT_NE(RefusalOf([&] { CoreBridge::WindowEvent(QStringLiteral("2.0"), 300, window); }), QStringLiteral("(no refusal)"));
  // A null window is the caller's mistake: it raises std::invalid_argument and not a core refusal.
  EXPECT_THROW(CoreBridge::WindowEvent(QStringLiteral("2.0"), 300, Json()), std::invalid_argument);
}

TEST(UsageWrappersOverFake, ConstantsNameTheirMissingFields) {
  SetFakeAnswer("pelko_usage_limits", R"({"windowSeconds":3600,"quietSeconds":60,"maxHoldSeconds":300,"maxQueued":200})");
  // The answer holds four of the record's six numbers. The two it lacks read as 0, whereas a
  // missing "maxQueued" below is a refusal, so not all fields of this record are required.
  EXPECT_EQ(CoreBridge::UsageLimits(), (CoreBridge::UsageLimitsRecord{0, 0, 3600, 60, 300, 200}));
  SetFakeAnswer("pelko_usage_limits", R"({"windowSeconds":3600,"quietSeconds":60,"maxHoldSeconds":300})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::UsageLimits(); }), Missing("pelko_usage_limits", "maxQueued"));

  // A field of the wrong type is reported with the same words as a missing one.
  SetFakeAnswer("pelko_usage_keyboard_kinds", R"({"kinds":"typo"})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::UsageKeyboardKinds(); }), Missing("pelko_usage_keyboard_kinds", "kinds"));
  // A null inside the list is skipped, and the entries around it keep their order.
  SetFakeAnswer("pelko_usage_keyboard_kinds", R"({"kinds":["typo",null,"layout"]})");
  EXPECT_EQ(CoreBridge::UsageKeyboardKinds(), (QStringList{QStringLiteral("typo"), QStringLiteral("layout")}));

  // Here a missing field is no error: the name simply comes back empty.
  SetFakeAnswer("pelko_usage_mode_name", "{}");
  EXPECT_EQ(CoreBridge::UsageModeName(QStringLiteral("x")), QString());
}

TEST(UninstallWrapperOverFake, SkipsNonObjectsAndNeedsKindAndAction) {
  // The number 5 is not an object and is passed over. The first object has no "why", which is
  // optional and reads as an empty text.
  SetFakeAnswer("pelko_uninstall_kinds", R"({"kinds":[5,{"kind":"a","action":"keep"},{"kind":"b","action":"ask","why":"w"}]})");
  EXPECT_EQ(CoreBridge::UninstallKinds(),
            (std::vector<CoreBridge::UninstallKind>{{QStringLiteral("a"), QStringLiteral("keep"), QString()},
                                                    {QStringLiteral("b"), QStringLiteral("ask"), QStringLiteral("w")}}));
  // An object that lacks "action" fails the whole call, unlike a non-object, which is only
  // skipped. The message names both required fields together as "kind/action".
  SetFakeAnswer("pelko_uninstall_kinds", R"({"kinds":[{"kind":"a"}]})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::UninstallKinds(); }), Missing("pelko_uninstall_kinds", "kind/action"));
  SetFakeAnswer("pelko_uninstall_kinds", "{}");
  EXPECT_EQ(RefusalOf([] { CoreBridge::UninstallKinds(); }), Missing("pelko_uninstall_kinds", "kinds"));
}

TEST(ModelSweepWrapperOverFake, SkipsNullIdsAndNeedsTheList) {
  // The null id disappears from the result, and m@3, which was sent as installed but not named in
  // the answer, is not in it.
  SetFakeAnswer("pelko_model_obsolete_versions", R"({"obsolete":["m@1",null,"m@2"]})");
  EXPECT_EQ(CoreBridge::ModelObsoleteVersions({QStringLiteral("m@1"), QStringLiteral("m@2"), QStringLiteral("m@3")}),
            (QStringList{QStringLiteral("m@1"), QStringLiteral("m@2")}));
  EXPECT_EQ(FakeLastRequest("pelko_model_obsolete_versions"), R"({"installed":["m@1","m@2","m@3"]})");
  // An absent list, a null one and a bare string must all end in the same refusal. The streamed
  // answer tells which of the three shapes broke the test.
  for (const char* answer : {"{}", R"({"obsolete":null})", R"({"obsolete":"m@1"})"}) {
    SetFakeAnswer("pelko_model_obsolete_versions", answer);
    EXPECT_EQ(RefusalOf([] { CoreBridge::ModelObsoleteVersions({}); }), Missing("pelko_model_obsolete_versions", "obsolete"))
        << answer;
  }
}

TEST(SignInWrapperOverFake, NamesTheFirstMissingText) {
  // "secretHash" is present, so the refusal can only be about "secret".
  SetFakeAnswer("pelko_google_attempt", R"({"secretHash":"h"})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::GoogleAttempt({1, 2}); }), Missing("pelko_google_attempt", "secret"));
  EXPECT_EQ(FakeLastRequest("pelko_google_attempt"), R"({"bytes":[1,2]})");
  // Null counts as missing. With "secret" now in place, the check moves on to "secretHash".
  SetFakeAnswer("pelko_google_attempt", R"({"secret":"s","secretHash":null})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::GoogleAttempt({}); }), Missing("pelko_google_attempt", "secretHash"));
}

TEST(BugReportWrapperOverFake, RefusesAnythingButAnObject) {
  // All three are valid JSON, so parsing succeeds and it is the check for an object that refuses
  // them. The refusal ends with the request as it was sent.
  for (const char* answer : {"null", "[]", "\"json\""}) {
    SetFakeAnswer("pelko_bug_report_json", answer);
    EXPECT_EQ(RefusalOf([] { CoreBridge::BugReportJson({{"mode", "feature"}}); }),
              QStringLiteral(R"(Ядро отказалось разбирать запрос к pelko_bug_report_json: {"mode":"feature"})"))
        << answer;
  }
}

TEST(BugHuntWrappersOverFake, FallBackOnLooseAnswersAndNeedTheReportNumber) {
  // A title alone is not enough for a single report; its number is required.
  SetFakeAnswer("pelko_hunt_report", R"({"title":"x"})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::HuntReport(Json::object()); }), Missing("pelko_hunt_report", "number"));

  // In a list the rules are looser: the null entry and the report without a number are dropped,
  // and one report of three remains. It has no status, hence the "unknown" status key.
  SetFakeAnswer("pelko_hunt_reports", R"({"reports":[{"number":1},null,{"title":"no number"}]})");
  ASSERT_EQ(CoreBridge::HuntReports(Json::object()).size(), 1u);
  EXPECT_EQ(CoreBridge::HuntReports(Json::object())[0].StatusKey, QStringLiteral("hunt.status.unknown"));
  // An entry that is neither an object nor null is not skipped like the null above; it fails the
  // whole list.
  SetFakeAnswer("pelko_hunt_reports", R"({"reports":[5]})");
  EXPECT_NE(RefusalOf([] { CoreBridge::HuntReports(Json::object()); }), QStringLiteral("(no refusal)"));

  SetFakeAnswer("pelko_hunt_me", R"({"points":7,"promo":"open","menuState":{"unread":2}})");
  const CoreBridge::HuntMe me = CoreBridge::HuntMeOf(Json::object());
  // The menu state is put together from two levels: points 7 and promo "open" come from the outer
  // object, unread 2 from "menuState". The threshold 100 and the signed-in flag are not in the
  // answer and are filled in by the wrapper.
  EXPECT_EQ(me.MenuState, (CoreBridge::HuntMenuState{7, 100, 2, true, QStringLiteral("open")}));
  EXPECT_EQ(me.Progress, (CoreBridge::MenuLabel{QStringLiteral("hunt.progress"), Json::object()}));

  // A failed check that gives no reason must still have one to show, so the refusal reads
  // "unknown" and its arguments are an empty object. The null texts in the call travel as JSON
  // null.
  SetFakeAnswer("pelko_hunt_message_check", R"({"ok":false})");
  const CoreBridge::HuntCheck check = CoreBridge::HuntMessageCheck(QStringLiteral("message"), QString(), 0, QString(), QString());
  EXPECT_EQ(check.Refusal, QStringLiteral("unknown"));
  EXPECT_EQ(check.MessageArgs, Json::object());
  EXPECT_EQ(FakeLastRequest("pelko_hunt_message_check"),
            R"({"kind":"message","body":null,"screenshots":0,"appVersion":null,"osVersion":null})");
}

TEST(BugHuntWrappersOverFake, ComposeMenuSendsTheFlagsAndReadsTheLabels) {
  // Only labels that are objects with a "key" survive: "a" gets empty arguments, "d" keeps its
  // own, while "b" is a number and "c" has no key. That leaves two of four.
  SetFakeAnswer("pelko_menu_roles",
                R"({"roles":["settings",null,"quit"],"hunt":{"group":true,"labels":{"a":{"key":"k.a"},"b":5,"c":{"args":{"n":1}},"d":{"key":"k.d","args":{"n":2}}}}})");
  // The eighth argument is false, so the request has no "hunt" part even though a menu state is
  // passed.
  const auto composition = CoreBridge::ComposeMenu(true, false, false, false, false, false, true, false, CoreBridge::HuntMenuState{});
  EXPECT_EQ(FakeLastRequest("pelko_menu_roles"),
            R"({"hasPermissionsWarning":true,"hasHotkeyWarning":false,"hasReportWindow":false,"hasFeatureRequestWindow":false,"hasAutoKeyboard":false,"hasKeyboardReport":false,"hasDemo":true})");
  EXPECT_EQ(composition.Roles, (QStringList{QStringLiteral("settings"), QStringLiteral("quit")}));
  EXPECT_TRUE(composition.HuntGroup);
  ASSERT_EQ(composition.Labels.size(), 2u);
  EXPECT_EQ(composition.Labels.at(QStringLiteral("a")), (CoreBridge::MenuLabel{QStringLiteral("k.a"), Json::object()}));
  EXPECT_EQ(composition.Labels.at(QStringLiteral("d")), (CoreBridge::MenuLabel{QStringLiteral("k.d"), {{"n", 2}}}));

  // With the eighth argument true the state is sent. Its promo was left unset and goes out as
  // "unknown". Both sides are parsed here, so key order does not matter.
  CoreBridge::ComposeMenu(false, false, false, false, false, false, false, true, CoreBridge::HuntMenuState{5, 100, 1, true});
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_menu_roles"))["hunt"],
            Json::parse(R"({"points":5,"promo":"unknown","signedIn":true,"threshold":100,"unread":1})"));
  // An empty "hunt" is accepted, but "roles" is required.
  SetFakeAnswer("pelko_menu_roles", R"({"hunt":{}})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::ComposeMenu(false, false, false, false, false, false, false, false, std::nullopt); }),
            Missing("pelko_menu_roles", "roles"));
}

}  // namespace
