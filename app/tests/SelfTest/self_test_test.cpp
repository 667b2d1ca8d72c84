/*
 * Runs the application's self-tests by name against a shell built over fakes, and compares the
 * exit code and the Russian report with what the fakes did. A test sets up the fakes, the switches
 * are handed to SelfTest before it runs, and the report is then read back from a file. Exit code 0
 * means the checks passed, 1 a failed check or a report that could not be written, and 2 an
 * unknown name. The switches, the environment variables and the stored meetings outlive a single
 * test, so they are put back afterwards.
 */
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "SelfTest/SelfTest.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Translation/LanguageModel.h"
#include "Shell/Dictation/fake_press_session.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"

namespace {

using SessionState = DictationSession::State;

// A session that warms up at the first press and records once Qt's pending jobs ran; the next
// press finishes it, and it goes idle at the next pending jobs.
struct MovingSession : FakePressSession {
  using FakePressSession::FakePressSession;
  // A press during a recording only finishes it and does not reach the base class. Any other press
  // goes to the base class, and a recording follows only if that left the session warming up. With
  // startsRuns off the session stays Idle, as the failed-press test expects.
  void Press(bool translated, const QString& source, std::int64_t time) override {
    if (state == State::Recording) {
      Move(State::Finishing);
      Later(State::Idle);
      return;
    }
    FakePressSession::Press(translated, source, time);
    if (state == State::WarmingUp) Later(State::Recording);
  }
  // A zero timer fires from the event loop, not inside Press, so the caller still sees WarmingUp
  // or Finishing right after the press. It is bound to context, so destroying the session cancels
  // a move still waiting and the lambda cannot touch a dead object.
  void Later(State next) { QTimer::singleShot(0, &context, [this, next] { Move(next); }); }
  QObject context;
};

struct MovingDictation : ShellDictation {
  // Declared before the session, which is constructed with it: members are built in this order.
  QStringList journal;
  MovingSession session{journal};
  QString failure;
  SessionState State() const override { return session.state; }
  QString Failure() const override { return failure; }
  PressSession* Presses() override { return &session; }
};

// A desk without sound or windows: it counts the requests to speak and answers fixed values. Its
// own phrase is empty.
struct SpokenWorld : SelfTestWorld {
  int spoken = 0;
  int Speak() override { return ++spoken, 30; }
  QString Landed() const override { return QStringLiteral("привет, это проверка"); }
  void HangUp() override {}
  void PlayOnSpeakers(int) override {}
  std::vector<float> OwnPhrase() const override { return {}; }
};

// A meeting recorded beforehand, which the shell's toggle starts and stops at once, and the
// summaries of the shell's meetings.
struct RecordedMeetings : ShellMeetings {
  QString id;
  // Mutable, like the two counters, because the const questions below move the meeting on.
  mutable bool running = false;
  // How many looks at a running meeting see it before it ends by itself; none: it never does.
  mutable std::optional<int> looksBeforeItEnds;
  int toggles = 0;
  std::unique_ptr<MeetingSummaryFlow> summaries;
  void Toggle() override {
    running = !running;
    ++toggles;
  }
  QString MeetingRecordId() const override {
    // The counter is compared before it is lowered. With 1, the first look finds 1 and answers the
    // id, and the second finds 0 and ends the meeting; with 0 the first look already ends it.
    // Afterwards the counter is negative, so it ends no further meeting until a test sets it anew.
    // Looks made while nothing runs are not counted.
    if (running && looksBeforeItEnds && (*looksBeforeItEnds)-- == 0) running = false;
    return running ? id : QString();
  }
  MeetingSummaryFlow* Summaries() override { return summaries.get(); }
  // How many looks at a running meeting find it still opening the owner's microphone.
  mutable int looksBeforeOwnerHeard = 0;
  // With 3, the first three questions find 3, 2 and 1 and answer false, and the fourth finds 0 and
  // answers true, as do those after it. While no meeting runs the counter is left alone, so early
  // questions use up nothing.
  bool HearsOwner() const override { return running && looksBeforeOwnerHeard-- <= 0; }
  QString storeFailure;
  QString StoreFailure() const override { return storeFailure; }
};

class SelfTestTest : public DeskTest {
 protected:
  // The shell is built but not started: tests that need registered shortcuts call Start
  // themselves. It shares the fakes with the fixture, so a test can still change them afterwards.
  void SetUp() override {
    DeskTest::SetUp();
    ShellFeatures features;
    features.Dictation = dictation;
    features.Meetings = meetings;
    shell = std::make_unique<AppShell>(features);
    report = profile.filePath(QStringLiteral("report.txt"));
    // Noted before a test stores a meeting, so that TearDown removes the folder only when it was
    // not there before.
    hadRecordings = QFileInfo::exists(Recordings());
  }
  void TearDown() override {
    // The shell goes before the base fixture is taken down. The sink and the switches are static,
    // so without the two resets they would carry over to the next test.
    shell.reset();
    TranscriptTimeline::SetSink(nullptr);
    SelfTest::Configure({});
    // A meeting's records go, and with them the folder the test made for them.
    if (!hadRecordings) QDir(Recordings()).removeRecursively();
    DeskTest::TearDown();
  }
  static QString Recordings() { return AppFolders::InRoot(QStringLiteral("recordings")); }
  // Runs the test with the report in a file and answers the exit code.
  int Run(const QString& name, SelfTestWorld* world = nullptr) {
    // Must come before SelfTest::Run: the path of the report is taken from these arguments, not
    // from a parameter.
    SelfTest::Configure({QStringLiteral("--self-test"), name, QStringLiteral("--out"), report});
    return SelfTest::Run(name, *shell, world);
  }
  QByteArray Bytes() const {
    QFile file(report);
    // A report that was not written reads as no bytes, which Lines turns into one empty line.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The report's lines, with the measured milliseconds as "N".
  QStringList Lines() const {
    QString text = QString::fromUtf8(Bytes());
    // Durations differ from run to run, so "12 мс" and "340 мс" both become "N мс" and the lines
    // can be compared exactly.
    text.replace(QRegularExpression(QStringLiteral("\\d+ мс")), QStringLiteral("N мс"));
    // Empty parts are kept: the newline that closes the report gives an empty last element, so the
    // last written line is at size() - 2.
    return text.split(QLatin1Char('\n'));
  }

  std::shared_ptr<MovingDictation> dictation = std::make_shared<MovingDictation>();
  std::shared_ptr<RecordedMeetings> meetings = std::make_shared<RecordedMeetings>();
  std::unique_ptr<AppShell> shell;
  QString report;
  bool hadRecordings = false;
};

TEST_F(SelfTestTest, APressThatRecordsPassesEveryCheck) {
  shell->Start();
  const QString startStop = shell->Shortcut(QStringLiteral("startStop"));
  ASSERT_FALSE(startStop.isEmpty());
  const QString plainKey = shell->Shortcut(QStringLiteral("plainDictation"));
  ASSERT_FALSE(plainKey.isEmpty());
  ASSERT_EQ(Run(QStringLiteral("dictation")), 0);
  EXPECT_EQ(dictation->journal.count(QStringLiteral("session.Press plain menu")), 1);
  // The whole report is compared, with the order of its lines and the padding of its columns. The
  // empty string before the verdict is a blank line, and the last one comes from the closing
  // newline.
  EXPECT_EQ(Lines(), QStringList({
                         QStringLiteral("=== Самопроверка надиктовки ==="),
                         QStringLiteral("сочетание субтитров ") + startStop,
                         QStringLiteral("какое просили       код 68, модификаторы 6"),
                         QStringLiteral("клавиша надиктовки  ") + plainKey,
                         QStringLiteral("состояние до        Idle"),
                         QStringLiteral("после нажатия       WarmingUp"),
                         QStringLiteral("диспетчер вернул за N мс"),
                         QStringLiteral("последнее действие  plainDictation"),
                         QStringLiteral("разогрев занял      N мс"),
                         QStringLiteral("после остановки     Finishing"),
                         QStringLiteral("беда                нет"),
                         QString(),
                         QStringLiteral("ИТОГ:"),
                         QStringLiteral("  показано  нажатие дошло до надиктовки"),
                         QStringLiteral("  показано  клавиша надиктовки зарегистрирована"),
                         QStringLiteral("  показано  сочетание субтитров зарегистрировано"),
                         QStringLiteral("  показано  надиктовка началась"),
                         QStringLiteral("  показано  нажатие не заморозило приложение"),
                         QString(),
                     }));
}

TEST_F(SelfTestTest, AFailedPressAndAMissingCombinationFailTheirChecks) {
  // The shell never started: no combination is registered, the dictation's own included (as when
  // another program holds its key), though the press through the shell's action arrives.
  dictation->session.startsRuns = false;
  dictation->failure = QStringLiteral("микрофон не открылся");
  ASSERT_EQ(Run(QStringLiteral("dictation")), 1);
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("сочетание субтитров НЕ ВСТАЛО")));
  EXPECT_TRUE(lines.contains(QStringLiteral("клавиша надиктовки  НЕ ВСТАЛО")));
  EXPECT_TRUE(lines.contains(QStringLiteral("после нажатия       Idle")));
  // No recording began, so there is nothing to stop and the line is left out.
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("после остановки")));
  EXPECT_TRUE(lines.contains(QStringLiteral("беда                микрофон не открылся")));
  EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("ИТОГ:"))),
            QStringList({
                QStringLiteral("ИТОГ:"),
                // The failure shows the press arrived.
                QStringLiteral("  показано  нажатие дошло до надиктовки"),
                QStringLiteral("  НЕ показано  клавиша надиктовки зарегистрирована"),
                QStringLiteral("  НЕ показано  сочетание субтитров зарегистрировано"),
                QStringLiteral("  НЕ показано  надиктовка началась"),
                QStringLiteral("  показано  нажатие не заморозило приложение"),
                QString(),
            }));
}

TEST_F(SelfTestTest, TheWorldSpeaksWhileRecordingAndTheLandedTextFollowsTheVerdict) {
  shell->Start();
  SpokenWorld world;
  ASSERT_EQ(Run(QStringLiteral("dictation"), &world), 0);
  EXPECT_EQ(world.spoken, 1);
  const QStringList lines = Lines();
  ASSERT_GE(lines.size(), 2);
  // The last element is the empty one after the closing newline, so the landed text is second from
  // the end and the last check third.
  EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("  показано  нажатие не заморозило приложение"));
  EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("в блокноте          привет, это проверка"));
}

TEST_F(SelfTestTest, ExitCodesAndMessagesByName) {
  struct Case {
    QString name;
    int code;
    QString line;
  };
  // The name is matched with its case, so the capital D makes it unknown.
  const Case cases[] = {
      {QStringLiteral("Dictation"), 2,
       QStringLiteral("pelkovox: unknown self-test \"Dictation\"; known: dictation, hotkey, meeting.")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.name), c.code) << c.name.toStdString();
    EXPECT_EQ(Lines(), QStringList({c.line, QString()})) << c.name.toStdString();
  }
  EXPECT_TRUE(dictation->journal.isEmpty());
}

TEST_F(SelfTestTest, AMeetingThatDoesNotStartFailsItsOneCheck) {
  // The fake's id is left empty, so MeetingRecordId answers an empty string even after Toggle has
  // set running. To the self-test that is a meeting which did not start.
  EXPECT_EQ(Run(QStringLiteral("meeting")), 1);
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("запись              НЕ НАЧАЛАСЬ"))) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("  НЕ показано  встреча началась")));
}

TEST_F(SelfTestTest, AMeetingThatEndedByItselfIsNotPressedAgain) {
  meetings->id = QStringLiteral("m");
  meetings->looksBeforeItEnds = 1;
  // No seconds of recording keep the run short; with the variable unset it would be 25.
  qputenv("PELKO_SELFTEST_SECONDS", "0");
  Run(QStringLiteral("meeting"));
  qunsetenv("PELKO_SELFTEST_SECONDS");
  EXPECT_EQ(meetings->toggles, 1) << "a press at the end would start a second meeting";
  EXPECT_FALSE(meetings->running);
}

// The owner speaks once the meeting hears the microphone: words said while it is still being
// opened reach no capture.
TEST_F(SelfTestTest, TheOwnerSpeaksOnceTheMeetingHearsTheMicrophone) {
  struct OwnerWorld : SpokenWorld {
    RecordedMeetings* meetings = nullptr;
    std::vector<bool> heard;
    int Speak() override {
      // This question counts as a look too. Speaking too early would find the counter above zero
      // and note false.
      heard.push_back(meetings->HearsOwner());
      return SpokenWorld::Speak();
    }
    // The computer-sound meeting after it ends at its first look.
    void HangUp() override { meetings->looksBeforeItEnds = 0; }
  } world;
  world.meetings = meetings.get();
  meetings->id = QStringLiteral("m");
  meetings->looksBeforeOwnerHeard = 3;
  qputenv("PELKO_SELFTEST_SECONDS", "1");
  Run(QStringLiteral("meeting"), &world);
  qunsetenv("PELKO_SELFTEST_SECONDS");
  // A single entry means the owner spoke once, and true that the microphone was heard by then.
  EXPECT_EQ(world.heard, std::vector<bool>{true});
}

// The meeting's kept sound cannot be read back: the log says why, the report says there is no
// sound, and the phrase's check fails while the others pass.
TEST_F(SelfTestTest, AKeptSoundThatCannotBeReadFailsThePhrasesCheck) {
  struct PhraseWorld : SpokenWorld {
    RecordedMeetings* meetings = nullptr;
    // Unlike the empty phrase of SpokenWorld, this one gives the check something to look for in
    // the meeting's sound.
    std::vector<float> OwnPhrase() const override { return std::vector<float>(1600, 0.5F); }
    void HangUp() override { meetings->looksBeforeItEnds = 0; }
  } world;
  world.meetings = meetings.get();
  const MeetingStore store;
  // The fake records nothing, so the record is written beforehand and its id is handed out while
  // the meeting runs. The self-test then finds these lines as the meeting's own.
  meetings->id = store.Begin(QStringLiteral("Call"), QStringLiteral("Zoom"));
  store.AddLine(meetings->id, QStringLiteral("me"), QStringLiteral("Я пришлю отчёт."), 2, {}, {}, {}, 0.5);
  store.AddLine(meetings->id, QStringLiteral("participants"), QStringLiteral("Договорились."), 3, {}, {}, {}, 2.5);
  const QString sound = profile.filePath(QStringLiteral("meeting.m4a"));
  QFile damaged(sound);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a sound");
  damaged.close();
  store.AttachAudio(meetings->id, sound, QStringLiteral("managed"));
  // The consent is a stored setting, so the old value is kept and restored at the end.
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  qputenv("PELKO_SELFTEST_SECONDS", "0");
  EXPECT_EQ(Run(QStringLiteral("meeting"), &world), 1);
  qunsetenv("PELKO_SELFTEST_SECONDS");
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("доля фразы хозяина  звука встречи нет"))) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("  НЕ показано  фраза хозяина в звуке встречи целиком")))
      << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("  показано  голос хозяина попал в запись"))) << lines.join(u'\n').toStdString();
  EXPECT_EQ(AppLog::Snapshot().filter(QStringLiteral("самопроверка: звук встречи не прочитался — ")).size(), 1)
      << AppLog::Snapshot().join(u'\n').toStdString();
  ReportConsentStore().Save(consent);
  // The fixture removes the recordings folder only if it was not there before, so the record is
  // taken out here for the other case.
  store.Forget(meetings->id);
}

TEST_F(SelfTestTest, TheSummaryPartSaysWhyNoSummaryWasMadeAndFailsOnlyItsOwnCheck) {
  // The folder of models stays empty: the flow exists but has no model to work with, which gives
  // the refusal expected below.
  QTemporaryDir models;
  MeetingSummaryFlow::Wiring wiring;
  wiring.Model = std::make_shared<LanguageModel>(IntelligenceModelStore(models.path()));
  wiring.IntelligenceModels = models.path();
  meetings->summaries = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), std::move(wiring));
  const MeetingStore store;
  meetings->id = store.Begin(QStringLiteral("Call"), QStringLiteral("Zoom"));
  store.AddLine(meetings->id, QStringLiteral("me"), QStringLiteral("Я пришлю отчёт в пятницу."), 2, {}, {}, {}, 0.5);
  store.AddLine(meetings->id, QStringLiteral("participants"), QStringLiteral("Договорились."), 3, {}, {}, {}, 2.5);
  qputenv("PELKO_SELFTEST_SECONDS", "0");
  const std::pair<const char*, bool> cases[] = {{"", false}, {"1", true}};
  // Both rounds use the same fake, and Toggle flips running, so the first run has to stop its
  // meeting, or the second run's first press would end it instead of starting one.
  for (const auto& [asked, summarized] : cases) {
    qputenv("PELKO_SELFTEST_SUMMARY", asked);
    EXPECT_EQ(Run(QStringLiteral("meeting")), summarized ? 1 : 0) << asked;
    const QStringList lines = Lines();
    const QStringList verdict = lines.mid(lines.indexOf(QStringLiteral("ИТОГ:")));
    // Seven are the heading, five checks and the empty end; the summary adds one check and makes
    // eight.
    EXPECT_EQ(verdict.size(), summarized ? 8 : 7) << lines.join(u'\n').toStdString();
    EXPECT_EQ(verdict.value(3), QStringLiteral("  показано  собеседники попали в запись"));
    if (!summarized) continue;
    const QStringList summary = lines.mid(lines.indexOf(QStringLiteral("Пересказ:")));
    ASSERT_GE(summary.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(summary[1].startsWith(QStringLiteral("  шёл               "))) << summary[1].toStdString();
    EXPECT_EQ(summary[2], QStringLiteral("  отказ             локальной модели нет"));
    EXPECT_EQ(verdict.value(5), QStringLiteral("  НЕ показано  пересказ собрался"));
  }
  qunsetenv("PELKO_SELFTEST_SUMMARY");
  qunsetenv("PELKO_SELFTEST_SECONDS");
  store.Forget(meetings->id);
}

// The record read back is whole, but the meetings told of a sound they could not store: the test
// fails, and its report says where and why.
TEST_F(SelfTestTest, AMeetingWhoseSoundWasNotStoredFailsTheTestWithTheReason) {
  const MeetingStore store;
  meetings->id = store.Begin(QStringLiteral("Call"), QStringLiteral("Zoom"));
  store.AddLine(meetings->id, QStringLiteral("me"), QStringLiteral("Я пришлю отчёт."), 2, {}, {}, {}, 0.5);
  store.AddLine(meetings->id, QStringLiteral("participants"), QStringLiteral("Договорились."), 3, {}, {}, {}, 2.5);
  qputenv("PELKO_SELFTEST_SECONDS", "0");
  // The empty failure is the control: the same record passes with 0, so only the reported failure
  // turns the code to 1.
  for (const QString& failure : {QString(), QStringLiteral("/data/audio: «m.wav» не записался: No space left on device")}) {
    meetings->storeFailure = failure;
    EXPECT_EQ(Run(QStringLiteral("meeting")), failure.isEmpty() ? 0 : 1) << failure.toStdString();
    const QStringList lines = Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("сбой записи         ") + (failure.isEmpty() ? QStringLiteral("нет") : failure)))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.value(lines.size() - 2),
              (failure.isEmpty() ? QStringLiteral("  показано  ") : QStringLiteral("  НЕ показано  ")) + QStringLiteral("встречи сохранились"));
  }
  qunsetenv("PELKO_SELFTEST_SECONDS");
  store.Forget(meetings->id);
}

TEST(SelfTestRecordingSeconds, AnIntegerInTheVariableIsTakenAndAnythingElseGivesTwentyFive) {
  // A null pointer stands for an unset variable. Spaces around the number are accepted, and -3
  // comes back as it is, without a lower bound.
  const std::pair<const char*, int> cases[] = {{nullptr, 25}, {"abc", 25}, {"5", 5}, {" 7 ", 7}, {"-3", -3}};
  for (const auto& [value, seconds] : cases) {
    if (value == nullptr) {
      qunsetenv("PELKO_SELFTEST_SECONDS");
    } else {
      qputenv("PELKO_SELFTEST_SECONDS", value);
    }
    EXPECT_EQ(SelfTest::RecordingSeconds(), seconds) << (value ? value : "unset");
  }
  qunsetenv("PELKO_SELFTEST_SECONDS");
}

TEST_F(SelfTestTest, HotkeyWithoutASettingsWindowFailsItsOneCheck) {
  EXPECT_EQ(Run(QStringLiteral("hotkey")), 1);
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("окна настроек нет"))) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("  НЕ показано  окно настроек открылось")));
}

TEST_F(SelfTestTest, TheOutFileIsReplacedAndHoldsUtf8WithoutAByteOrderMark) {
  QFile old(report);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Longer than the report that follows, so bytes left over from the old file would show if it
  // were not cut to nothing first.
  old.write(QByteArray(4000, 'x'));
  old.close();
  Run(QStringLiteral("nothing"));
  // Compared as raw bytes, since decoding to text can drop a byte order mark.
  EXPECT_EQ(Bytes(), QStringLiteral("pelkovox: unknown self-test \"nothing\"; known: dictation, hotkey, meeting.\n").toUtf8());
}

// The disk fills while the report is written: the lines that did not reach the file are said to
// be lost, and the run fails even though its checks passed.
TEST_F(SelfTestTest, AReportCutShortByAFullDiskIsSaidAndFails) {
  // Configured here rather than through the fixture's Run, so that only the self-test itself runs
  // under the size limit.
  SelfTest::Configure({QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), report});
  testing::internal::CaptureStderr();
  int code = 0;
  {
    // Room for the sentence on the standard error, which the test reads from a file too.
    FileSizeLimit full(200);
    code = SelfTest::Run(QStringLiteral("dictation"), *shell);
  }
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(said.contains(QStringLiteral("could not be written to %1: File too large.").arg(report))) << said.toStdString();
  // What fitted stays in the file: exactly the 200 bytes of the limit.
  EXPECT_EQ(QFileInfo(report).size(), 200);
}

TEST_F(SelfTestTest, AReportThatCannotReachItsFileIsSaidAndFails) {
  QTemporaryDir folder;
  struct Case {
    const char* name;
    QString path;
    QString said;
  };
  // The first two fail when the file is opened. /dev/full opens normally and refuses the bytes, so
  // that case passes only if the outcome of writing is looked at as well.
  const Case cases[] = {
      {"a folder", folder.path(), QStringLiteral("cannot be written: Is a directory")},
      {"a missing folder", folder.path() + QStringLiteral("/missing/report.txt"),
       QStringLiteral("cannot be written: No such file or directory")},
      {"a device that takes no byte", QStringLiteral("/dev/full"), QStringLiteral("cannot be written: No space left on device")},
  };
  for (const Case& c : cases) {
    SelfTest::Configure({QStringLiteral("--self-test"), QStringLiteral("nothing"), QStringLiteral("--out"), c.path});
    testing::internal::CaptureStderr();
    const int code = SelfTest::Run(QStringLiteral("nothing"), *shell);
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    // An unknown name alone gives 2, as tested above; a report that cannot be written takes
    // precedence and gives 1.
    EXPECT_EQ(code, 1) << c.name;
    EXPECT_TRUE(said.contains(c.said)) << c.name << ": " << said.toStdString();
  }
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
  // Each Configure replaces the one before: the second case expects no values right after the
  // first has set both.
  for (const Case& c : cases) {
    SelfTest::Configure(c.arguments);
    EXPECT_EQ(Options(SelfTest::TestName(), SelfTest::OutPath()), c.options) << c.name;
  }
  // This test has no fixture to clear the switches for it.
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
  // A value that is absent or of the wrong type reads as 0, so the string "69" is not converted.
  // Text that is not JSON gives the same zeros rather than an error.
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
