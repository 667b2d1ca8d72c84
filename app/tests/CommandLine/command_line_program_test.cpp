// The command-line modes as the real program runs them: each case starts the program as a user
// would, on a machine without a display, with data, cache and temporary folders of its own.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <vector>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/program_process.h"
#include "Foundation/Stores/StoreFile.h"
#include "test_files.h"

namespace {

class CommandLineProgramTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
  QString Data() const { return Path("data/Pelkovox"); }

  // The program with these arguments, to its end; killed after `seconds`.
  ProgramEnded Run(const QStringList& arguments, int seconds = 60) const { return RunProgram(folder, arguments, seconds); }

  QTemporaryDir folder;
};

// The number rule: a value is refused when the switch cannot take it — a word, a fraction or an
// exponent where a count belongs, or a number outside the switch's range.
TEST(EnduranceRangeTest, ANumberOutsideItsSwitchsRangeIsRefusedAndNamed) {
  struct Case {
    QStringList arguments;
    const char* refused;  // the switch named; none when the values are taken
  };
  const Case cases[] = {
      {{QStringLiteral("--hold"), QStringLiteral("2073600")}, nullptr},
      {{QStringLiteral("--soak"), QStringLiteral("2147483647"), QStringLiteral("--live"), QStringLiteral("0")}, nullptr},
      {{QStringLiteral("--hours"), QStringLiteral("576"), QStringLiteral("--every"), QStringLiteral("0")}, nullptr},
      {{QStringLiteral("--settle"), QStringLiteral("soon")}, "--settle"},
      {{QStringLiteral("--soak"), QStringLiteral("1.5")}, "--soak"},
      {{QStringLiteral("--soak"), QStringLiteral("1e9")}, "--soak"},
      {{QStringLiteral("--hold"), QStringLiteral("abc")}, "--hold"},
      {{QStringLiteral("--live"), QStringLiteral("abc"), QStringLiteral("--menu")}, "--live"},
      {{QStringLiteral("--hold"), QStringLiteral("2073601")}, "--hold"},
      {{QStringLiteral("--hold"), QStringLiteral("-0")}, "--hold"},
      {{QStringLiteral("--soak"), QStringLiteral("0")}, "--soak"},
      {{QStringLiteral("--hours"), QStringLiteral("0")}, "--hours"},
      {{QStringLiteral("--hold"), QStringLiteral("99999999999999999999")}, "--hold"},
      {{QStringLiteral("--hold"), QStringLiteral("1e309")}, "--hold"},
      {{QStringLiteral("--hours"), QStringLiteral("inf"), QStringLiteral("--every"), QStringLiteral("0")}, "--hours"},
      {{QStringLiteral("--hours"), QStringLiteral("nan")}, "--hours"},
      {{QStringLiteral("--hours"), QStringLiteral("1"), QStringLiteral("--every"), QStringLiteral("-1")}, "--every"},
      {{QStringLiteral("--live"), QStringLiteral("-1")}, "--live"},
      {{QStringLiteral("--live"), QStringLiteral("1e9")}, "--live"},
      {{QStringLiteral("--soak"), QStringLiteral("2147483648")}, "--soak"},
      {{QStringLiteral("--settle"), QStringLiteral("1e10")}, "--settle"},
      {{QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--clean"), QStringLiteral("--gap"), QStringLiteral("1e20")}, "--gap"},
  };
  for (const Case& c : cases) {
    const QString said = EnduranceRun::OutOfRange(c.arguments);
    const std::string name = c.arguments.join(u' ').toStdString();
    if (c.refused == nullptr) {
      EXPECT_TRUE(said.isEmpty()) << name << ": " << said.toStdString();
    } else {
      EXPECT_TRUE(said.startsWith(QStringLiteral("pelkovox: ") + QLatin1String(c.refused) + u' ' + c.arguments[c.arguments.indexOf(QLatin1String(c.refused)) + 1] +
                                  QStringLiteral(" is out of range: it takes ")))
          << name << ": " << said.toStdString();
    }
  }
  EXPECT_EQ(EnduranceRun::OutOfRange({QStringLiteral("--hold"), QStringLiteral("1e309")}),
            QStringLiteral("pelkovox: --hold 1e309 is out of range: it takes more than 0 and at most 2073600 seconds; "
                           "nothing was run."));
  EXPECT_EQ(EnduranceRun::OutOfRange({QStringLiteral("--live"), QStringLiteral("-1")}),
            QStringLiteral("pelkovox: --live -1 is out of range: it takes 0 to 2073600 seconds; nothing was run."));
}

// Such a number ends the program at once with 2 and the sentence, before it writes anything: it
// neither runs at once with 0, nor waits for ever, nor starts the tray program instead.
TEST_F(CommandLineProgramTest, ANumberOutOfRangeEndsTheProgramWith2BeforeAnythingRuns) {
  const QStringList cases[] = {
      {QStringLiteral("--hold"), QStringLiteral("99999999999999999999")},
      {QStringLiteral("--hours"), QStringLiteral("inf"), QStringLiteral("--every"), QStringLiteral("0")},
      {QStringLiteral("--live"), QStringLiteral("-1")},
      {QStringLiteral("--live"), QStringLiteral("1e9")},
      {QStringLiteral("--hold"), QStringLiteral("1e309")},
      {QStringLiteral("--soak"), QStringLiteral("2147483648")},
      {QStringLiteral("--settle"), QStringLiteral("1e10")},
      {QStringLiteral("--hold"), QStringLiteral("-0")},
      {QStringLiteral("--soak"), QStringLiteral("0")},
      {QStringLiteral("--hold"), QStringLiteral("abc")},
      {QStringLiteral("--soak"), QStringLiteral("1e9")},
      {QStringLiteral("--live"), QStringLiteral("abc"), QStringLiteral("--menu")},
  };
  for (const QStringList& arguments : cases) {
    const ProgramEnded ended = Run(arguments + QStringList{QStringLiteral("--out"), Path("report.txt")}, 15);
    const std::string name = arguments.join(u' ').toStdString();
    EXPECT_EQ(ended.code, 2) << name << ": " << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains(arguments[0] + u' ' + arguments[1] + QStringLiteral(" is out of range")))
        << name << ": " << ended.said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("report.txt"))) << name;
    EXPECT_FALSE(QFileInfo::exists(Data())) << name << ": the data folder was written";
  }
  // A language without texts is a refused value like the others.
  const ProgramEnded language = Run({QStringLiteral("--surfaces"), QStringLiteral("--lang"), QStringLiteral("xx")}, 15);
  EXPECT_EQ(language.code, 2) << language.said.toStdString();
  EXPECT_TRUE(language.said.contains(QStringLiteral("--lang xx is no interface language"))) << language.said.toStdString();
}

// The program's switches are its own: a style named for a live check is no style of the toolkit.
// A "--out" given last has no value: the report goes to the console, and the program says so. A
// snapshot beside runs that draw none is refused rather than silently not taken; runs given
// together each run and are reported.
TEST_F(CommandLineProgramTest, TheSwitchesAskForWhatIsDoneOrAreRefused) {
  const ProgramEnded styled = Run({QStringLiteral("--settle"), QStringLiteral("5"), QStringLiteral("--style"), QStringLiteral("nosuch"),
                                   QStringLiteral("--out"), Path("report.txt")});
  EXPECT_EQ(styled.code, 0) << styled.said.toStdString();
  EXPECT_FALSE(styled.said.contains(QStringLiteral("style"))) << styled.said.toStdString();

  const ProgramEnded bare = Run({QStringLiteral("--settle"), QStringLiteral("5"), QStringLiteral("--out")});
  EXPECT_EQ(bare.code, 0) << bare.said.toStdString();
  EXPECT_TRUE(bare.said.contains(QStringLiteral("pelkovox: \"--out\" has no value: its default is taken"))) << bare.said.toStdString();
  EXPECT_TRUE(bare.out.contains(QStringLiteral("записали выдержку"))) << bare.out.toStdString();

  for (const char* run : {"--soak", "--settle", "--hours"}) {
    const ProgramEnded shot = Run({QString::fromUtf8(run), QStringLiteral("1"), QStringLiteral("--shot"), Path("shot")}, 15);
    EXPECT_EQ(shot.code, 2) << run << ": " << shot.said.toStdString();
    EXPECT_TRUE(shot.said.contains(QStringLiteral("--shot is taken by --hold, --surfaces and --live only"))) << run;
  }

  const ProgramEnded combined = Run({QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--soak"), QStringLiteral("1"),
                                     QStringLiteral("--settle"), QStringLiteral("50"), QStringLiteral("--out"), Path("combined.txt")});
  EXPECT_EQ(combined.code, 0) << combined.said.toStdString();
  const QString report = QString::fromUtf8(ReadBytes(Path("combined.txt")));
  for (const char* part : {"записали выдержку", "на экране 1 с", "1 показов и скрытий"}) {
    EXPECT_TRUE(report.contains(QString::fromUtf8(part))) << part << "\n" << report.toStdString();
  }
}

// A report that takes no byte fails the run before it stores anything; one that stops taking
// lines part-way, as a disk that fills, fails it at its end. Either way the standard error says so.
TEST_F(CommandLineProgramTest, AReportThatCannotBeWrittenFailsTheRunAndSaysWhy) {
  const ProgramEnded full = Run({QStringLiteral("--settle"), QStringLiteral("250"), QStringLiteral("--soak"), QStringLiteral("2"),
                          QStringLiteral("--out"), QStringLiteral("/dev/full")});
  EXPECT_EQ(full.code, 1) << full.said.toStdString();
  EXPECT_TRUE(full.said.contains(QStringLiteral("/dev/full cannot be written: No space left on device"))) << full.said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/hover-settings.json"))) << "the settle time was stored";

  const QString report = Path("report.txt");
  ProgramEnded filled;
  {
    // The program's own files, each of a few hundred bytes, fit; its report stops fitting part-way.
    const FileSizeLimit disk(1000);
    filled = Run({QStringLiteral("--soak"), QStringLiteral("2"), QStringLiteral("--out"), report});
  }
  EXPECT_EQ(filled.code, 1) << filled.said.toStdString();
  EXPECT_TRUE(filled.said.contains(QStringLiteral("the report could not be written to ") + report + QStringLiteral(": File too large")))
      << filled.said.toStdString();
  EXPECT_LE(QFileInfo(report).size(), 1000);
}

// The self-test finds that its report takes no byte before it presses anything, so it leaves no
// dictation in the history; and a failure that ends it, here a file where the data folder belongs,
// is told on the standard error, since the log it would go to is what failed.
TEST_F(CommandLineProgramTest, ASelfTestThatCannotRunSaysWhyAndLeavesNothingBehind) {
  const ProgramEnded full = Run({QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), QStringLiteral("/dev/full")});
  EXPECT_EQ(full.code, 1) << full.said.toStdString();
  EXPECT_TRUE(full.said.contains(QStringLiteral("/dev/full cannot be written: No space left on device; nothing was tested")))
      << full.said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/transcripts.json"))) << "the test ran";

  QDir(Data()).removeRecursively();
  WriteBytes(Data(), "");
  const ProgramEnded blocked = Run({QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), Path("report.txt")});
  EXPECT_EQ(blocked.code, 1) << blocked.said.toStdString();
  EXPECT_TRUE(blocked.said.contains(QStringLiteral("pelkovox: the data folder ") + Data() +
                                    QStringLiteral(" is no folder and cannot be made one; nothing was started.")))
      << blocked.said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("report.txt"))) << "the test ran";
}

// Snapshots never go into the data folder, whose files they would replace, nor to a name that is
// there as no file (a device, a folder); one that cannot be written fails the run. Each is refused
// or failed with a sentence on the standard error.
TEST_F(CommandLineProgramTest, SnapshotsKeepOutOfTheDataFolderAndALostOneFailsTheRun) {
  const QString history = Data() + QStringLiteral("/transcripts.json");
  WriteBytes(history, "[]");
  struct Case {
    const char* name;
    QStringList arguments;
    QString said;
  };
  const Case cases[] = {
      {"the history as the snapshot", {QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--shot"), history},
       QStringLiteral("pelkovox: the snapshots %1 would go into the program's data folder").arg(history)},
      {"the parade's snapshots in the data folder",
       {QStringLiteral("--surfaces"), QStringLiteral("--shot"), Data() + QStringLiteral("/x")},
       QStringLiteral("pelkovox: the snapshots %1/x would go into the program's data folder").arg(Data())},
      {"a device", {QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--shot"), QStringLiteral("/dev/full")},
       QStringLiteral("pelkovox: the snapshot /dev/full is there and is no file; nothing was run.")},
      {"a folder that is not there",
       {QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--shot"), Path("missing/x.bmp")},
       QStringLiteral("pelkovox: a snapshot could not be written: «%1» не записался: No such file or directory.").arg(Path("missing/x.bmp"))},
  };
  for (const Case& c : cases) {
    const ProgramEnded ended = Run(c.arguments);
    EXPECT_EQ(ended.code, 1) << c.name << ": " << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains(c.said)) << c.name << ": " << ended.said.toStdString();
    EXPECT_EQ(ReadBytes(history), QByteArray("[]")) << c.name;
  }
  EXPECT_EQ(QDir(Data()).entryList({QStringLiteral("x*")}), QStringList()) << "a snapshot went into the data folder";
  EXPECT_EQ(QDir(QStringLiteral("/dev")).entryList({QStringLiteral("full.*")}, QDir::AllEntries | QDir::System), QStringList());
}

// The program's files outside its data folder are refused as a report or a snapshot as its data
// folder is: a meeting's sound, named by its id where the user keeps meetings' sound, and the
// running copy's single-instance lock in the runtime folder. Nothing is run and neither changes.
TEST_F(CommandLineProgramTest, ReportsAndSnapshotsNeverReplaceTheProgramsFilesOutsideItsDataFolder) {
  const QString id = QStringLiteral("6f1c2a4e-0b7d-4c3a-9e58-2d1f0a9b7c65");
  WriteBytes(Data() + QStringLiteral("/recordings/") + id + QStringLiteral(".json"), "{}");
  const QString sound = Path("music/") + id + QStringLiteral(".m4a");
  WriteBytes(sound, "the meeting's only sound");
  const QString runtime = Path("runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString lock = runtime + QStringLiteral("/com.pelkovox.pelkovox.lock");
  WriteBytes(lock, "4242");
  struct Case {
    QStringList arguments;
    QString file;
  };
  const Case cases[] = {
      {{QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--shot"), sound}, sound},
      {{QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--out"), sound}, sound},
      {{QStringLiteral("--uninstall-plan"), QStringLiteral("--out"), sound}, sound},
      {{QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), sound}, sound},
      {{QStringLiteral("--uninstall-plan"), QStringLiteral("--out"), lock}, lock},
      {{QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--out"), lock}, lock},
  };
  for (const Case& c : cases) {
    const QByteArray before = ReadBytes(c.file);
    const ProgramEnded ended = RunProgram(folder, c.arguments, 60, runtime);
    const std::string name = c.arguments.join(u' ').toStdString();
    EXPECT_EQ(ended.code, 1) << name << ": " << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains(c.file)) << name << ": " << ended.said.toStdString();
    EXPECT_EQ(ReadBytes(c.file), before) << name;
  }
  EXPECT_EQ(QDir(Path("music")).entryList(QDir::Files), QStringList{id + QStringLiteral(".m4a")});
}

// A self-test's dictation and windows are no user's: it queues no usage event, not even the
// first-run wizard's it shows on a fresh profile, whatever the consent.
TEST_F(CommandLineProgramTest, ASelfTestQueuesNoUsageEvent) {
  const ProgramEnded ended = Run({QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), Path("report.txt")}, 120);
  EXPECT_EQ(ended.code, 0) << ended.said.toStdString();
  QStringList left;
  for (const QFileInfo& file : QDir(Data()).entryInfoList(QDir::Files)) left.append(file.fileName() + u' ' + QString::number(file.size()));
  std::cout << "left in the data folder: " << left.join(QStringLiteral(", ")).toStdString() << "\n";
  EXPECT_TRUE(QFileInfo::exists(Data() + QStringLiteral("/transcripts.json"))) << left.join(u',').toStdString();
  for (const char* queue : {"/usage-onboarding.json", "/usage-window.json"}) {
    EXPECT_FALSE(QFileInfo::exists(Data() + QLatin1String(queue))) << queue;
  }
}

// What the program writes to the history it reads back. Earlier dictations in Cyrillic, which the
// history writes six bytes a letter, fill it to just under the largest file a store reads; the
// self-test's dictation then grows it past that. The history keeps its newest entries within the
// size, and the next start lists every one of them beside its own.
TEST_F(CommandLineProgramTest, AHistoryGrownPastTheLargestStoreFileKeepsItsNewestEntriesReadable) {
  using Json = nlohmann::json;
  const QString history = Data() + QStringLiteral("/transcripts.json");
  const auto entry = [](int number, std::size_t letters) {
    std::string text;
    for (std::size_t i = 0; i < letters; ++i) text += "ж";
    return Json{{"id", std::to_string(number) + std::string(31 - std::to_string(number).size(), '0') + "a"},
                {"startedAt", 1700000000 + number},
                {"sourceName", "history.source.dictation"},
                {"outcome", "pasted"},
                {"lines", Json::array()},
                {"dictationLines", Json::array({{{"text", text}, {"kind", "dictation"}, {"translated", nullptr},
                                                {"translatedLanguageCode", nullptr}}})}};
  };
  Json earlier = Json::array();
  for (int number = 34; number > 0; --number) earlier.push_back(entry(number, 80'000));
  earlier.push_back(entry(0, 0));
  const std::size_t room = StoreFile::MaximumBytes - 100 - earlier.dump(-1, ' ', true).size();
  earlier.back() = entry(0, room / 6);
  WriteBytes(history, QByteArray::fromStdString(earlier.dump(-1, ' ', true)));
  ASSERT_LE(QFileInfo(history).size(), StoreFile::MaximumBytes);

  const auto ids = [&history] {
    QFile file(history);
    std::vector<std::string> listed;
    if (!file.open(QIODevice::ReadOnly)) return listed;
    const Json stored = Json::parse(file.readAll().toStdString(), nullptr, false);
    for (const Json& stored_entry : stored.is_array() ? stored : Json::array()) listed.push_back(stored_entry.value("id", ""));
    return listed;
  };
  const auto run = [&] {
    const ProgramEnded ended = Run({QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), Path("report.txt")}, 120);
    EXPECT_EQ(ended.code, 0) << ended.said.toStdString();
    std::cout << "transcripts.json: " << QFileInfo(history).size() << " bytes, " << ids().size() << " entries\n";
  };
  std::cout << "before: " << QFileInfo(history).size() << " bytes, " << earlier.size() << " entries\n";
  run();
  EXPECT_LE(QFileInfo(history).size(), StoreFile::MaximumBytes);
  const std::vector<std::string> kept = ids();
  ASSERT_GE(kept.size(), 2u);
  EXPECT_EQ(kept[1], earlier[0]["id"]) << "the newest earlier entry";

  run();
  EXPECT_FALSE(QFileInfo::exists(history + QStringLiteral(".broken")));
  EXPECT_LE(QFileInfo(history).size(), StoreFile::MaximumBytes);
  const std::vector<std::string> listed = ids();
  ASSERT_EQ(listed.size(), kept.size() + 1) << "every entry kept before is still listed beside the new one";
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), listed.begin() + 1));
}

}  // namespace
