// The languages card of the translation section as the program opens it, on a machine whose
// catalogue cannot be read: a download asked on the card reads the catalogue and says it failed.
#include "Foundation/Stores/TranslationStyleStore.h"
#include "no_way_out.h"
#include "settings_program_fixture.h"

namespace settings_program_translation_download {

using namespace Qt::StringLiterals;

class SettingsProgramTranslationDownloadTest : public settings_program_fixture::SettingsProgramFixture {
 protected:
  void SetUp() override {
    SettingsProgramFixture::SetUp();
    styleBefore = TranslationStyleStore().Load();
    TranslationStyleStore().Save(uR"({"preset":"none","target":"de","targets":["en","de"]})"_s);
  }
  void TearDown() override {
    SettingsProgramFixture::TearDown();
    TranslationStyleStore().Save(styleBefore);
  }
  // The item of that name the settings window draws.
  static QQuickItem* Item(QQuickItem* within, const QString& name) {
    if (within->objectName() == name) return within;
    for (QQuickItem* child : within->childItems()) {
      if (QQuickItem* found = Item(child, name)) return found;
    }
    return nullptr;
  }

  QString styleBefore;
};

TEST_F(SettingsProgramTranslationDownloadTest, ADownloadOnTheCardReadsTheCatalogueAndTellsItsFailure) {
  const NoWayOut offline;
  ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
  int troubles = 0;
  QObject::connect(settings, &ShellSettingsWindow::Trouble, [&troubles] { ++troubles; });
  ASSERT_TRUE(EventsUntil([&] { return troubles == 1; })) << "the card's own read on opening fails";
  QQuickItem* row = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (row = Item(settings->Window().contentItem(), u"Language_de"_s)) != nullptr; }));
  QQuickItem* download = Item(row, u"Action"_s);
  ASSERT_NE(download, nullptr);
  ASSERT_TRUE(download->isVisible()) << "the language needs its models";

  QMetaObject::invokeMethod(download, "clicked");
  EXPECT_TRUE(EventsUntil([&] { return troubles == 2; })) << "the download's read fails and is told: " << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"настройки: HttpRequestFailure"_s)) << Log().toStdString();
}

}  // namespace settings_program_translation_download
