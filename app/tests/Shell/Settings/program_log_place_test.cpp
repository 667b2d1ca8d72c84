// The log's place as the program's start finds it, with the report consent given: what cannot hold
// the log (a folder, a link, a file that does not open) is said beside the consent in the
// settings, and nothing is said once the log is written again.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/AppLog.h"
#include "Settings/SettingsWindow.h"
#include "Shell/program_on_desk.h"
#include "test_files.h"
#include "tests/Settings/settings_blocks.h"

namespace program_log_place_test {

using namespace Qt::StringLiterals;

class ProgramLogPlaceTest : public ProgramOnDesk {
 protected:
  // The texts of the general section's blocks, as the settings window draws them.
  QStringList GeneralTexts() {
    shell->OpenSettingsSection(u"general"_s);
    auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    EXPECT_NE(settings, nullptr);
    QStringList texts;
    if (settings == nullptr) return texts;
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) texts.append(block.toMap().value(u"text"_s).toString());
    return texts;
  }
  QString Told() const {
    return AppShell::InterfaceStrings().get_Item(u"settings.general.logUnusable"_s).arg(AppLog::Path());
  }

  QTemporaryDir elsewhere;
};

TEST_F(ProgramLogPlaceTest, ALogThatCannotBeWrittenIsSaidBesideTheConsent) {
  const QString log = AppLog::Path();
  const QString target = elsewhere.filePath(u"other.log"_s);
  WriteBytes(target, "");
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a folder", [&] { QDir().mkpath(log); }},
      {"a link", [&] { QFile::link(target, log); }},
      {"a file that does not open", [&] { WriteBytes(log, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    {
      // Only the file's own case takes its permissions away.
      std::optional<UnreadableFile> closed;
      if (QFileInfo(log).isFile() && !QFileInfo(log).isSymLink()) closed.emplace(log);
      Start();
      EXPECT_TRUE(GeneralTexts().contains(Told()));
      Stop();
    }
    if (QFileInfo(log).isDir() && !QFileInfo(log).isSymLink()) QDir(log).removeRecursively();
    else QFile::remove(log);
  }
  EXPECT_EQ(ReadBytes(target), QByteArray()) << "nothing was written through the link";

  Start();
  EXPECT_FALSE(GeneralTexts().contains(Told())) << "the log is written again";
  EXPECT_TRUE(ReadBytes(log).contains(" запущен ")) << ReadBytes(log).toStdString();
}

}  // namespace program_log_place_test
