// The word look-up window: when it asks, how it swaps, its hint line and the presets row without a
// store, and its drawing offscreen in each interface language ("translation-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtCore/QDeadlineTimer>

#include "Hud/fake_languages_model.h"
#include "Hud/signal_record.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Ask = std::tuple<QString, QString, QString>;

class WordLookupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto model = std::make_shared<FakeLanguagesModel>();
    model->snapshot.Languages = {u"en"_s, u"ru"_s, u"uk"_s};
    window.Pickers().Model(model);
    window.Pickers().ShowDirection(u"en"_s, u"ru"_s);
  }
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  void Type(const QString& text) { window.Element(u"Input"_s)->setProperty("text", text); }
  QString Text(const char* name) { return window.Element(QString::fromLatin1(name))->property("text").toString(); }
  // Runs the UI thread's queue until the ask timer has fired.
  void AwaitAsk() {
    QDeadlineTimer deadline(30000);
    while (asked->empty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  WordLookupWindow window{strings};
  std::shared_ptr<std::vector<Ask>> asked = Record<Ask>(&window, &WordLookupWindow::Asked);
};

TEST_F(WordLookupWindowTest, TypingAsksOnceAfterThePause) {
  for (const QString& typed : {u"c"_s, u"ca"_s, u"cat"_s}) Type(typed);
  EXPECT_TRUE(asked->empty());
  AwaitAsk();
  EXPECT_EQ(*asked, (std::vector<Ask>{{u"cat"_s, u"en"_s, u"ru"_s}}));
}

TEST_F(WordLookupWindowTest, TheSameLanguageOnBothSidesAsksNothing) {
  Type(u"cat"_s);
  window.Element(u"ToPicker"_s)->setProperty("currentIndex", 0);
  Click(window.Element(u"Refresh"_s));
  EXPECT_TRUE(asked->empty());
}

TEST_F(WordLookupWindowTest, SwappingReversesTheDirectionAndCarriesTheTranslation) {
  Type(u"cat"_s);
  Click(window.Element(u"Swap"_s));
  EXPECT_EQ(asked->back(), (Ask{u"cat"_s, u"ru"_s, u"en"_s})) << "an empty output keeps the input";
  window.ShowTranslation(u"кот"_s);
  Click(window.Element(u"Swap"_s));
  EXPECT_EQ(asked->back(), (Ask{u"кот"_s, u"en"_s, u"ru"_s}));
}

TEST_F(WordLookupWindowTest, TheHintShowsTheStatusOrTheTitleWhileTheInputIsBlank) {
  QQuickItem* hint = window.Element(u"Hint"_s);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(Text("Hint"), strings.get_Item(u"wordLookup.windowTitle"_s));
  Type(u"cat"_s);
  EXPECT_FALSE(hint->isVisible());
  window.Status = u"Still downloading"_s;
  window.UpdateStatus();
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(Text("Hint"), u"Still downloading"_s);
  window.ShowTranslation(u"кот"_s);
  EXPECT_TRUE(window.Status.isEmpty());
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(WordLookupWindowTest, WithoutAPresetStoreThePresetsRowOffersNothing) {
  for (const char* name : {"Presets", "Load", "Save", "Delete"}) {
    EXPECT_FALSE(window.Element(QString::fromLatin1(name))->isEnabled()) << name;
  }
  EXPECT_EQ(window.Element(u"Presets"_s)->property("model").toStringList(),
            QStringList{strings.get_Item(u"wordLookup.presetsPlaceholder"_s)});
}

TEST(WordLookupWindowDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    WordLookupWindow window(table);
    for (const char* name : {"Headline", "Refresh", "Presets", "Load", "Save", "Delete", "FromPicker", "Swap", "ToPicker",
                             "Input", "Output", "Hint"}) {
      EXPECT_NE(window.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    const auto shot = [&window, &language](const QString& state) {
      window.Window().setColor(QColor(0x6A, 0x7F, 0x99));
      window.Window().show();
      QCoreApplication::processEvents();
      const QImage image = window.Window().grabWindow();
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.height(), window.Window().height());
      const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
      QDir().mkpath(folder);
      EXPECT_TRUE(image.save(folder + u"/word-lookup-"_s + state + u"-"_s + language + u".png"_s));
    };
    shot(u"empty"_s);
    window.Element(u"Input"_s)->setProperty("text", u"good morning\nsee you"_s);
    window.ShowTranslation(u"доброе утро\nдо встречи"_s);
    shot(u"translated"_s);
    window.Status = table.get_Item(u"translation.languages.downloading"_s);
    window.UpdateStatus();
    shot(u"status"_s);
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
