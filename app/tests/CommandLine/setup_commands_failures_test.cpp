// The maintenance commands meeting what a user's machine may hold: a place of user data that
// cannot be removed, an install key that exists but cannot be read, and a model download the
// server refuses or breaks off.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "CommandLine/SetupCommands.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"
#include "local_https_server.h"
#include "program_network.h"
#include "test_files.h"

namespace setup_failures {

class SetupCommandFailures : public DeskTest {
 protected:
  QString Report() const { return QString::fromUtf8(ReadBytes(folder.filePath(QStringLiteral("report.txt")))); }
  int Run(QStringList arguments) const {
    arguments << QStringLiteral("--out") << folder.filePath(QStringLiteral("report.txt"));
    return SetupCommands::TryRun(arguments).value_or(-1);
  }
  QTemporaryDir folder;
};

// A folder whose files cannot be removed is listed with its reason and counted; the other places
// are still removed, and the exit code says that one failed.
TEST_F(SetupCommandFailures, APlaceThatCannotBeRemovedIsListedAndTheOthersStillGo) {
  ASSERT_TRUE(QDir(AppFolders::Root()).removeRecursively());
  const QString presets = AppFolders::InRoot(QStringLiteral("term-presets"));
  WriteBytes(presets + QStringLiteral("/work.json"), "{}");
  WriteBytes(AppFolders::InRoot(QStringLiteral("hover-settings.json")), "{}");
  int code = -1;
  {
    const UnreadableFile locked(presets);
    code = Run({QStringLiteral("--uninstall")});
  }
  EXPECT_EQ(code, 1);
  const QString report = Report();
  EXPECT_TRUE(report.startsWith(QStringLiteral("не удалось удалить ") + presets + QStringLiteral(": "))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("\nудалено         1\n"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("\nне удалось      1\n"))) << report.toStdString();
  EXPECT_TRUE(QFileInfo::exists(presets + QStringLiteral("/work.json")));
  EXPECT_FALSE(QFileInfo::exists(AppFolders::InRoot(QStringLiteral("hover-settings.json"))));
  QDir(AppFolders::Root()).removeRecursively();
}

// An install key that is there but is no sealed key is never replaced by a new one: the proof says
// why it cannot read it and fails.
TEST_F(SetupCommandFailures, AnInstallKeyThatCannotBeReadIsNeverReplaced) {
  driver.SetRegistryValue(HKEY_CURRENT_USER, u"Software\\Pelkovox", u"InstallKey", REG_BINARY, {1, 2, 3});
  const auto stored = driver.RegistryValue(HKEY_CURRENT_USER, u"Software\\Pelkovox", u"InstallKey");
  testing::internal::CaptureStdout();
  const int code = SetupCommands::TryRun({QStringLiteral("--install-proof")}).value_or(-1);
  const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
  EXPECT_EQ(code, 1);
  const qsizetype said = console.indexOf(QStringLiteral("ключ установки не прочитан: "));
  ASSERT_GE(said, 0) << console.toStdString();
  EXPECT_NE(console.mid(said).section(u'\n', 0, 0), QStringLiteral("ключ установки не прочитан: ")) << "the reason is given";
  EXPECT_FALSE(console.contains(QStringLiteral("открытый ключ"))) << console.toStdString();
  EXPECT_EQ(driver.RegistryValue(HKEY_CURRENT_USER, u"Software\\Pelkovox", u"InstallKey"), stored);
}

// A payload file that cannot be read ends the check with its reason: never reported as delivered
// whole, nor as merely missing.
TEST_F(SetupCommandFailures, APayloadFileThatCannotBeReadFailsTheCheckWithItsReason) {
  const QString root = folder.filePath(QStringLiteral("payload"));
  WriteBytes(root + QStringLiteral("/pelkovox.exe"), "hello\n");
  WriteBytes(root + QStringLiteral("/payload.sha256"),
             "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03 *pelkovox.exe\n");
  int code = -1;
  testing::internal::CaptureStderr();
  {
    const UnreadableFile locked(root + QStringLiteral("/pelkovox.exe"));
    code = Run({QStringLiteral("--verify-payload"), QStringLiteral("--root"), root});
  }
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(said.contains(QStringLiteral("pelkovox: --verify-payload не доведена до конца: «") + root +
                            QStringLiteral("/pelkovox.exe» не читается: ")))
      << said.toStdString();
  EXPECT_FALSE(Report().contains(QStringLiteral("ИТОГ: показано"))) << Report().toStdString();
  EXPECT_FALSE(Report().contains(QStringLiteral("  нет:"))) << Report().toStdString();
}

// The first version that cannot be deleted ends the sweep: it is named with the reason, and the
// later obsolete versions stay.
TEST_F(SetupCommandFailures, AVersionThatCannotBeDeletedEndsTheSweep) {
  const QString models = folder.filePath(QStringLiteral("models"));
  for (const char* id : {"en-ru/opus@1", "en-ru/opus@2", "en-ru/opus@3"}) {
    const QString place = models + u'/' + QString::fromUtf8(id);
    WriteBytes(place + QStringLiteral("/manifest.json"),
               QByteArray(R"({"id":")") + QByteArray(id) + R"(","bytes":1,"routes":[{"from":"en","to":"ru"}]})");
    WriteBytes(place + QStringLiteral("/model.bin"), "x");
  }
  WriteBytes(models + QStringLiteral("/en-ru/opus@1/cache/part"), "x");
  int code = -1;
  testing::internal::CaptureStdout();
  {
    const UnreadableFile locked(models + QStringLiteral("/en-ru/opus@1/cache"));
    code = SetupCommands::TryRun({QStringLiteral("--sweep-models"), QStringLiteral("--root"), models}).value_or(-1);
  }
  const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(console.contains(QStringLiteral("из них лишних       2\n  удаляю: en-ru/opus@1\n  не удалось: "))) << console.toStdString();
  EXPECT_FALSE(console.contains(QStringLiteral("удаляю: en-ru/opus@2"))) << console.toStdString();
  EXPECT_TRUE(QFileInfo::exists(models + QStringLiteral("/en-ru/opus@2/model.bin")));
  EXPECT_TRUE(QFileInfo::exists(models + QStringLiteral("/en-ru/opus@3/model.bin")));
}

// "--out" as the last argument or joined to nothing has no value: the command says so and writes
// to the console, as without it, rather than failing or writing a file named by nothing.
TEST_F(SetupCommandFailures, AnOutWithoutItsValueIsSaidAndTheConsoleIsUsed) {
  for (const QString& out : {QStringLiteral("--out"), QStringLiteral("--out=")}) {
    SCOPED_TRACE(out.toStdString());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = SetupCommands::TryRun({QStringLiteral("--uninstall-plan"), out}).value_or(-1);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(said.contains(QStringLiteral("pelkovox: \"--out\" has no value: its default is taken"))) << said.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("\naskPaths="))) << console.toStdString();
  }
}

// A models choice the command does not know is refused in the command line's language, naming the
// choices the help lists.
TEST_F(SetupCommandFailures, AnUnknownModelsChoiceIsRefusedWithTheChoicesTheHelpLists) {
  testing::internal::CaptureStderr();
  const int code = SetupCommands::TryRun({QStringLiteral("--uninstall"), QStringLiteral("--models"), QStringLiteral("maybe")})
                       .value_or(-1);
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(code, 2);
  EXPECT_EQ(said, QStringLiteral("pelkovox: --models maybe: the choice is keep or remove; nothing was run\n"));
  EXPECT_TRUE(Program::Usage().contains(QStringLiteral("--uninstall [--models keep|remove]")));
  EXPECT_TRUE(Program::Usage().contains(QStringLiteral("(--install-proof and --sweep-models print at the\n")))
      << Program::Usage().toStdString();
}

// The model setup downloads the published archive from the content host: refused or broken off,
// the command says so, fails and leaves no model taken for one.
TEST_F(SetupCommandFailures, AModelDownloadThatFailsIsReportedAndLeavesNoModel) {
  LocalHttpsServer server;
  const ProgramNetworkTo network(server);
  struct Case {
    const char* name;
    LocalHttpsServer::Answer answer;
    const char* told;
  };
  for (const Case& c : {Case{"not there", {.Status = 404}, "downloads.failure.notFound"},
                        Case{"broken off", {.Body = QByteArray(4096, 'x'), .CutAfter = 1000}, "downloads.failure.network"}}) {
    SCOPED_TRACE(c.name);
    server.Serve({c.answer});
    const QTemporaryDir models;
    EXPECT_EQ(Run({QStringLiteral("--prepare-model"), QStringLiteral("--dir"), models.path()}), 1);
    const QString report = Report();
    EXPECT_TRUE(report.contains(QStringLiteral("failed  ← ") + QString::fromLatin1(c.told))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("НЕТ"))) << report.toStdString();
    EXPECT_FALSE(server.Requests().isEmpty()) << "the download reached the local server";
  }
}

}  // namespace setup_failures
