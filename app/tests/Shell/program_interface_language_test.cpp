// The interface language of the program as it starts: the user's own choice, else the first of the
// system's preferred interface languages that the program speaks.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Windows/field_fixture.h"
#include "tests/Settings/settings_blocks.h"

namespace {

using namespace Qt::StringLiterals;

class ProgramInterfaceLanguageTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Field(u"");
  }
  void TearDown() override {
    QFile::remove(AppFolders::InRoot(u"interface-language.txt"_s));
    FieldTest::TearDown();
  }

  struct Started {
    QString language;
    QStringList menu;
    QStringList offered;  // the settings' interface language list
  };
  // Starts the program's shell and answers its interface language, the titles of its tray menu
  // and, when asked, the items of the settings' interface language list.
  static Started Start(bool openSettings = false) {
    std::unique_ptr<AppShell> shell;
    ShellFeatures features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    Started started{features.Texts->Current().get_Language(), {}, {}};
    for (const TrayItem& item : shell->RefreshMenu()) started.menu.append(item.Title);
    if (openSettings) {
      shell->OpenSettingsSection(u"general"_s);
      if (auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow())) {
        for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
          if (block.toMap().value(u"kind"_s) == u"choice"_s) started.offered = block.toMap().value(u"items"_s).toStringList();
        }
      }
    }
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return started;
  }
};

TEST_F(ProgramInterfaceLanguageTest, TheChoiceFirstThenTheSystemsPreferredLanguages) {
  InterfaceLanguageStore().Save(u"uk"_s);
  const Started chosenUkrainian = Start();
  ASSERT_EQ(chosenUkrainian.language, u"uk"_s);

  struct Case {
    const char* name;
    std::vector<std::u16string> system;
    QString chosen;
    QString language;
  };
  for (const Case& c : {Case{"the system's first language", {u"uk-UA", u"en-US"}, {}, u"uk"_s},
                        Case{"the choice before the system's", {u"uk-UA"}, u"ru"_s, u"ru"_s}}) {
    driver.SetUiLanguages(c.system);
    InterfaceLanguageStore().Save(c.chosen);
    const Started started = Start();
    EXPECT_EQ(started.language, c.language) << c.name;
    if (c.language == u"uk"_s) {
      EXPECT_EQ(started.menu, chosenUkrainian.menu) << c.name;
    }
  }
}

// A system or stored language whose texts do not ship starts the program in English under that
// language; the settings offer only the languages whose texts ship.
TEST_F(ProgramInterfaceLanguageTest, ALanguageWithoutTextsStartsInEnglishAndIsNotOffered) {
  InterfaceLanguageStore().Save(u"en"_s);
  const Started english = Start(true);
  ASSERT_EQ(english.language, u"en"_s);
  ASSERT_FALSE(english.offered.isEmpty());
  EXPECT_EQ(english.offered.first(), u"As in the system"_s);
  EXPECT_EQ(QSet<QString>(english.offered.cbegin() + 1, english.offered.cend()),
            (QSet<QString>{u"English"_s, u"Русский"_s, u"Українська"_s}));

  struct Case {
    const char* name;
    std::vector<std::u16string> system;
    QString chosen;
    QString language;
  };
  for (const Case& c : {Case{"a German system", {u"de-DE"}, {}, u"de"_s}, Case{"a French system", {u"fr-FR"}, {}, u"fr"_s},
                        Case{"German stored", {u"uk-UA"}, u"de"_s, u"de"_s}}) {
    driver.SetUiLanguages(c.system);
    InterfaceLanguageStore().Save(c.chosen);
    const Started started = Start(true);
    EXPECT_EQ(started.language, c.language) << c.name;
    EXPECT_EQ(started.menu, english.menu) << c.name;
    EXPECT_EQ(started.offered, english.offered) << c.name;
  }
}

}  // namespace
