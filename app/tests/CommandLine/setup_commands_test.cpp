/*
 * Runs the setup commands through SetupCommands::TryRun inside the test process and checks three
 * things together: the exit code, the text reported, and what is left on disk or in the registry.
 * The fixture sends reports to a file in its temporary folder, or captures standard output for the
 * commands that print there whatever --out says. Across the tests 0 means done, 1 a failed
 * command, 2 refused arguments or no manifest to check against, and no value means the arguments
 * name no setup command. The data folder under AppFolders::Root() outlives each fixture, so a test
 * that counts its contents has to empty it first. Later tests start the real program as a child
 * process to check its exit code and its output streams.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include "CommandLine/ManifestLine.h"
#include "CommandLine/SetupCommands.h"
#include "Foundation/AppFolders.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"

namespace {

// The hash below is over exactly these six bytes, newline included, so the two constants change
// together.
const QByteArray kHello = "hello\n";
// SHA-256 of "hello\n".
const QString kHelloHash = QStringLiteral("5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03");

QStringList SetupArgs(std::initializer_list<const char*> arguments) {
  QStringList list;
  for (const char* argument : arguments) list.append(QString::fromUtf8(argument));
  return list;
}

// Each command runs as the installer would start it, with its report in a file of the test's folder.
class SetupCommandsTest : public DeskTest {
 protected:
  // An empty name gives the temporary folder itself, which the link test below uses as its base.
  QString Path(const QString& name) const { return folder.filePath(name); }
  // Appends --out last, so a caller that passes its own --out hands the command two of them. A
  // missing result becomes -1, a value none of the tests expects as a command's code.
  int Run(QStringList arguments) {
    arguments << QStringLiteral("--out") << Path(QStringLiteral("report.txt"));
    return SetupCommands::TryRun(arguments).value_or(-1);
  }
  // Reads the file as it is now. A refused command may leave the report of the run before it, so a
  // test that needs proof of a new report removes the old one first.
  QString Report() const { return QString::fromUtf8(ReadBytes(Path(QStringLiteral("report.txt")))); }
  // A command whose lines are for the console alone: its code; what it printed is in `console`.
  int RunAtConsole(const QStringList& arguments) {
    // Google Test allows one capture of standard output at a time, so it is opened and closed
    // around this single call and a test must not hold another one while calling this.
    testing::internal::CaptureStdout();
    const int code = SetupCommands::TryRun(arguments).value_or(-1);
    console = QString::fromStdString(testing::internal::GetCapturedStdout());
    return code;
  }
  QTemporaryDir folder;
  // Replaced by each RunAtConsole call; a test that compares two runs copies the first text before
  // starting the second.
  QString console;
};

// A value may follow its name or be joined with "=". For "--out=b.txt --out" the bare name has
// nothing after it, so the joined form still supplies b.txt; "--outer=x" shows that the name must
// match whole, not as a prefix.
TEST(SetupCommandsArgTest, ReadsAValueNextOrJoined) {
  struct Case {
    const char* name;
    QStringList arguments;
    std::optional<QString> value;
  };
  const Case cases[] = {
      {"the next argument", SetupArgs({"--uninstall-plan", "--out", "a.txt"}), QStringLiteral("a.txt")},
      {"joined with =", SetupArgs({"--uninstall-plan", "--out=a.txt"}), QStringLiteral("a.txt")},
      {"the name last takes the joined form", SetupArgs({"--out=b.txt", "--out"}), QStringLiteral("b.txt")},
      {"the name last alone is no value", SetupArgs({"--uninstall", "--out"}), std::nullopt},
      {"an empty joined value is no value", SetupArgs({"--out="}), std::nullopt},
      {"a longer name is another option", SetupArgs({"--outer=x"}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupCommands::Arg(c.arguments, QStringLiteral("--out")), c.value) << c.name;
}

TEST(ManifestLineTest, ParsesTheChecksumToolsForm) {
  // Exactly 64 hexadecimal digits, the length of a SHA-256 in text; the case with left(63) is one
  // short and must be rejected.
  const QString hash(64, QLatin1Char('a'));
  struct Case {
    const char* name;
    QString line;
    ManifestLine parsed;
  };
  // A rejected line has to equal a default ManifestLine. Outer whitespace goes, including the
  // carriage return of a Windows line ending, but a space inside the path stays: " *a b.txt \r"
  // gives "a b.txt".
  const Case cases[] = {
      {"text mode", hash + QStringLiteral("  bin/pelkovox"), {true, hash, QStringLiteral("bin/pelkovox")}},
      {"binary marker and outer spaces", QStringLiteral("  ") + hash + QStringLiteral(" *a b.txt \r"), {true, hash, QStringLiteral("a b.txt")}},
      {"comment", QStringLiteral("# ") + hash + QStringLiteral(" x"), {}},
      {"blank", QStringLiteral("   "), {}},
      {"no space", hash, {}},
      {"a 63-digit hash", hash.left(63) + QStringLiteral(" x"), {}},
      {"no path after the marker", hash + QStringLiteral(" *"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ManifestLine::Parse(c.line), c.parsed) << c.name;
}

TEST(SetupCommandsProgressTest, StepsTheDownloadInTens) {
  using Snapshot = RecognitionModelInstaller::Snapshot;
  // The percentage is rounded down to a ten: 39 of 100 reads 30%, and 100% appears when all the
  // bytes are there.
  EXPECT_EQ(SetupCommands::ProgressText(Snapshot{QStringLiteral("downloading"), 39, 100}), QStringLiteral("downloading 30%"));
  EXPECT_EQ(SetupCommands::ProgressText(Snapshot{QStringLiteral("downloading"), 100, 100}), QStringLiteral("downloading 100%"));
  // While unpacking, the note takes the place of the percentage: 5 of 10 would otherwise read 50%.
  EXPECT_EQ(SetupCommands::ProgressText(Snapshot{QStringLiteral("downloading"), 5, 10, true}),
            QStringLiteral("downloading (распаковка)"));
  // Outside the download neither the byte counts nor the failure key "k" get into the text.
  EXPECT_EQ(SetupCommands::ProgressText(Snapshot{QStringLiteral("failed"), 5, 10, false, QStringLiteral("k")}),
            QStringLiteral("failed"));
}

TEST_F(SetupCommandsTest, RunsOneCommandAndRefusesArgumentsItDoesNotKnow) {
  // No value, as opposed to an error code, lets the caller go on to the program's other modes;
  // --self-test is one of them.
  EXPECT_EQ(SetupCommands::TryRun({QStringLiteral("--self-test"), QStringLiteral("dictation")}), std::nullopt);
  EXPECT_EQ(SetupCommands::TryRun({}), std::nullopt);
  // The plan comes before the removal: nothing is removed.
  WriteBytes(AppFolders::InRoot(QStringLiteral("replacements.json")), "{}");
  // The plan wins although --uninstall is given first, so the order of the arguments does not
  // choose the command.
  EXPECT_EQ(Run({QStringLiteral("--uninstall"), QStringLiteral("--uninstall-plan")}), 0);
  EXPECT_TRUE(Report().contains(QStringLiteral("kinds="))) << Report().toStdString();
  EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("replacements.json"))));
  // The option of a command that does not run is left unread, not refused.
  QFile::remove(Path(QStringLiteral("report.txt")));
  // --models belongs to --uninstall and would be refused with --uninstall-plan alone; it passes
  // here because its own command is also present.
  EXPECT_EQ(Run(SetupArgs({"--uninstall-plan", "--uninstall", "--models", "remove"})), 0);
  EXPECT_TRUE(Report().contains(QStringLiteral("kinds="))) << Report().toStdString();
  EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("replacements.json"))));

  EXPECT_EQ(SetupCommands::TryRun({QStringLiteral("--uninstall"), QStringLiteral("--everything")}), 2);
  EXPECT_EQ(Run({QStringLiteral("--uninstall"), QStringLiteral("--models"), QStringLiteral("maybe")}), 2) << "no such choice";
  // The second --out is the one Run appends, so this must go through Run and not straight to
  // TryRun.
  EXPECT_EQ(Run({QStringLiteral("--uninstall-plan"), QStringLiteral("--out=x.txt")}), 2) << "--out twice";
  EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("replacements.json"))));
  // A command or an option in a value's place is refused before anything runs.
  const QStringList asValues[] = {SetupArgs({"--out", "--uninstall"}), SetupArgs({"--out", "--sweep-models", "--uninstall"}),
                                  SetupArgs({"--uninstall", "--dir", "--out", "x.txt"}), SetupArgs({"--uninstall", "--out", "--dry-run"}),
                                  SetupArgs({"--out=x.txt", "--models", "--uninstall-plan"})};
  // Taken as plain values, these would swallow a command: "--out --uninstall" would mean a report
  // file called "--uninstall".
  for (const QStringList& arguments : asValues) {
    EXPECT_EQ(SetupCommands::TryRun(arguments), 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("replacements.json"))));
    // The name is relative, so this looks in the working directory, where such a report would have
    // been created.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("--uninstall")));
  }
  // A report that cannot be written is a failure before any work.
  EXPECT_EQ(SetupCommands::TryRun({QStringLiteral("--uninstall"), QStringLiteral("--out"), folder.path()}), 1);
  // The last --out named a folder, which cannot be opened as a file. The surviving store shows
  // that the report is opened before the removal begins.
  EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("replacements.json"))));
}

// Each command takes only its own options: any other is refused before anything is touched, so a
// trial run asked of a command that has none never runs for real.
TEST_F(SetupCommandsTest, ACommandRefusesTheOptionsOfTheOthers) {
  // The second member lists the options each command accepts. An option added to a command has to
  // be added here, and to `options` below if it is new, or the test no longer covers it.
  const std::pair<const char*, QStringList> commands[] = {
      {"--verify-payload", SetupArgs({"--root", "--manifest", "--out"})},
      {"--install-proof", SetupArgs({"--project", "--purpose", "--nonce", "--seed", "--out"})},
      {"--sweep-models", SetupArgs({"--root", "--dry-run", "--out"})},
      {"--prepare-model", SetupArgs({"--dir", "--out"})},
      {"--uninstall-plan", SetupArgs({"--out"})},
      {"--uninstall", SetupArgs({"--models", "--out"})},
  };
  // The union of the options in the table. With ten here and three accepted by --verify-payload,
  // that command is tried with seven foreign ones.
  const QStringList options = SetupArgs({"--dir", "--out", "--root", "--manifest", "--project", "--purpose", "--nonce",
                                          "--seed", "--models", "--dry-run"});
  WriteBytes(AppFolders::InRoot(QStringLiteral("replacements.json")), "{}");
  for (const auto& [command, takes] : commands) {
    for (const QString& option : options) {
      if (takes.contains(option)) continue;
      QStringList arguments{QString::fromUtf8(command), option};
      // --dry-run is a bare flag; the others get a value, so that code 2 comes from the foreign
      // option and not from a value that is missing.
      if (option != QStringLiteral("--dry-run")) arguments << Path(QStringLiteral("value"));
      EXPECT_EQ(SetupCommands::TryRun(arguments), 2) << arguments.join(u' ').toStdString();
    }
  }
  EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("replacements.json"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("value"))));
}

TEST_F(SetupCommandsTest, VerifiesThePayloadAgainstItsManifest) {
  // Of the files listed below, this one matches its hash, b.txt has other content and gone.txt is
  // never made.
  WriteBytes(Path(QStringLiteral("root/bin/a.txt")), kHello);
  WriteBytes(Path(QStringLiteral("root/b.txt")), "changed\n");
  // The manifest opens with a byte order mark, a comment and a blank line, and its first hash is
  // in upper case; none of this may disturb the reading. The 63-digit line is no entry, which
  // leaves three files: one whole, one changed and one absent.
  WriteBytes(Path(QStringLiteral("root/payload.sha256")),
             "\xEF\xBB\xBF# made by the build\n\n" + kHelloHash.toUpper().toLatin1() + " *bin/a.txt\n" +
                 kHelloHash.toLatin1() + "  b.txt\n" + kHelloHash.toLatin1() + "  gone.txt\n" +
                 kHelloHash.left(63).toLatin1() + "  short.txt\n");
  // Without --manifest the list is taken from payload.sha256 in the root itself.
  const QStringList root{QStringLiteral("--verify-payload"), QStringLiteral("--root"), Path(QStringLiteral("root"))};
  EXPECT_EQ(Run(root), 1);
  EXPECT_EQ(Report(), QStringLiteral("в описи файлов      3\nне доехало          1\nне совпал хеш       1\n"
                                     "  нет:      gone.txt\n  испорчен: b.txt\nИТОГ: НЕ ПОКАЗАНО\n"));

  // This list names bin/a.txt alone, so the changed b.txt still lying in the root does not spoil
  // the result: files the manifest does not list are not held against the payload.
  WriteBytes(Path(QStringLiteral("whole.sha256")), kHelloHash.toLatin1() + " *bin/a.txt\n");
  EXPECT_EQ(Run(root + QStringList{QStringLiteral("--manifest=") + Path(QStringLiteral("whole.sha256"))}), 0);
  EXPECT_TRUE(Report().contains(QStringLiteral("ИТОГ: показано  поставка доехала целой\n"))) << Report().toStdString();

  // A path that leaves the root is refused, however whole the file it names: climbing out, or
  // through a link to a file or a folder outside it.
  WriteBytes(Path(QStringLiteral("outside.txt")), kHello);
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside.txt")), Path(QStringLiteral("root/bin/link.txt"))));
  ASSERT_TRUE(QFile::link(folder.path(), Path(QStringLiteral("root/up"))));
  // Each path leads to outside.txt, whose content matches the hash given, so nothing but its place
  // can fail the check. The last two contain no "..": the links have to be resolved to see that
  // they leave the root, "up" being a link to the root's parent.
  for (const char* escape : {"../outside.txt", "bin/../../outside.txt", "bin/link.txt", "up/outside.txt"}) {
    WriteBytes(Path(QStringLiteral("escape.sha256")), kHelloHash.toLatin1() + " *bin/a.txt\n" + kHelloHash.toLatin1() + "  " + escape + "\n");
    EXPECT_EQ(Run(root + QStringList{QStringLiteral("--manifest=") + Path(QStringLiteral("escape.sha256"))}), 1) << escape;
    EXPECT_TRUE(Report().contains(QStringLiteral("  вне корня: ") + QString::fromLatin1(escape) + u'\n')) << Report().toStdString();
  }

  WriteBytes(Path(QStringLiteral("comments.sha256")), "# nothing\n\n");
  // A manifest with no entries fails with 1, since nothing was compared; otherwise an emptied list
  // would pass for a whole delivery.
  EXPECT_EQ(Run(root + QStringList{QStringLiteral("--manifest"), Path(QStringLiteral("comments.sha256"))}), 1);
  EXPECT_TRUE(Report().contains(QStringLiteral("в описи файлов      0\n"))) << Report().toStdString();

  // No manifest at all gives 2, which sets "nothing to check against" apart from a payload that
  // was checked and found wanting.
  EXPECT_EQ(Run({QStringLiteral("--verify-payload"), QStringLiteral("--root"), Path(QStringLiteral("nowhere"))}), 2);
  EXPECT_EQ(Report(), QStringLiteral("описи нет: %1\nИТОГ: НЕ ПОКАЗАНО (сверять не с чем)\n")
                          .arg(Path(QStringLiteral("nowhere/payload.sha256"))));
}

TEST_F(SetupCommandsTest, MakesAndChecksAnInstallProof) {
  const QStringList proof{QStringLiteral("--install-proof")};
  EXPECT_EQ(RunAtConsole(proof + QStringList{QStringLiteral("--out"), Path(QStringLiteral("report.txt"))}), 0);
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("report.txt")))) << "the proof is shown at the console only";
  // Copied before the second run replaces `console`; the first run makes the key and the second
  // must read the same one back.
  const QString first = console;
  EXPECT_TRUE(first.contains(QStringLiteral("ключ                 заведён сейчас\n"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("свою подпись принял          да\nиспорченную отверг           да\n"
                                              "чужое назначение отверг      да\n"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("-----END PUBLIC KEY-----\n\n"))) << first.toStdString();
  EXPECT_EQ(RunAtConsole(proof), 0);
  EXPECT_TRUE(console.contains(QStringLiteral("ключ                 прочитан прежний\n"))) << console.toStdString();
  // Sections count from zero, so these are the third and the fifth line. The whole reports cannot
  // be compared: the line on where the key came from differs between the two runs.
  const auto keyLines = [](const QString& report) { return report.section(QLatin1Char('\n'), 2, 2) + report.section(QLatin1Char('\n'), 4, 4); };
  EXPECT_EQ(keyLines(console), keyLines(first)) << "the same public key and device id";

  // RFC 8032's first test key; the stored key is left alone.
  const auto stored = driver.RegistryValue(HKEY_CURRENT_USER, u"Software\\Pelkovox", u"InstallKey");
  const QString seed = QStringLiteral("--seed=9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  EXPECT_EQ(RunAtConsole(proof + QStringList{seed}), 0);
  EXPECT_TRUE(console.contains(QStringLiteral("открытый ключ        d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a\n"))) << console.toStdString();
  // Compared with the value saved before the run, because a key made from --seed must not be
  // written over the stored one.
  EXPECT_EQ(driver.RegistryValue(HKEY_CURRENT_USER, u"Software\\Pelkovox", u"InstallKey"), stored);

  // A self-check that answers НЕТ has to turn the exit code to 1 as well, not merely be printed.
  EXPECT_EQ(RunAtConsole(proof + QStringList{seed, QStringLiteral("--purpose"), QStringLiteral("usage")}), 1);
  EXPECT_TRUE(console.contains(QStringLiteral("чужое назначение отверг      НЕТ\n"))) << console.toStdString();
  // A seed that is too short ends with 1, the code of a failed command, and not with the 2 that
  // unknown options get.
  EXPECT_EQ(RunAtConsole(proof + QStringList{QStringLiteral("--seed=abc")}), 1);
}

// A translation model as an installation leaves it: its manifest with its routes, and its file.
void InstallModel(const QString& folder, const char* path) {
  const QString place = folder + u'/' + QLatin1String(path);
  const QStringList segments = QString::fromUtf8(path).split(u'/');
  // The last two segments are the id, whatever folder comes before them: "models/de-en/opus@2"
  // gives "de-en/opus@2", and "en-ru/opus@1" stays as it is.
  const QString id = segments.mid(segments.size() - 2).join(u'/');
  WriteBytes(place + QStringLiteral("/manifest.json"),
             QByteArray(R"({"id":")") + id.toUtf8() + R"(","bytes":1,"routes":[{"from":"en","to":"ru"}]})");
  // One byte, in agreement with "bytes":1 in the manifest above.
  WriteBytes(place + QStringLiteral("/model.bin"), "x");
}

TEST_F(SetupCommandsTest, SweepsOnlyTheObsoleteVersionsFoundOnDisk) {
  // Versions are compared within one pair: en-ru has @1 and @2, so its @1 is obsolete, while the
  // only version of en-uk stays. That makes three models and one to delete.
  for (const char* id : {"en-ru/opus@1", "en-ru/opus@2", "en-uk/opus@1"}) InstallModel(Path(QStringLiteral("models")), id);
  const QStringList sweep{QStringLiteral("--sweep-models"), QStringLiteral("--root"), Path(QStringLiteral("models"))};
  // The trial run comes first because it must leave the folder untouched for the real sweep that
  // follows with the same arguments.
  EXPECT_EQ(RunAtConsole(sweep + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--out"), Path(QStringLiteral("report.txt"))}), 0);
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("report.txt")))) << "the sweep is shown at the console only";
  EXPECT_EQ(console, QStringLiteral("словарей на диске   3\nиз них лишних       1\n  оставлен (проба): en-ru/opus@1\n"));
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("models/en-ru/opus@1"))));

  EXPECT_EQ(RunAtConsole(sweep), 0);
  EXPECT_TRUE(console.contains(QStringLiteral("  удаляю: en-ru/opus@1\n"))) << console.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("models/en-ru/opus@1"))));
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("models/en-ru/opus@2/model.bin"))));

  // A root that does not exist counts as an empty one: code 0, and no line about obsolete
  // versions.
  EXPECT_EQ(RunAtConsole({QStringLiteral("--sweep-models"), QStringLiteral("--root"), Path(QStringLiteral("none"))}), 0);
  EXPECT_EQ(console, QStringLiteral("словарей на диске   0\n"));
  // A newer folder that holds no model makes no working version obsolete.
  QDir().mkpath(Path(QStringLiteral("models/en-uk/opus@2")));
  // There is a model file here but no manifest.json, as with an installation cut short, and opus@2
  // is only an empty folder. If either counted as a version, the sweep would delete opus@1, the
  // one that works.
  WriteBytes(Path(QStringLiteral("models/en-uk/opus@3/model.bin")), "unfinished");
  EXPECT_EQ(RunAtConsole(sweep), 0);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("models/en-uk/opus@1/model.bin")))) << console.toStdString();
}

// A pair folder that links elsewhere and a hidden folder are no models of the root: the sweep
// neither lists nor deletes what they hold.
TEST_F(SetupCommandsTest, SweepsNothingThroughALinkOrAHiddenFolder) {
  // Each place holds an older and a newer version, so a sweep that entered it would find something
  // to delete.
  for (const char* id : {"elsewhere/opus@1", "elsewhere/opus@2", "models/.partial/opus@1", "models/.partial/opus@2",
                         "models/de-en/opus@2"}) {
    InstallModel(Path(QString()), id);
  }
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("elsewhere")), Path(QStringLiteral("models/en-ru"))));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("elsewhere/opus@1")), Path(QStringLiteral("models/de-en/opus@1"))));
  EXPECT_EQ(RunAtConsole({QStringLiteral("--sweep-models"), QStringLiteral("--root"), Path(QStringLiteral("models"))}), 0);
  // Only models/de-en/opus@2 counts. If the link beside it were followed, opus@1 would be a second
  // model and an obsolete one.
  EXPECT_EQ(console, QStringLiteral("словарей на диске   1\nиз них лишних       0\n"));
  for (const char* kept : {"elsewhere/opus@1/model.bin", "models/.partial/opus@1/model.bin", "models/de-en/opus@1"}) {
    // QFileInfo::exists follows links, so for models/de-en/opus@1 this requires both the link and
    // the folder it points to.
    EXPECT_TRUE(QFileInfo::exists(Path(QString::fromUtf8(kept)))) << kept;
  }
}

TEST_F(SetupCommandsTest, PlansAndRemovesUserDataByKind) {
  // The data folder is the whole test program's: the counts below are of this test's files only.
  ASSERT_TRUE(QDir(AppFolders::Root()).removeRecursively());
  // The contents set the sizes the plan must show: 2 bytes of settings here, 3 bytes of install
  // key and 5 bytes of model, the last being the whole of askBytes.
  WriteBytes(AppFolders::InRoot(QStringLiteral("hover-settings.json")), "{}");
  WriteBytes(AppFolders::InRoot(QStringLiteral("transcripts.json")), "[]");
  WriteBytes(AppFolders::get_RecognitionModels() + QStringLiteral("/m/tokens.txt"), "12345");
  driver.SetRegistryValue(HKEY_CURRENT_USER, u"Software\\Pelkovox", u"InstallKey", REG_BINARY, {1, 2, 3});

  EXPECT_EQ(Run({QStringLiteral("--uninstall-plan")}), 0);
  const QString plan = Report();
  EXPECT_TRUE(plan.contains(QStringLiteral("remove\tsettings\t2\t") + AppFolders::InRoot(QStringLiteral("hover-settings.json")))) << plan.toStdString();
  EXPECT_TRUE(plan.contains(QStringLiteral("keep\tinstallKey\t3\tHKCU\\Software\\Pelkovox\\InstallKey\n"))) << plan.toStdString();
  EXPECT_TRUE(plan.contains(QStringLiteral("ask\trecognitionModels\t5\t"))) << plan.toStdString();
  EXPECT_TRUE(plan.contains(QStringLiteral("\naskPaths=1\naskBytes=5\n"))) << plan.toStdString();

  // "ask" removes no models either: without an explicit "remove" they stay. The settings file goes
  // in the first pass, so the second already runs without it.
  for (const QString& choice : {QStringLiteral("keep"), QStringLiteral("ask")}) {
    EXPECT_EQ(Run({QStringLiteral("--uninstall"), QStringLiteral("--models"), choice}), 0);
    EXPECT_TRUE(QFileInfo::exists(AppFolders::get_RecognitionModels())) << choice.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("hover-settings.json"))));
  // The settings are gone by now, so the models are the one thing removed, and the history and the
  // install key are the two kept.
  EXPECT_EQ(Run({QStringLiteral("--uninstall"), QStringLiteral("--models=remove")}), 0);
  EXPECT_EQ(Report(), QStringLiteral("удалено         1\nоставлено       2\nне удалось      0\nключ установки  его нет\n"))
      << "a key that is no sealed seed does not read as present";
  EXPECT_FALSE(QFileInfo::exists(AppFolders::get_RecognitionModels()));
  // The history stays, and with it the data folder.
  EXPECT_TRUE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("transcripts.json"))));
  EXPECT_FALSE(Report().contains(QStringLiteral("не удалось удалить"))) << Report().toStdString();
}

// The plan is written whole at its end: one that stops part-way leaves the file as it was.
TEST_F(SetupCommandsTest, APlanThatStopsPartWayLeavesTheReportFileAsItWas) {
  WriteBytes(AppFolders::InRoot(QStringLiteral("hover-settings.json")), "{}");
  // An ordinary file in place of a folder makes the plan fail while it is being gathered. The
  // report's old text, set next, would be lost if the file were opened for writing at the start.
  WriteBytes(AppFolders::InRoot(QStringLiteral("models")), "a file where the model folders belong");
  WriteBytes(Path(QStringLiteral("report.txt")), "the last plan\n");
  EXPECT_EQ(Run({QStringLiteral("--uninstall-plan")}), 1);
  EXPECT_EQ(Report(), QStringLiteral("the last plan\n"));
  QFile::remove(AppFolders::InRoot(QStringLiteral("models")));  // the data folder outlives the test
}

// The real program runs the command before anything of the desktop, prints to its standard output
// and ends with the command's code.
TEST_F(SetupCommandsTest, TheProgramEndsWithTheCommandsCode) {
  QProcess program;
  // The folder has no payload.sha256, so the command returns 2, a code that neither a plain
  // success nor a general failure would give by chance.
  program.start(QStringLiteral(PELKOVOX_PROGRAM), {QStringLiteral("--verify-payload"), QStringLiteral("--root"), folder.path()});
  ASSERT_TRUE(program.waitForFinished(60000));
  // Checked before the code, because exitCode() means nothing after a crash.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
            QStringLiteral("описи нет: %1/payload.sha256\nИТОГ: НЕ ПОКАЗАНО (сверять не с чем)\n").arg(folder.path()));
}

// A code of -1 stands for a crash or a run that had to be killed; in the second case `said` is
// empty too.
struct Ended {
  int code = -1;
  QString said;
};

// The real program with these arguments, to its end (killed after half a minute).
Ended RunProgram(const QStringList& arguments) {
  // No environment is set, so the child inherits that of the test process. The tests below put
  // files under AppFolders::Root() and count on the child finding the same folder.
  QProcess program;
  program.start(QStringLiteral(PELKOVOX_PROGRAM), arguments);
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished();
    // The second wait collects the killed process before `program` is destroyed; whatever it had
    // written is dropped.
    return {};
  }
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          QString::fromUtf8(program.readAllStandardError())};
}

// "/dev/full" takes no byte: each command says so and fails, and the uninstall removes nothing.
TEST_F(SetupCommandsTest, AReportThatCannotBeWrittenFailsTheCommandBeforeItChangesAnything) {
  const QString settings = AppFolders::InRoot(QStringLiteral("hover-settings.json"));
  WriteBytes(settings, "{}");
  // On Linux this device opens without complaint and fails at the write, so a command that checked
  // the opening alone would go on and report success.
  for (const char* command : {"--uninstall-plan", "--uninstall"}) {
    const Ended ended = RunProgram({QString::fromLatin1(command), QStringLiteral("--out"), QStringLiteral("/dev/full")});
    EXPECT_EQ(ended.code, 1) << command;
    EXPECT_TRUE(ended.said.contains(QStringLiteral("/dev/full"))) << command << ": " << ended.said.toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(settings)) << "nothing was removed";
}

// A report file in the data folder could be one of the program's own stores: every mode that
// writes a report refuses it and writes nothing, the way through a link included.
TEST_F(SetupCommandsTest, NoModeWritesItsReportIntoTheDataFolder) {
  // The content is a known text, so that a history emptied by opening it for writing shows up as a
  // difference and not only a deleted one.
  const QString history = AppFolders::InRoot(QStringLiteral("transcripts.json"));
  WriteBytes(history, "[]");
  const QString link = Path(QStringLiteral("data"));
  ASSERT_TRUE(QFile::link(AppFolders::Root(), link));
  // A link whose target is yet to be made: a file written through it lands in the data folder.
  const QString unmade = AppFolders::InRoot(QStringLiteral("through-a-link.txt"));
  // The target does not exist, so an existence check through the link answers no, and there is no
  // file whose real path could be looked up. The refusal has to follow the link to where the file
  // would be made.
  const QString dangling = Path(QStringLiteral("dangling"));
  ASSERT_TRUE(QFile::link(unmade, dangling));
  struct Case {
    const char* name;
    QStringList arguments;
  };
  // The paths through `link` and `dangling` lie in the temporary folder by their text; only where
  // they lead is in the data folder. The self-test and the live check are not setup commands, so
  // they show that the rule holds for those modes as well.
  const Case cases[] = {
      {"a setup command", {QStringLiteral("--uninstall-plan"), QStringLiteral("--out"), history}},
      {"a setup command through a link", {QStringLiteral("--uninstall-plan"), QStringLiteral("--out=") + link + QStringLiteral("/transcripts.json")}},
      {"the self-test", {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), history}},
      {"a live check", {QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--hud"), QStringLiteral("--out"), history}},
      {"a setup command through a dangling link", {QStringLiteral("--uninstall-plan"), QStringLiteral("--out"), dangling}},
      {"the self-test through a dangling link", {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), dangling}},
  };
  for (const Case& c : cases) {
    const Ended ended = RunProgram(c.arguments);
    EXPECT_EQ(ended.code, 1) << c.name << ": " << ended.said.toStdString();
    EXPECT_FALSE(ended.said.isEmpty()) << c.name;
    EXPECT_EQ(ReadBytes(history), QByteArray("[]")) << c.name;
    // Looks at the target directly and not through the link, so a file created in the data folder
    // is found whichever case wrote it.
    EXPECT_FALSE(QFileInfo::exists(unmade)) << c.name;
  }
}

}  // namespace
