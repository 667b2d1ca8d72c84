// The bridge over a library that answers what each test sets: every shape of a bad answer reaches
// the caller as CoreRefusedException.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "fake_core/fake_core_control.h"

namespace {

TEST(CoreBridgeOverFake, ConstantEntryGetsNoRequestAndReadsItsFields) {
  SetFakeAnswer("pelko_log_limits", R"({"keepLines":3,"maxBytes":70,"other":true})");
  EXPECT_EQ(CoreBridge::LogLimits(), (CoreBridge::LogLimitsRecord{70, 3}));
  EXPECT_EQ(FakeLastRequest("pelko_log_limits"), "(null)");
}

TEST(CoreBridgeOverFake, BadAnswersOfAnObjectReaderAreRefused) {
  const QString refused = QStringLiteral("Ядро отказалось разбирать запрос к pelko_log_limits: ");
  const struct {
    std::optional<std::string> answer;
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
    EXPECT_EQ(RefusalOf([] { CoreBridge::LogLimits(); }), c.message) << c.answer.value_or("(null)");
  }
}

TEST(CoreBridgeOverFake, RefusalsCarryTheEntryAndTheRequest) {
  SetFakeAnswer("pelko_network_endpoint", R"({"host":"example.test","path":"p","purpose":"report"})");
  try {
    CoreBridge::NetworkEndpoint(QStringLiteral("bugReport"));
    FAIL() << "no refusal";
  } catch (const CoreRefusedException& refusal) {
    EXPECT_EQ(refusal.Message(), QStringLiteral("В ответе pelko_network_endpoint нет поля «method»"));
    EXPECT_EQ(refusal.Entry(), QStringLiteral("pelko_network_endpoint"));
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
  EXPECT_EQ(endpoint, (Endpoint{QStringLiteral("h.test"), QStringLiteral("hunt/{number}"), QStringLiteral("GET"),
                                QStringLiteral("hunt")}));
  EXPECT_EQ(FakeLastRequest("pelko_network_endpoint"), R"({"what":"huntReport"})");
}

TEST(CoreBridgeOverFake, DebugLogPageSendsTheLinesAndHandsTheObjectOn) {
  SetFakeAnswer("pelko_debug_log_page", R"({"anything":[1,2]})");
  EXPECT_EQ(CoreBridge::DebugLogPage({QStringLiteral("a"), QString(), QStringLiteral("ё")}, 7),
            CoreBridge::Json::parse(R"({"anything":[1,2]})"));
  EXPECT_EQ(FakeLastRequest("pelko_debug_log_page"), R"({"lines":["a",null,"ё"],"offset":7})");

  CoreBridge::DebugLogPage({}, 0);
  EXPECT_EQ(FakeLastRequest("pelko_debug_log_page"), R"({"lines":[],"offset":0})");

  SetFakeAnswer("pelko_debug_log_page", "[]");
  EXPECT_EQ(RefusalOf([] { CoreBridge::DebugLogPage({}, 0); }),
            QStringLiteral(R"(Ядро отказалось разбирать запрос к pelko_debug_log_page: {"lines":[],"offset":0})"));
}

}  // namespace
