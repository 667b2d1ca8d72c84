// The bridge over a library that answers what each test sets: every shape of a bad answer reaches
// the caller as CoreRefusedException.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/AudioFade.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "fake_core/fake_core_control.h"

namespace {

// The answer lists keepLines first and carries an unknown key, yet the record comes out as {70,
// 3}, so the fields are found by name and extra keys are ignored.
TEST(CoreBridgeOverFake, ConstantEntryGetsNoRequestAndReadsItsFields) {
  SetFakeAnswer("pelko_log_limits", R"({"keepLines":3,"maxBytes":70,"other":true})");
  EXPECT_EQ(CoreBridge::LogLimits(), (CoreBridge::LogLimitsRecord{70, 3}));
  // "(null)" is what the fake stores when the request pointer itself is null. It differs from an
  // empty string and from the JSON text null, so this line pins down that an entry without
  // parameters gets no request text.
  EXPECT_EQ(FakeLastRequest("pelko_log_limits"), "(null)");
}

TEST(CoreBridgeOverFake, BadAnswersOfAnObjectReaderAreRefused) {
  // The text stops after the colon and the space because this entry is called without a request,
  // so there is nothing to append.
  const QString refused = QStringLiteral("Ядро отказалось разбирать запрос к pelko_log_limits: ");
  const struct {
    // std::nullopt makes the library return a null pointer, while "null" is a real answer holding
    // a JSON null. Both rows must end in the same refusal.
    std::optional<std::string> answer;
    // Answers that are not a JSON object give the general refusal, and an object with an unusable
    // field gives the message naming that field. With {} both fields are absent and maxBytes is
    // the one named, so it is checked first. Null, a quoted "70", a fraction 1.5 and 4294967296
    // (2^32, one past the 32-bit unsigned range) count as missing; they are not converted, cut to
    // 1 or wrapped to 0.
    QString message;
  } cases[] = {
      {std::nullopt, refused},
      {"null", refused},
      {"[]", refused},
      {R"("text")", refused},
      {"3", refused},
      {"true", refused},
      {"{not json", refused},
      {"{}", QStringLiteral("В ответе pelko_log_limits нет поля «maxBytes»")},
      {R"({"maxBytes":null,"keepLines":1})", QStringLiteral("В ответе pelko_log_limits нет поля «maxBytes»")},
      {R"({"maxBytes":"70","keepLines":1})", QStringLiteral("В ответе pelko_log_limits нет поля «maxBytes»")},
      {R"({"maxBytes":70})", QStringLiteral("В ответе pelko_log_limits нет поля «keepLines»")},
      {R"({"maxBytes":70,"keepLines":1.5})", QStringLiteral("В ответе pelko_log_limits нет поля «keepLines»")},
      {R"({"maxBytes":70,"keepLines":4294967296})", QStringLiteral("В ответе pelko_log_limits нет поля «keepLines»")},
  };
  for (const auto& c : cases) {
    SetFakeAnswer("pelko_log_limits", c.answer);
    // The raw answer is printed on a failure, since many rows expect the same message and the
    // message alone would not tell them apart.
    EXPECT_EQ(RefusalOf([] { CoreBridge::LogLimits(); }), c.message) << c.answer.value_or("(null)");
  }
}

TEST(CoreBridgeOverFake, RefusalsCarryTheEntryAndTheRequest) {
  // Three of the four texts are present and only method is left out, so the refusal has to name
  // exactly that one.
  SetFakeAnswer("pelko_network_endpoint", R"({"host":"example.test","path":"p","purpose":"report"})");
  try {
    CoreBridge::NetworkEndpoint(QStringLiteral("bugReport"));
    // Without this a call that returns normally would skip the catch block and the checks in it
    // would never run.
    FAIL() << "no refusal";
  } catch (const CoreRefusedException& refusal) {
    EXPECT_EQ(refusal.Message(), QStringLiteral("В ответе pelko_network_endpoint нет поля «method»"));
    EXPECT_EQ(refusal.Entry(), QStringLiteral("pelko_network_endpoint"));
    // The exception carries the request on its own even though a missing-field message does not
    // contain it.
    EXPECT_EQ(refusal.Request(), QStringLiteral(R"({"what":"bugReport"})"));
  }
  SetFakeAnswer("pelko_network_endpoint", std::nullopt);
  EXPECT_EQ(RefusalOf([] { CoreBridge::NetworkEndpoint(QStringLiteral("дом")); }),
            QStringLiteral(R"(Ядро отказалось разбирать запрос к pelko_network_endpoint: {"what":"дом"})"));
}

TEST(CoreBridgeOverFake, NetworkEndpointReadsItsFourTexts) {
  SetFakeAnswer("pelko_network_endpoint",
                R"({"host":"h.test","method":"GET","path":"hunt/{number}","purpose":"hunt"})");
  const Endpoint endpoint = CoreBridge::NetworkEndpoint(QStringLiteral("huntReport"));
  // Endpoint is filled in the order host, path, method, purpose, which is not the order of the
  // answer. The four values differ, so two swapped fields would fail here. The {number}
  // placeholder comes back unfilled.
  EXPECT_EQ(endpoint, (Endpoint{QStringLiteral("h.test"), QStringLiteral("hunt/{number}"), QStringLiteral("GET"),
                                QStringLiteral("hunt")}));
  EXPECT_EQ(FakeLastRequest("pelko_network_endpoint"), R"({"what":"huntReport"})");
}

TEST(CoreBridgeOverFake, DebugLogPageSendsTheLinesAndHandsTheObjectOn) {
  SetFakeAnswer("pelko_debug_log_page", R"({"anything":[1,2]})");
  EXPECT_EQ(CoreBridge::DebugLogPage({QStringLiteral("a"), QString(), QStringLiteral("ё")}, 7),
            CoreBridge::Json::parse(R"({"anything":[1,2]})"));
  // The null QString in the middle goes out as JSON null and keeps its place, so the line count
  // and the positions stay as given.
  EXPECT_EQ(FakeLastRequest("pelko_debug_log_page"), R"({"lines":["a",null,"ё"],"offset":7})");

  // An empty list must go out as [] and not as null or a left-out key.
  CoreBridge::DebugLogPage({}, 0);
  EXPECT_EQ(FakeLastRequest("pelko_debug_log_page"), R"({"lines":[],"offset":0})");

  // An array is valid JSON, but this wrapper hands on objects only, so it is refused like a
  // missing answer.
  SetFakeAnswer("pelko_debug_log_page", "[]");
  EXPECT_EQ(RefusalOf([] { CoreBridge::DebugLogPage({}, 0); }),
            QStringLiteral(R"(Ядро отказалось разбирать запрос к pelko_debug_log_page: {"lines":[],"offset":0})"));
}

// Keys in the tables' order, a null text as JSON null, a whole real without a fraction: each
// call is refused (the fake answers null) after its request was sent.
TEST(CoreBridgeOverFake, WrappersWriteTheirTablesRequests) {
  const struct {
    const char* entry;
    // std::function lets rows with lambdas of different types share one table.
    std::function<void()> call;
    // Requests are compared as text, so the order of keys and the form of numbers count: 1.0 must
    // appear as 1 and 2.5 as 2.5.
    const char* request;
  } cases[] = {
      {"pelko_usage_mode_name", [] { CoreBridge::UsageModeName(QString()); }, R"({"combo":null})"},
      {"pelko_dictation_press_mode",
       [] { CoreBridge::DictationPressMode(QStringLiteral("hotkey"), 1.0, 2.5, false); },
       R"({"source":"hotkey","releasedAfterSeconds":1,"elapsedSeconds":2.5,"modifierHeld":false})"},
      {"pelko_dictation_press_mode", [] { CoreBridge::DictationPressMode(QString(), std::nullopt, 3.0, true); },
       R"({"source":null,"releasedAfterSeconds":null,"elapsedSeconds":3,"modifierHeld":true})"},
      {"pelko_model_update_decision",
       [] { CoreBridge::ModelUpdateDecision(QString(), QStringLiteral("r2"), std::nullopt, 1767225600.0); },
       R"({"installedRevision":null,"offeredRevision":"r2","record":null,"now":1767225600})"},
      {"pelko_audio_attenuated_volume", [] { CoreBridge::AttenuatedVolume(1.0, 50); },
       R"({"originalVolume":1,"attenuationPercent":50})"},
      {"pelko_term_preset_editing_permission", [] { CoreBridge::TermPresetAllows(QString(), true, QStringLiteral("delete")); },
       R"({"id":null,"isBuiltIn":true,"action":"delete"})"},
      {"pelko_local_engine_outcome",
       [] { CoreBridge::LocalEngineOutcome(QStringLiteral("ok"), QStringLiteral("b"), std::nullopt, false, QString()); },
       R"({"outcome":"ok","generatedText":"b","originalText":null,"entitiesPreserved":null,"containsLeakedControlTokens":false})"},
      // A caller's own request goes out with its keys in the caller's order, nested objects too.
      {"pelko_translation_check_same_text", [] { CoreBridge::TranslationCheckSameText({{"b", "y"}, {"a", "x"}}); },
       R"({"b":"y","a":"x"})"},
      {"pelko_bug_report_audio_choice",
       [] { CoreBridge::BugReportAudioChoice({{"wavBytes", 9}, {"m4aBytes", nullptr}, {"encodeFailed", true}}); },
       R"({"wavBytes":9,"m4aBytes":null,"encodeFailed":true})"},
      {"pelko_word_alternatives_merge",
       [] {
         // The request must leave as word, first, candidates. Alphabetical order would put
         // candidates first and fail the text comparison.
         CoreBridge::WordAlternativesMerge(CoreBridge::Request::parse(
             R"({"word":"cat","first":"кот","candidates":[{"text":"кот","score":-0.5,"source":"marian"}]})"));
       },
       R"({"word":"cat","first":"кот","candidates":[{"text":"кот","score":-0.5,"source":"marian"}]})"},
  };
  for (const auto& c : cases) {
    SetFakeAnswer(c.entry, std::nullopt);
    EXPECT_NE(RefusalOf(c.call), QStringLiteral("(no refusal)")) << c.entry;
    // Two rows use pelko_dictation_press_mode and the fake keeps just the latest request per
    // entry, so the check has to stand in the same round as the call.
    EXPECT_EQ(FakeLastRequest(c.entry), c.request) << c.entry;
  }
}

QString MissingOfFake(const char* entry, const char* field) {
  // The two-argument arg fills both places in one pass, so a percent sign inside the entry name
  // would not be taken for a placeholder.
  return QStringLiteral("В ответе %1 нет поля «%2»").arg(QString::fromUtf8(entry), QString::fromUtf8(field));
}

// Call this after the wrapper has run, because it builds the expected text from the request
// recorded last. It suits entries that get a request: for a null one the fake would give "(null)",
// while the bridge's message ends after the colon.
QString RefusedByFake(const char* entry) {
  return QStringLiteral("Ядро отказалось разбирать запрос к %1: %2")
      .arg(QString::fromUtf8(entry), QString::fromStdString(FakeLastRequest(entry)));
}

// What the core always sends is not made up when it is missing, and the answers a wrapper reads
// as one kind are not taken in another.
TEST(CoreBridgeOverFake, AnswersLackingWhatTheCoreAlwaysSendsAreRefused) {
  const auto pressConstants = [] { CoreBridge::DictationPressConstants(); };
  const auto holdPoll = [] { CoreBridge::DictationHoldPoll({true, false}, 0.5); };
  const auto activeTerms = [] { CoreBridge::ActiveTerms(CoreBridge::Json::array(), QString(), QStringLiteral("ru"), true); };
  // A null among the models is tolerated, but a text among them refuses the whole answer.
  const auto routePlan = [] { CoreBridge::TranslationRoutePlan(QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("en"), {}, {}); };
  const auto downloadActive = [] { CoreBridge::DownloadStateActive(QStringLiteral("queued")); };
  // For this entry a JSON null is a valid answer and passes without a refusal, while an array or a
  // string is refused.
  const auto candidate = [] {
    CoreBridge::MeetingCandidateFor(QStringLiteral("a"), true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), std::nullopt);
  };
  // The closing brace is left off on purpose: one row closes the object as it is and lacks
  // minRecordingDuration, the other appends that field first and passes.
  const char* pressAll = R"({"holdThresholdSeconds":0.3,"pollIntervalSeconds":0.05,"pollMissesToRelease":2,"pollSelfCheckSeconds":1)";
  const struct {
    const char* entry;
    std::string answer;
    std::function<void()> call;
    // Besides a full message this may hold "(no refusal)", or "refused", a marker for the general
    // refusal, whose text depends on a request that does not exist yet when the table is built.
    QString message;
  } cases[] = {
      {"pelko_dictation_press_constants", "{}", pressConstants, MissingOfFake("pelko_dictation_press_constants", "holdThresholdSeconds")},
      {"pelko_dictation_press_constants", std::string(pressAll) + "}", pressConstants,
       MissingOfFake("pelko_dictation_press_constants", "minRecordingDuration")},
      {"pelko_dictation_press_constants", std::string(pressAll) + R"(,"minRecordingDuration":0.4})", pressConstants,
       QStringLiteral("(no refusal)")},
      {"pelko_dictation_hold_poll", "{}", holdPoll, MissingOfFake("pelko_dictation_hold_poll", "verdict")},
      {"pelko_term_preset_active_terms", R"({"terms":"many"})", activeTerms, MissingOfFake("pelko_term_preset_active_terms", "terms")},
      {"pelko_term_preset_active_terms", R"({"terms":[]})", activeTerms, QStringLiteral("(no refusal)")},
      {"pelko_translation_route_plan", R"({"kind":"direct","models":[null,{"id":"a"}]})", routePlan, QStringLiteral("(no refusal)")},
      {"pelko_translation_route_plan", R"({"kind":"direct","models":[{"id":"a"},"b"]})", routePlan,
       QStringLiteral("refused")},
      {"pelko_download_state_active", R"({"isActive":"yes"})", downloadActive, MissingOfFake("pelko_download_state_active", "isActive")},
      {"pelko_meeting_candidate", "[]", candidate, QStringLiteral("refused")},
      {"pelko_meeting_candidate", R"("candidate")", candidate, QStringLiteral("refused")},
      {"pelko_meeting_candidate", "null", candidate, QStringLiteral("(no refusal)")},
  };
  for (const auto& c : cases) {
    SetFakeAnswer(c.entry, c.answer);
    // The call must run before the expected text is formed, since RefusedByFake reads the request
    // this call leaves behind.
    const QString message = RefusalOf(c.call);
    EXPECT_EQ(message, c.message == QStringLiteral("refused") ? RefusedByFake(c.entry) : c.message) << c.entry << " " << c.answer;
  }
  SetFakeAnswer("pelko_download_state_active", R"({"isActive":true})");
  EXPECT_TRUE(CoreBridge::DownloadStateActive(QStringLiteral("queued")));
  EXPECT_EQ(FakeLastRequest("pelko_download_state_active"), R"({"kind":"queued"})");
}

// A stored record that is not JSON is the caller's fault: the core is not asked.
TEST(CoreBridgeOverFake, ARecordTextThatIsNotJsonFailsBeforeTheCall) {
  SetFakeAnswer("pelko_transcript_record_text", R"({"text":"t","hasText":true})");
  EXPECT_EQ(CoreBridge::TextOfRecord(QStringLiteral(R"({"lines":[]})"), QStringLiteral("translated"), false).Text, QStringLiteral("t"));
  // The stored record is embedded as a JSON object and not as a quoted string, and the mode
  // "translated" goes out as "russian".
  EXPECT_EQ(FakeLastRequest("pelko_transcript_record_text"), R"({"record":{"lines":[]},"mode":"russian","dictation":false})");
  EXPECT_THROW(CoreBridge::TextOfRecord(QStringLiteral("{not json"), QStringLiteral("original"), true), std::invalid_argument);
  // The recorded request is still the one from the first call. Had the second reached the library,
  // it would show dictation as true.
  EXPECT_EQ(FakeLastRequest("pelko_transcript_record_text"), R"({"record":{"lines":[]},"mode":"russian","dictation":false})");
}

}  // namespace
