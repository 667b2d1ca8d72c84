// Whether the smart keyboard wants the judge model, for the interface language the user chose.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/Win32/Desk/LayoutTables.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class SmartKeyboardJudgeNeedTest : public DeskTest {
 protected:
  void TearDown() override {
    InterfaceLanguageStore().Save(QString());
    SmartKeyboardAvailabilityStore::Shared().Refresh();
    DeskTest::TearDown();
  }
};

// Without a Russian or Ukrainian layout, the chosen interface language decides, not the system's.
TEST_F(SmartKeyboardJudgeNeedTest, WithoutACyrillicLayoutTheChosenInterfaceLanguageDecides) {
  driver.RemoveLayout(desk::kRuRu);
  driver.RemoveLayout(desk::kUkUa);
  SmartKeyboardAvailabilityStore::Shared().Refresh();
  ASSERT_FALSE(SmartKeyboardAvailabilityStore::Shared().Current().HasRussianOrUkrainianLayout());
  struct Case {
    QString chosen;
    bool needed;
  };
  for (const Case& c : {Case{u"de"_s, false}, Case{u"ru"_s, true}, Case{u"en"_s, true}}) {
    InterfaceLanguageStore().Save(c.chosen);
    EXPECT_EQ(SmartKeyboardServices::NeedsJudgeModel(), c.needed) << c.chosen.toStdString();
  }
}

}  // namespace
