// The interface language of the program as it starts: the user's own choice, else the first of the
// system's preferred interface languages that the program speaks.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Shell/AppShell.h"
#include "Windows/field_fixture.h"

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
  };
  // Starts the program's shell and answers its interface language and the titles of its tray menu.
  static Started Start() {
    std::unique_ptr<AppShell> shell;
    ShellFeatures features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    Started started{features.Texts->Current().get_Language(), {}};
    for (const TrayItem& item : shell->RefreshMenu()) started.menu.append(item.Title);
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

}  // namespace
