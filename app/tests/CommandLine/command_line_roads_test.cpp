// The endurance runs and the help as a user meets them: the real program, started on a machine
// without a display, with data, cache and temporary folders of its own and short durations.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/program_process.h"
#include "test_files.h"

namespace cli_roads {

class CliRoadsProgram : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
  QString Data() const { return Path("data/Pelkovox"); }
  QString Report() const { return QString::fromUtf8(ReadBytes(Path("report.txt"))); }

  // The program with these arguments, to its end; killed after `seconds`.
  ProgramEnded Run(const QStringList& arguments, int seconds = 20) const { return RunProgram(folder, arguments, seconds); }

  QTemporaryDir folder;
};

// The help names the joined form for the maintenance commands only, and the program does as it
// says: a maintenance command writes the joined file, a test mode refuses it before it runs or
// writes anything and shows the form it takes.
TEST_F(CliRoadsProgram, AValueJoinedWithEqualsIsTakenWhereTheHelpSaysAndRefusedElsewhere) {
  const ProgramEnded help = Run({QStringLiteral("--help")});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("The maintenance commands (--prepare-model to --uninstall) take an option's value as the next\n"
                                               "argument or joined with \"=\" (--out=FILE); the self-test and the endurance runs take it only as\n"
                                               "the next argument (--out FILE); one given last has no value and its default is taken (the\n"
                                               "report goes to the console), which the program says.")))
      << help.out.toStdString();

  const QString plan = Path("plan.txt");
  const ProgramEnded planned = Run({QStringLiteral("--uninstall-plan"), QStringLiteral("--out=") + plan});
  EXPECT_EQ(planned.code, 0) << planned.said.toStdString();
  EXPECT_GT(QFileInfo(plan).size(), 0) << "the maintenance command took the joined file";

  const QString report = Path("report.txt");
  const QStringList refused[] = {
      {QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--out=") + report},
      {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out=") + report},
      {QStringLiteral("--hold"), QStringLiteral("1"), QStringLiteral("--shot=") + Path("shot")},
  };
  for (const QStringList& arguments : refused) {
    const ProgramEnded ended = Run(arguments);
    const std::string name = arguments.join(u' ').toStdString();
    const QString joined = arguments.last();
    const qsizetype joint = joined.indexOf(u'=');
    EXPECT_EQ(ended.code, 2) << name << ": " << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains(QStringLiteral("unknown argument \"") + joined +
                                    QStringLiteral("\"; the self-test and the endurance runs take a value as the next argument: ") +
                                    joined.left(joint) + u' ' + joined.mid(joint + 1) + u'.'))
        << name << ": " << ended.said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(report)) << name;
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/transcripts.json"))) << name << ": the test ran";
  }
  // Any other unknown argument keeps pointing at the help.
  const ProgramEnded other = Run({QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--fast=yes")});
  EXPECT_EQ(other.code, 2);
  EXPECT_TRUE(other.said.contains(QStringLiteral("unknown argument \"--fast=yes\"; pelkovox --help lists what the program takes.")))
      << other.said.toStdString();
}

}  // namespace cli_roads
