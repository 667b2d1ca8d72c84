/*
 * Checks how the program reads its command line and what it does when it must not start. The first
 * test hands argument lists to the reports link parser; the next two hand them to Program::Read
 * and pass the mode it gives on to Program::Why, which returns the sentence to say. These three
 * are tables run inside the test process, where a failure prints its row's name. The last test
 * starts the built program through a shell in a temporary folder and looks at its exit code, its
 * standard error and the files it leaves.
 */
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <limits>

#include "Entry/Program.h"
#include "Shell/Reports/ReportsLink.h"

namespace {

using Mode = Program::Mode;

// A number comes out only when the link is the sole argument and ends in plain digits with no zero
// in front and nothing after them. The rows around the 64-bit limit fix the overflow rule:
// 9223372036854775807 is returned, while 9223372036854775808 must give nothing instead of wrapping
// to a negative number.
TEST(ProgramEntryTest, ReportsLinks) {
  struct Case {
    const char* name;
    QStringList arguments;
    std::optional<std::int64_t> report;
  };
  const Case cases[] = {
      {"a report", {QStringLiteral("pelkovox://reports/42")}, 42},
      {"scheme in capitals", {QStringLiteral("PELKOVOX://Reports/7")}, 7},
      {"largest signed 64-bit number", {QStringLiteral("pelkovox://reports/9223372036854775807")},
       std::numeric_limits<std::int64_t>::max()},
      {"one past it", {QStringLiteral("pelkovox://reports/9223372036854775808")}, std::nullopt},
      {"20 digits", {QStringLiteral("pelkovox://reports/12345678901234567890")}, std::nullopt},
      {"leading zero", {QStringLiteral("pelkovox://reports/042")}, std::nullopt},
      {"zero", {QStringLiteral("pelkovox://reports/0")}, std::nullopt},
      {"no number", {QStringLiteral("pelkovox://reports/")}, std::nullopt},
      {"sign", {QStringLiteral("pelkovox://reports/+5")}, std::nullopt},
      {"trailing text", {QStringLiteral("pelkovox://reports/5/x")}, std::nullopt},
      {"other path", {QStringLiteral("pelkovox://settings/5")}, std::nullopt},
      {"two arguments", {QStringLiteral("pelkovox://reports/5"), QStringLiteral("x")}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportsLink::FromArguments(c.arguments), c.report) << c.name;
}

TEST(ProgramEntryTest, WhatTheCommandLineAsksFor) {
  struct Case {
    const char* name;
    QStringList arguments;
    Program::Launch launch;
  };
  // Some rows fix which rule wins. "--x" beside a link gives NothingToDo, not Unknown with "--x",
  // so a word of the scheme outranks an unknown switch. In "--hold 2 --shot --fps" the third word
  // takes the fourth as its value, so nothing is left over to be read as a switch. 1e309 is too
  // large for a double, yet the sentence has to repeat it as typed.
  const Case cases[] = {
      {"nothing: the tray", {}, {Mode::Tray, std::nullopt, QString()}},
      {"a reports link", {QStringLiteral("pelkovox://reports/12")}, {Mode::Tray, 12, QString()}},
      {"help", {QStringLiteral("--help")}, {Mode::Help, std::nullopt, QString()}},
      {"short help", {QStringLiteral("-h")}, {Mode::Help, std::nullopt, QString()}},
      {"a broken link starts nothing", {QStringLiteral("PELKOVOX:whatever")}, {Mode::NothingToDo, std::nullopt, QString()}},
      {"a link beside other words starts nothing",
       {QStringLiteral("--x"), QStringLiteral("pelkovox://reports/12")},
       {Mode::NothingToDo, std::nullopt, QString()}},
      {"the bare scheme starts nothing", {QStringLiteral("pelkovox:")}, {Mode::NothingToDo, std::nullopt, QString()}},
      {"the name without the scheme is unknown", {QStringLiteral("pelkovox")}, {Mode::Unknown, std::nullopt, QStringLiteral("pelkovox")}},
      {"an unknown switch", {QStringLiteral("--selftest")}, {Mode::Unknown, std::nullopt, QStringLiteral("--selftest")}},
      {"a self-test with its report file",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), QStringLiteral("r.txt")},
       {Mode::Test, std::nullopt, QString()}},
      {"--self-test without a name is a plain start", {QStringLiteral("--self-test")}, {Mode::Tray, std::nullopt, QString()}},
      {"--out alone is a plain start", {QStringLiteral("--out"), QStringLiteral("r.txt")}, {Mode::Tray, std::nullopt, QString()}},
      {"--out before a nameless --self-test is a plain start",
       {QStringLiteral("--out"), QStringLiteral("r.txt"), QStringLiteral("--self-test")},
       {Mode::Tray, std::nullopt, QString()}},
      {"an unknown switch after a self-test",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--fast")},
       {Mode::Unknown, std::nullopt, QStringLiteral("--fast")}},
      {"help beside more names what it does not take", {QStringLiteral("--help"), QStringLiteral("x")},
       {Mode::Unknown, std::nullopt, QStringLiteral("x")}},
      {"help after a known switch names that switch", {QStringLiteral("--surfaces"), QStringLiteral("-h")},
       {Mode::Unknown, std::nullopt, QStringLiteral("--surfaces")}},
      {"two reports for one self-test",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), QStringLiteral("a.txt"),
        QStringLiteral("--out"), QStringLiteral("b.txt")},
       {Mode::Repeated, std::nullopt, QStringLiteral("--out")}},
      {"a number out of its switch's range",
       {QStringLiteral("--hold"), QStringLiteral("1e309")},
       {Mode::Refused, std::nullopt,
        QStringLiteral("pelkovox: --hold 1e309 is out of range: it takes more than 0 and at most 2073600 seconds; "
                       "nothing was run.")}},
      {"two tests named",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--self-test"), QStringLiteral("meeting")},
       {Mode::Repeated, std::nullopt, QStringLiteral("--self-test")}},
      {"cycles", {QStringLiteral("--soak"), QStringLiteral("20")}, {Mode::Endurance, std::nullopt, QString()}},
      {"the parade with snapshots", {QStringLiteral("--surfaces"), QStringLiteral("--shot"), QStringLiteral("/tmp/s")},
       {Mode::Endurance, std::nullopt, QString()}},
      {"a live check", {QStringLiteral("--live"), QStringLiteral("5"), QStringLiteral("--hud")},
       {Mode::Endurance, std::nullopt, QString()}},
      {"a check's flag without --live turns nothing on", {QStringLiteral("--hud")}, {Mode::Tray, std::nullopt, QString()}},
      {"a value that is no number is refused", {QStringLiteral("--settle"), QStringLiteral("soon")},
       {Mode::Refused, std::nullopt,
        QStringLiteral("pelkovox: --settle soon is out of range: it takes 0 to 2147483647 milliseconds; nothing was run.")}},
      {"a value switch as the last argument", {QStringLiteral("--soak")}, {Mode::Tray, std::nullopt, QString()}},
      {"a value switch takes a switch as its value",
       {QStringLiteral("--hold"), QStringLiteral("2"), QStringLiteral("--shot"), QStringLiteral("--fps")},
       {Mode::Endurance, std::nullopt, QString()}},
      {"an unknown switch beside cycles", {QStringLiteral("--soak"), QStringLiteral("5"), QStringLiteral("--bogus")},
       {Mode::Unknown, std::nullopt, QStringLiteral("--bogus")}},
  };
  // The whole launch is compared, so a row with the right mode but the wrong word or report number
  // fails too.
  for (const Case& c : cases) EXPECT_EQ(Program::Read(c.arguments), c.launch) << c.name;
}

// What the program says on the standard error before it goes on (or ends).
TEST(ProgramEntryTest, WhyTheArgumentsDoLessThanTheySeemTo) {
  struct Case {
    const char* name;
    QStringList arguments;
    QString said;  // a part of the sentence; empty for silence
  };
  const Case cases[] = {
      {"nothing", {}, QString()},
      {"a reports link", {QStringLiteral("pelkovox://reports/12")}, QString()},
      {"a self-test", {QStringLiteral("--self-test"), QStringLiteral("dictation")}, QString()},
      {"a nameless self-test", {QStringLiteral("--self-test")}, QStringLiteral("no self-test; starting the program beside")},
      {"--out alone", {QStringLiteral("--out"), QStringLiteral("r.txt")}, QStringLiteral("no self-test; starting the program beside")},
      {"cycles", {QStringLiteral("--soak"), QStringLiteral("3")}, QString()},
      {"a check's flag alone", {QStringLiteral("--hud")}, QStringLiteral("turn no endurance run on")},
      {"a link beside a self-test: quietly nothing",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("pelkovox://reports/5")}, QString()},
      {"a link of the scheme that is no reports link: quietly nothing", {QStringLiteral("pelkovox://settings")}, QString()},
  };
  for (const Case& c : cases) {
    // The mode comes from Read, not from the table, so the two methods are held to agree. The mode
    // alone cannot choose the sentence: no arguments, "--out r.txt" and "--hud" all read as Tray,
    // but the first must be silent and the other two get different sentences.
    const QString why = Program::Why(c.arguments, Program::Read(c.arguments).LaunchMode);
    // Silence needs its own check: every string contains the empty string, so the test below would
    // pass whatever was said.
    if (c.said.isEmpty()) {
      EXPECT_TRUE(why.isEmpty()) << c.name << ": " << why.toStdString();
    } else {
      EXPECT_TRUE(why.contains(c.said)) << c.name << ": " << why.toStdString();
    }
  }
}

// The real program refuses, before it opens or writes anything, a report name that is no UTF-8
// (it would write another file), a test it does not know and a Windows layer it does not have;
// a link of its scheme that is no reports link ends it quietly.
TEST(ProgramEntryTest, RefusesBeforeTouchingAnything) {
  struct Case {
    const char* name;
    // Run by "sh -c" with the program's path as "$0". Through "exec" the program takes the shell's
    // place, so the exit code and the standard error read below are its own.
    QString script;
    int code;
    // When true, the standard error must be empty as well; the other rows only check the code and
    // the files.
    bool quiet = false;
  };
  // The first row needs the shell: a QString holds UTF-16 text and cannot carry the lone byte
  // 0xFF, so printf makes it from \377 just before the start. The third row uses the shell to set
  // a variable for that one run.
  const Case cases[] = {
      {"a report name that is no UTF-8", QStringLiteral("exec \"$0\" --self-test dictation --out \"$(printf 'r\\377.txt')\""), 2},
      {"an unknown test", QStringLiteral("exec \"$0\" --self-test nosuch --out r.txt"), 2},
      {"an unknown Windows layer", QStringLiteral("PELKO_PLATFORM=x11 exec \"$0\" --help"), 2},
      {"no reports link", QStringLiteral("exec \"$0\" pelkovox://reports/042"), 0, true},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so files from one run cannot pass for those of the next. It is declared
    // before the process and so is removed after it: a program still running is killed before its
    // folder goes.
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test never creates this folder, so if it exists after the run, the program made it. The
    // rest of the environment is kept from the test process.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    // The scripts name their report file without a folder, so it would land here, where the
    // listing below finds it.
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.script, QStringLiteral(PELKOVOX_PROGRAM)});
    // False after 60 seconds or when the shell could not be started. It has to come first, as the
    // exit code means nothing until the process has ended.
    ASSERT_TRUE(program.waitForFinished(60000)) << c.name;
    const QByteArray said = program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), c.code) << c.name << ": " << said.toStdString();
    if (c.quiet) {
      EXPECT_TRUE(said.isEmpty()) << c.name << ": " << said.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("data")))) << c.name << ": the data folder was written";
    // "r.txt" is allowed because a refused test may still leave its report under the name asked
    // for. A file under another name fails, such as one made from a garbled form of the name that
    // is no UTF-8.
    const QStringList made = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_TRUE(made.isEmpty() || made == QStringList{QStringLiteral("r.txt")}) << c.name << ": " << made.join(u' ').toStdString();
  }
}

}  // namespace
