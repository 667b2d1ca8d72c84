// The dictation keys of a first start on a data folder that takes no new file: the combinations
// the start seeds cannot be stored, and the keys still answer for this run. A press-actions file
// that holds no mode's combination is set aside as a damaged one, and the keys are seeded.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "test_files.h"
#include "tests/Shell/program_on_desk.h"

namespace {

class ProgramPressKeysUnstoredTest : public ProgramOnDesk {
 protected:
  const QString file = AppFolders::InRoot(QStringLiteral("press-actions.json"));

  void SetUp() override {
    ProgramOnDesk::SetUp();
    QFile::remove(file);
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".broken"));
  }
};

TEST_F(ProgramPressKeysUnstoredTest, TheSeededDictationKeysAreRegisteredWhenTheyCannotBeStored) {
  const ReadOnlyFolder readOnly(AppFolders::Root());
  Start();
  shell->Start();
  ASSERT_FALSE(QFile::exists(file));
  EXPECT_EQ(shell->RegisteredShortcut(QStringLiteral("plainDictation")), QStringLiteral("Ctrl+Alt+D"));
  EXPECT_EQ(shell->RegisteredShortcut(QStringLiteral("translatedDictation")), QStringLiteral("Ctrl+Alt+T"));
}

TEST_F(ProgramPressKeysUnstoredTest, AFileWithoutACombinationIsSetAsideAndTheDictationKeysAreSeeded) {
  for (const char* stored : {"{}", R"({"pushToTalk":[68,6]})"}) {
    SCOPED_TRACE(stored);
    QFile::remove(file + QStringLiteral(".broken"));
    WriteBytes(file, stored);
    const qsizetype told = AppLog::Snapshot().filter(QStringLiteral("press-actions.json")).size();
    Start();
    shell->Start();
    EXPECT_EQ(shell->RegisteredShortcut(QStringLiteral("plainDictation")), QStringLiteral("Ctrl+Alt+D"));
    EXPECT_EQ(shell->RegisteredShortcut(QStringLiteral("translatedDictation")), QStringLiteral("Ctrl+Alt+T"));
    EXPECT_EQ(ReadBytes(file + QStringLiteral(".broken")), QByteArray(stored)) << "set aside, not lost";
    EXPECT_GT(AppLog::Snapshot().filter(QStringLiteral("press-actions.json")).size(), told) << "told in the log";
    Stop();
  }
}

}  // namespace
