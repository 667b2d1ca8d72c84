// The command-line modes that end before anything runs, and a start whose runtime folder cannot be
// used, as a user meets them: the real program on a machine without a display, with data, cache
// and temporary folders of its own.
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "CommandLine/program_process.h"
#include "test_files.h"

namespace cli_modes_test {

class CliModesProgram : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
  QString Data() const { return Path("data/Pelkovox"); }

  // The program with these arguments, to its end; killed after `seconds`. `runtime`, when given,
  // is the XDG_RUNTIME_DIR the user's session hands over.
  ProgramEnded Run(const QStringList& arguments, const QString& runtime = QString(), int seconds = 20) const {
    return RunProgram(folder, arguments, seconds, runtime);
  }

  QTemporaryDir folder;
};

// The help is printed and nothing else happens; the help beside another argument, or a switch
// given twice, is refused with 2 before the program opens or writes anything: the report file the
// user had keeps its text and no data folder appears.
TEST_F(CliModesProgram, TheHelpAndASwitchGivenTwiceEndBeforeAnythingIsWritten) {
  for (const char* help : {"--help", "-h"}) {
    const ProgramEnded shown = Run({QString::fromLatin1(help)});
    EXPECT_EQ(shown.code, 0) << help << ": " << shown.said.toStdString();
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("Usage:\n  pelkovox "))) << help << ": " << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("  pelkovox --self-test hotkey [--out FILE]\n"))) << help;
    EXPECT_TRUE(shown.said.isEmpty()) << help << ": " << shown.said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Data())) << help << ": the data folder was written";
  }

  const QString report = Path("report.txt");
  const QString other = Path("other.txt");
  struct Case {
    QStringList arguments;
    QString said;
  };
  const Case cases[] = {
      {{QStringLiteral("--help"), QStringLiteral("--out"), report},
       QStringLiteral("pelkovox: unknown argument \"--out\"; pelkovox --help lists what the program takes.")},
      {{QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--self-test"), QStringLiteral("hotkey"),
        QStringLiteral("--out"), report},
       QStringLiteral("pelkovox: \"--self-test\" is given twice; give it once.")},
      {{QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--out"), report, QStringLiteral("--out"), other},
       QStringLiteral("pelkovox: \"--out\" is given twice; give it once.")},
      {{QStringLiteral("--self-test"), QStringLiteral("hotkey"), QStringLiteral("--out"), report, QStringLiteral("--out"), report},
       QStringLiteral("pelkovox: \"--out\" is given twice; give it once.")},
      {{QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--hold"), QStringLiteral("2"), QStringLiteral("--out"), report},
       QStringLiteral("pelkovox: \"--hold\" is given twice; give it once.")},
      {{QStringLiteral("--settle"), QStringLiteral("50"), QStringLiteral("--out"), report, QStringLiteral("--settle"), QStringLiteral("60")},
       QStringLiteral("pelkovox: \"--settle\" is given twice; give it once.")},
  };
  for (const Case& c : cases) {
    const std::string name = c.arguments.join(u' ').toStdString();
    WriteBytes(report, "the user's own notes\n");
    QFile::remove(other);
    const ProgramEnded refused = Run(c.arguments);
    EXPECT_EQ(refused.code, 2) << name << ": " << refused.said.toStdString();
    EXPECT_EQ(refused.said, c.said + u'\n') << name;
    EXPECT_TRUE(refused.out.isEmpty()) << name << ": " << refused.out.toStdString();
    EXPECT_EQ(ReadBytes(report), QByteArray("the user's own notes\n")) << name;
    EXPECT_FALSE(QFileInfo::exists(other)) << name;
    EXPECT_FALSE(QFileInfo::exists(Data())) << name << ": the data folder was written";
  }
}

// A runtime folder the session hands over that others may enter, or that is no folder, is passed
// over: the program says so on the standard error and in its log, runs in a private folder of its
// own instead, and leaves what was at the handed-over place as it was.
TEST_F(CliModesProgram, AnUnusableRuntimeFolderIsPassedOverSaidAndLogged) {
  const QString own = Path("tmp") + QStringLiteral("/runtime-") + QString::number(::geteuid());
  const QString open = Path("open-runtime");
  const QString plain = Path("runtime-file");
  QDir().mkpath(open);
  WriteBytes(open + QStringLiteral("/session.lock"), "held");
  QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
  WriteBytes(plain, "not a folder");
  WriteBytes(Data() + QStringLiteral("/report-consent.txt"), "yes");  // the log is written only with the consent
  for (const QString& given : {open, plain}) {
    const std::string name = given.toStdString();
    const QString report = Path("report.txt");
    QFile::remove(report);
    QFile::remove(Data() + QStringLiteral("/dictation.log"));
    const QFileDevice::Permissions before = QFile::permissions(given);
    const ProgramEnded ended = Run({QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--out"), report}, given);
    const QString problem =
        QStringLiteral("XDG_RUNTIME_DIR (%1) is not a private folder of this user; using %2 instead").arg(given, own);
    EXPECT_EQ(ended.code, 0) << name << ": " << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains(QStringLiteral("pelkovox: ") + problem + QStringLiteral(".\n"))) << name << ": " << ended.said.toStdString();
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(Data() + QStringLiteral("/dictation.log"))).contains(QStringLiteral("папка выполнения: ") + problem))
        << name;
    EXPECT_GT(QFileInfo(report).size(), 0) << name << ": the run did not report";
    EXPECT_EQ(QFile::permissions(given), before) << name;
    struct stat facts{};
    EXPECT_TRUE(::lstat(QFile::encodeName(own).constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
                (facts.st_mode & 07777) == S_IRWXU)
        << name << ": no private folder of its own";
  }
  EXPECT_EQ(ReadBytes(open + QStringLiteral("/session.lock")), QByteArray("held"));
  EXPECT_EQ(QDir(open).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("session.lock")});
  EXPECT_EQ(ReadBytes(plain), QByteArray("not a folder"));
}

// The hotkey self-test leaves the hold-key store as it found it: on a first start, the defaults
// the start stored stay in the file; a combination of the user's own comes back byte for byte.
TEST_F(CliModesProgram, TheHotkeySelfTestLeavesTheHoldKeysAsItFoundThem) {
  const QString store = Data() + QStringLiteral("/press-actions.json");
  const QString report = Path("report.txt");
  const ProgramEnded first = Run({QStringLiteral("--self-test"), QStringLiteral("hotkey"), QStringLiteral("--out"), report});
  EXPECT_EQ(first.code, 0) << first.said.toStdString() << ReadBytes(report).toStdString();
  EXPECT_TRUE(ReadBytes(store).startsWith(QByteArray(R"({"pushToTalk":{"keyCode":68,"modifiers":6},)")))
      << "the defaults are not kept: " << ReadBytes(store).toStdString();

  const QByteArray own = R"({"pushToTalk":{"keyCode":75,"modifiers":3},"secretary":{"keyCode":0,"modifiers":0}})";
  WriteBytes(store, own);
  const ProgramEnded again = Run({QStringLiteral("--self-test"), QStringLiteral("hotkey"), QStringLiteral("--out"), report});
  EXPECT_EQ(again.code, 0) << again.said.toStdString() << ReadBytes(report).toStdString();
  EXPECT_TRUE(ReadBytes(report).contains("вернули на место    код 75, модификаторы 3\n")) << ReadBytes(report).toStdString();
  EXPECT_EQ(ReadBytes(store), own);
}

// A second hotkey self-test started while one records: it must not take the first one's recorded
// key for the user's and put that back; the user's own combination is in the store at the end.
TEST_F(CliModesProgram, ASecondHotkeySelfTestLeavesTheUsersKeyToTheFirst) {
  const QString store = Data() + QStringLiteral("/press-actions.json");
  const QByteArray own = R"({"pushToTalk":{"keyCode":75,"modifiers":3},"secretary":{"keyCode":0,"modifiers":0}})";
  WriteBytes(store, own);
  QProcess first;
  StartProgram(first, folder, {QStringLiteral("--self-test"), QStringLiteral("hotkey"), QStringLiteral("--out"), Path("first.txt")});
  ASSERT_TRUE(first.waitForStarted());
  // The second starts once the first has recorded its first combination into the store.
  QDeadlineTimer deadline(60000);
  while (first.state() == QProcess::Running && !ReadBytes(store).contains(R"("keyCode":69)") && !deadline.hasExpired()) {
    first.waitForFinished(20);
  }
  ASSERT_EQ(first.state(), QProcess::Running) << ReadBytes(Path("first.txt")).toStdString();
  const ProgramEnded second = Run({QStringLiteral("--self-test"), QStringLiteral("hotkey"), QStringLiteral("--out"), Path("second.txt")},
                                  QString(), 90);
  ASSERT_TRUE(first.waitForFinished(90000));
  EXPECT_EQ(first.exitCode(), 0) << ReadBytes(Path("first.txt")).toStdString();
  EXPECT_EQ(ReadBytes(store), own) << ReadBytes(Path("second.txt")).toStdString();
}

// A self-test report that stops taking lines part-way, as a disk that fills, fails the test with
// the reason on the standard error, whatever the checks found; the hold keys are put back all the
// same.
TEST_F(CliModesProgram, ASelfTestReportCutPartWayFailsTheTestAndTheSettingsStillGoBack) {
  const QString store = Data() + QStringLiteral("/press-actions.json");
  const QByteArray own = R"({"pushToTalk":{"keyCode":75,"modifiers":3},"secretary":{"keyCode":0,"modifiers":0}})";
  WriteBytes(store, own);
  const QString report = Path("report.txt");
  ProgramEnded cut;
  {
    // The program's own files, each of a few hundred bytes, fit; the report (some 750) does not.
    const FileSizeLimit disk(600);
    cut = Run({QStringLiteral("--self-test"), QStringLiteral("hotkey"), QStringLiteral("--out"), report});
  }
  EXPECT_EQ(cut.code, 1) << cut.said.toStdString();
  EXPECT_TRUE(cut.said.contains(QStringLiteral("pelkovox: the report could not be written to ") + report + QStringLiteral(": File too large.")))
      << cut.said.toStdString();
  EXPECT_LE(QFileInfo(report).size(), 600);
  EXPECT_EQ(ReadBytes(store), own);
}

}  // namespace cli_modes_test
