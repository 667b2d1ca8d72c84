// The dictation keys of a first start on a data folder that takes no new file: the combinations
// the start seeds cannot be stored, and the keys still answer for this run.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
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

}  // namespace
