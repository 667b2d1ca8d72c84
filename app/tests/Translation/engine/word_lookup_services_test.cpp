// The shell's word look-up over the tiny translation model: block by block, the blocks the core
// keeps as they are, a direction still downloading.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Hud/fake_languages_model.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Shell/Hover/HoverServices.h"
#include "Translation/DictationTranslator.h"
#include "Translation/ServiceHealth.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "Windows/UiaTextReader.h"
#include "Windows/desk_fixture.h"
#include "qml_warnings.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

// Each test opens the look-up window through HoverServices, sets a direction with its pickers,
// puts text into the QML elements and reads the result back from them. The translator is real and
// works from the tiny model's files, while the chosen languages, the download states and the
// answers to an add come from the fake languages model.
class WordLookupServicesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ModelFixtures::TranslationModel(folders.Program + u"/models/tc-big/zle-en@1"_s);
    model->snapshot.Languages = {u"en"_s, u"uk"_s, u"ru"_s};
    // The same languages chosen in the store, which fits every direction kept to them.
    TranslationStyleStore().Save(uR"({"preset":"none","targets":["en","uk","ru"],"target":"en"})"_s);
  }
  void TearDown() override {
    // Checked at the end of each test, so a QML warning fails a test whose own expectations all
    // held.
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  QString Output() { return services.Lookup()->Element(u"Output"_s)->property("text").toString(); }
  // Asks for the text and runs the UI thread's queue until the output changes.
  void LookUp(const QString& text) {
    // The wait ends on a change, so a text whose translation equals what is already shown would
    // run to the deadline. The deadline itself fails nothing: the caller's check of Output()
    // decides.
    const QString before = Output();
    services.Lookup()->Element(u"Input"_s)->setProperty("text", text);
    services.Lookup()->Ask();
    QDeadlineTimer deadline(60000);
    while (Output() == before && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QmlWarnings warnings;
  QTemporaryDir folder;
  // These members build on each other from top to bottom: the paths need folder, the translator
  // needs the paths and health, and services takes the translator and the model. They are
  // destroyed in reverse, so services goes first.
  DictationTranslator::Folders folders{folder.filePath(u"program"_s), folder.filePath(u"models"_s)};
  ServiceHealth health{[] { return 1.0e9; }};
  std::shared_ptr<DictationTranslator> translator = std::make_shared<DictationTranslator>(folders, &health);
  std::shared_ptr<FakeLanguagesModel> model = std::make_shared<FakeLanguagesModel>();
  HoverServices services{std::make_shared<ShellServices>(), Strings::For(u"en"_s),
                         {translator, model, std::make_shared<UiaTextReader>()}};
};

TEST_F(WordLookupServicesTest, TranslatesBlockByBlock) {
  services.OpenWordLookup();
  ASSERT_NE(services.Lookup(), nullptr);
  services.Lookup()->Pickers().ShowDirection(u"uk"_s, u"en"_s);
  const QString text = u"Доброго ранку\n\nДо побачення"_s;
  QStringList expected;
  // The expected text comes from the same split by the core and the same translator, called
  // directly. What the tiny model makes of the words does not matter, only that the window sends
  // each translatable block on its own, trimmed, and keeps the others as they are.
  for (const CoreBridge::PhraseLine& block : CoreBridge::PhraseLinesBlocks(text)) {
    DictationTranslator::Outcome outcome;
    expected << (block.Translatable ? translator->Translate(block.Text.trimmed(), u"en"_s, {u"uk"_s}, outcome) : block.Text);
  }
  LookUp(text);
  EXPECT_EQ(Output(), CoreBridge::PhraseLinesJoin(expected));

  // The output still holds the translation from above, so clearing it is the change that LookUp
  // waits for.
  LookUp(u"   "_s);
  EXPECT_EQ(Output(), QString()) << "a blank text clears the translation";
}

TEST_F(WordLookupServicesTest, ADirectionStillDownloadingShowsItsStatusWithoutTranslating) {
  // Set before the window opens, so that the direction counts as downloading from the first moment
  // it is shown.
  model->snapshot.DirectionKinds.insert({u"uk"_s, u"en"_s}, u"downloading"_s);
  services.OpenWordLookup();
  services.Lookup()->Pickers().ShowDirection(u"uk"_s, u"en"_s);
  services.Lookup()->Element(u"Input"_s)->setProperty("text", u"Доброго ранку"_s);
  // LookUp is not used here: the output must stay empty, so it would wait out its full 60 seconds.
  services.Lookup()->Ask();
  QCoreApplication::processEvents();
  EXPECT_EQ(services.Lookup()->Element(u"Hint"_s)->property("text").toString(),
            u"Downloading…"_s);
  EXPECT_EQ(Output(), QString());
}

// A saved phrase that the store refuses is told in the window, not only logged.
TEST_F(WordLookupServicesTest, APhraseThatCouldNotBeSavedIsToldInTheWindow) {
  services.OpenWordLookup();
  // The signal is raised by hand, so no store has to fail; the window puts its own sentence in
  // front of the reason.
  Q_EMIT services.Lookup()->Trouble(u"the disk is full"_s);
  EXPECT_EQ(services.Lookup()->Element(u"Hint"_s)->property("text").toString(),
            u"The saved phrases could not be changed: the disk is full"_s);
}

// A language the pickers could not add is told to the user, not dropped.
TEST_F(WordLookupServicesTest, ALanguageThatCouldNotBeAddedIsToldToTheUser) {
  // German is the only candidate, so the first entry of the menu is sure to be it, and the model
  // is set to refuse the add.
  model->snapshot.Candidates.insert(u"de"_s, {});
  model->addAnswer = false;
  // Declared before the services whose callback writes into it, so it outlives them.
  QStringList told;
  // The fixture's services are given no callback for messages, so this test makes its own with one
  // as the last argument.
  HoverServices telling{std::make_shared<ShellServices>(), Strings::For(u"en"_s),
                        {translator, model, std::make_shared<UiaTextReader>(), nullptr, {}, [] {},
                         [&told](const QString& title, const QString& text) { told << title + u": "_s + text; }}};
  telling.OpenWordLookup();
  QQuickItem* from = telling.Lookup()->Element(u"FromPicker"_s);
  // The item that offers to add a language comes after the languages: with three of them at 0 to
  // 2, it is at index 3.
  from->setProperty("currentIndex", static_cast<int>(model->snapshot.Languages.size()));
  QMenu* menu = telling.Lookup()->Pickers().AddMenu();
  ASSERT_NE(menu, nullptr);
  menu->actions().front()->trigger();
  // The answer to the add is handled through the event queue, so nothing is told until the events
  // run.
  QCoreApplication::processEvents();
  EXPECT_EQ(model->calls, QStringList{u"add de"_s});
  EXPECT_EQ(told, QStringList{u"Add a language: The language can't be added right now."_s});
}

}  // namespace
