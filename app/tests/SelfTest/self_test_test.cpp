#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include "SelfTest/SelfTest.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"

namespace {

using SessionState = DictationSession::State;

// A dictation that warms up at the first press, records once Qt's pending jobs ran, and stops at
// the next press; or, when told to fail, stays idle with a failure.
struct MovingDictation : ShellDictation {
  SessionState state = SessionState::Idle;
  QString failure;
  bool fails = false;
  int presses = 0;
  SessionState State() const override { return state; }
  QString Failure() const override { return failure; }
  void HandlePress(const QString& role, const QString&, std::int64_t) override {
    ++presses;
    EXPECT_EQ(role, QStringLiteral("plainDictation"));
    if (fails) {
      failure = QStringLiteral("микрофон не открылся");
    } else if (state == SessionState::Idle) {
      state = SessionState::WarmingUp;
      QTimer::singleShot(0, [this] { state = SessionState::Recording; });
    } else if (state == SessionState::Recording) {
      state = SessionState::Idle;
    }
  }
};

struct Combinations : ShellServices {
  QString startStop;
  QString Shortcut(const QString& role) const override {
    return role == QLatin1String("startStop") ? startStop : QString();
  }
};

struct SpokenWorld : SelfTestWorld {
  int spoken = 0;
  int Speak() override { return ++spoken, 30; }
  QString Landed() const override { return QStringLiteral("привет, это проверка"); }
};

class SelfTestTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ShellFeatures features;
    features.Dictation = dictation;
    features.Services = services;
    shell = std::make_unique<AppShell>(features);
    report = profile.filePath(QStringLiteral("report.txt"));
  }
  void TearDown() override {
    shell.reset();
    TranscriptTimeline::SetSink(nullptr);
    SelfTest::Configure({});
    DeskTest::TearDown();
  }
  // Runs the test with the report in a file and answers the exit code.
  int Run(const QString& name, SelfTestWorld* world = nullptr) {
    SelfTest::Configure({QStringLiteral("--self-test"), name, QStringLiteral("--out"), report});
    return SelfTest::Run(name, *shell, world);
  }
  QByteArray Bytes() const {
    QFile file(report);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The report's lines, with the measured milliseconds as "N".
  QStringList Lines() const {
    QString text = QString::fromUtf8(Bytes());
    text.replace(QRegularExpression(QStringLiteral("\\d+ мс")), QStringLiteral("N мс"));
    return text.split(QLatin1Char('\n'));
  }

  std::shared_ptr<MovingDictation> dictation = std::make_shared<MovingDictation>();
  std::shared_ptr<Combinations> services = std::make_shared<Combinations>();
  std::unique_ptr<AppShell> shell;
  QString report;
};

TEST_F(SelfTestTest, APressThatRecordsPassesEveryCheck) {
  services->startStop = QStringLiteral("Ctrl+Alt+S");
  ASSERT_EQ(Run(QStringLiteral("dictation")), 0);
  EXPECT_EQ(dictation->presses, 2);
  EXPECT_EQ(Lines(), QStringList({
                         QStringLiteral("=== Самопроверка надиктовки ==="),
                         QStringLiteral("сочетание субтитров Ctrl+Alt+S"),
                         QStringLiteral("какое просили       код 68, модификаторы 6"),
                         QStringLiteral("состояние до        Idle"),
                         QStringLiteral("после нажатия       WarmingUp"),
                         QStringLiteral("диспетчер вернул за N мс"),
                         QStringLiteral("последнее действие  plainDictation"),
                         QStringLiteral("разогрев занял      N мс"),
                         QStringLiteral("после остановки     Idle"),
                         QStringLiteral("беда                нет"),
                         QString(),
                         QStringLiteral("ИТОГ:"),
                         QStringLiteral("  показано  нажатие дошло до надиктовки"),
                         QStringLiteral("  показано  сочетание субтитров зарегистрировано"),
                         QStringLiteral("  показано  надиктовка началась"),
                         QStringLiteral("  показано  нажатие не заморозило приложение"),
                         QString(),
                     }));
}

TEST_F(SelfTestTest, AFailedPressAndAMissingCombinationFailTheirChecks) {
  dictation->fails = true;
  ASSERT_EQ(Run(QStringLiteral("dictation")), 1);
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("сочетание субтитров НЕ ВСТАЛО")));
  EXPECT_FALSE(lines.contains(QStringLiteral("после остановки     Idle")));
  EXPECT_TRUE(lines.contains(QStringLiteral("беда                микрофон не открылся")));
  EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("ИТОГ:"))),
            QStringList({
                QStringLiteral("ИТОГ:"),
                // The failure shows the press arrived.
                QStringLiteral("  показано  нажатие дошло до надиктовки"),
                QStringLiteral("  НЕ показано  сочетание субтитров зарегистрировано"),
                QStringLiteral("  НЕ показано  надиктовка началась"),
                QStringLiteral("  показано  нажатие не заморозило приложение"),
                QString(),
            }));
}

TEST_F(SelfTestTest, TheWorldSpeaksWhileRecordingAndTheLandedTextFollowsTheVerdict) {
  services->startStop = QStringLiteral("Ctrl+Alt+S");
  SpokenWorld world;
  ASSERT_EQ(Run(QStringLiteral("dictation"), &world), 0);
  EXPECT_EQ(world.spoken, 1);
  const QStringList lines = Lines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("  показано  нажатие не заморозило приложение"));
  EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("в блокноте          привет, это проверка"));
}

TEST_F(SelfTestTest, ExitCodesAndMessagesByName) {
  struct Case {
    QString name;
    int code;
    QString line;
  };
  const Case cases[] = {
      {QStringLiteral("hotkey"), 1, QStringLiteral("самопроверки «hotkey» в этой программе ещё нет")},
      {QStringLiteral("meeting"), 1, QStringLiteral("самопроверки «meeting» в этой программе ещё нет")},
      {QStringLiteral("Dictation"), 2,
       QStringLiteral("неизвестная самопроверка «Dictation»; известны: dictation, hotkey, meeting")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.name), c.code) << c.name.toStdString();
    EXPECT_EQ(Lines(), QStringList({c.line, QString()})) << c.name.toStdString();
  }
  EXPECT_EQ(dictation->presses, 0);
}

TEST_F(SelfTestTest, TheOutFileIsReplacedAndHoldsUtf8WithoutAByteOrderMark) {
  QFile old(report);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(4000, 'x'));
  old.close();
  Run(QStringLiteral("nothing"));
  EXPECT_EQ(Bytes(), QStringLiteral("неизвестная самопроверка «nothing»; известны: dictation, hotkey, meeting\n").toUtf8());
}

TEST(SelfTestOptions, SwitchesNeedTheArgumentAfterThem) {
  using Options = std::pair<std::optional<QString>, std::optional<QString>>;
  struct Case {
    const char* name;
    QStringList arguments;
    Options options;
  };
  const Case cases[] = {
      {"a test and a file",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), QStringLiteral("r.txt")},
       {QStringLiteral("dictation"), QStringLiteral("r.txt")}},
      {"--self-test last: no test", {QStringLiteral("--self-test")}, {}},
      {"--out last: the console", {QStringLiteral("--self-test"), QStringLiteral("x"), QStringLiteral("--out")},
       {QStringLiteral("x"), std::nullopt}},
      {"switches match case-sensitively", {QStringLiteral("--Self-Test"), QStringLiteral("dictation")}, {}},
  };
  for (const Case& c : cases) {
    SelfTest::Configure(c.arguments);
    EXPECT_EQ(Options(SelfTest::TestName(), SelfTest::OutPath()), c.options) << c.name;
  }
  SelfTest::Configure({});
}

TEST(SelfTestSettings, CodeAndComboReadTheObjectUnderTheKey) {
  const QString key = QStringLiteral("comboForPlainDictation");
  struct Case {
    const char* name;
    QString json;
    int code;
    QString combo;
  };
  const Case cases[] = {
      {"both", QStringLiteral(R"({"comboForPlainDictation":{"keyCode":69,"modifiers":6}})"), 69,
       QStringLiteral("код 69, модификаторы 6")},
      {"no modifiers", QStringLiteral(R"({"comboForPlainDictation":{"keyCode":32}})"), 32,
       QStringLiteral("код 32, модификаторы 0")},
      {"no key", QStringLiteral(R"({"other":{"keyCode":69}})"), 0, QStringLiteral("код 0, модификаторы 0")},
      {"not a number", QStringLiteral(R"({"comboForPlainDictation":{"keyCode":"69"}})"), 0,
       QStringLiteral("код 0, модификаторы 0")},
      {"not JSON", QStringLiteral("{"), 0, QStringLiteral("код 0, модификаторы 0")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelfTest::Code(c.json, key), c.code) << c.name;
    EXPECT_EQ(SelfTest::Combo(c.json, key), c.combo) << c.name;
  }
}

}  // namespace
