// Hover translation as the program wires it, on the desk, over the tiny translation model installed
// where the program downloads its models: the translation of a selected sentence in Notepad, the
// pinned window, a word of it looked up, its rewritten original typed over the sentence, and the
// word look-up window.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Shell/AppShell.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Translation/DictationTranslator.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Translation/Windows/PinnedWordPanel.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

class ProgramHoverTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    models = AppFolders::get_TranslationModels() + u"/test"_s;
    const QString folder = ModelFixtures::TranslationModel(models + u"/uk-en"_s);
    WriteBytes(folder + u"/manifest.json"_s, R"({"id":"test/uk-en","routes":[{"from":"uk","to":"en"}]})");
    CoreBridge::Json settings = CoreBridge::Json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    settings["isEnabled"] = true;
    settings["direction"] = {{"from", "uk"}, {"to", "en"}};
    HoverSettingsStore().Save(QString::fromStdString(settings.dump()));

    const desk::App notepad = driver.Notepad();
    driver.SetWindowRect(notepad.window, {0, 0, 1000, 600});
    desk::FieldSpec spec;
    spec.text = kSentence;
    spec.rect = {100, 100, 900, 120};
    field = driver.AddField(notepad.window, spec);
    driver.Select(field, 0, static_cast<int>(kSentence.size()));

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
  }
  void TearDown() override {
    features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    QFile::remove(AppFolders::InRoot(u"hover-settings.json"_s));
    QDir(models).removeRecursively();
    DeskTest::TearDown();
  }

  static constexpr std::u16string_view kSentence = u"Доброго ранку.";
  QString models;
  desk::u32 field = 0;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(ProgramHoverTest, ATranslationIsPinnedAWordLookedUpAndTheRewrittenOriginalReplacesTheSentence) {
  const QString sentence = QString::fromStdU16String(std::u16string(kSentence));
  DictationTranslator::Outcome outcome;
  const QString expected = DictationTranslator().Translate(sentence, u"en"_s, {u"uk"_s}, outcome);
  ASSERT_EQ(outcome.Reason, QString()) << outcome.Message.toStdString();

  driver.SetCursor({130, 110});
  features.Services->TranslateUnderCursor();  // what the hover key asks for
  const auto shown = [&] {
    HoverPanelWindow* panel = features.Looks.HoverPanel();
    return panel != nullptr && panel->IsVisible() ? panel->Element(u"Translation"_s)->property("text").toString() : QString();
  };
  ASSERT_TRUE(EventsUntil([&] { return shown() == expected; })) << shown().toStdString();

  features.Looks.HoverPanel()->PinForTools();
  PinnedTranslationWindow* pinned = features.Looks.Pinned();
  ASSERT_NE(pinned, nullptr);
  EXPECT_EQ(pinned->OriginalText(), sentence);
  EXPECT_EQ(pinned->TranslationText(), expected);

  Q_EMIT pinned->WordAsked(u"ранку"_s);  // a word of the original clicked
  EXPECT_TRUE(EventsUntil([&] { return pinned->WordPanel() != nullptr && !pinned->WordPanel()->Text().isEmpty(); }));

  // The user rewrites the original and has it replace the sentence it came from.
  pinned->Element(u"Original"_s)->setProperty("text", u"Доброго вечора."_s);
  Q_EMIT pinned->ReplaceAsked();
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"Доброго вечора."; }))
      << QString::fromStdU16String(driver.FieldText(field)).toStdString();
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.Pinned() == nullptr; })) << "a replacement closes the window";

  // The subtitles window's look-up button opens the word look-up.
  std::static_pointer_cast<SubtitleControl>(features.Subtitles)->OpenWordLookup();
  ASSERT_NE(features.Looks.WordLookup(), nullptr);
  EXPECT_TRUE(features.Looks.WordLookup()->Window().isVisible());
}

// A replacement that cannot happen tells the user what the clipboard holds: the new text to paste,
// or, while another program holds the clipboard, that it could not be put there, the clipboard
// keeping what it had.
TEST_F(ProgramHoverTest, AReplacementThatDidNotHappenSaysWhetherTheClipboardTookTheText) {
  driver.SetCursor({130, 110});
  features.Services->TranslateUnderCursor();
  ASSERT_TRUE(EventsUntil([&] {
    HoverPanelWindow* panel = features.Looks.HoverPanel();
    return panel != nullptr && panel->IsVisible() && !panel->Element(u"Translation"_s)->property("text").toString().isEmpty();
  }));
  features.Looks.HoverPanel()->PinForTools();
  PinnedTranslationWindow* pinned = features.Looks.Pinned();
  ASSERT_NE(pinned, nullptr);
  pinned->Element(u"Original"_s)->setProperty("text", u"Доброго вечора."_s);
  const Strings strings = AppShell::InterfaceStrings();
  const auto status = [&] { return pinned->Element(u"Status"_s)->property("text").toString(); };
  const std::u16string sentence(kSentence);

  driver.SetClipboardText(u"before");
  driver.HoldClipboard(60000);  // another program holds it past every retry
  Q_EMIT pinned->ReplaceAsked();
  ASSERT_TRUE(EventsUntil([&] { return !status().isEmpty(); }));
  driver.HoldClipboard(0);
  EXPECT_EQ(status(), strings.get_Item(u"hover.pinned.copyFailed"_s));
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"before"));
  EXPECT_EQ(driver.FieldText(field), sentence);
  ASSERT_EQ(features.Looks.Pinned(), pinned) << "the window stays for another try";

  // The user changed the selection meanwhile: the text is left on the clipboard for pasting.
  pinned->Element(u"Status"_s)->setProperty("text", QString());
  driver.Select(field, 0, 3);
  Q_EMIT pinned->ReplaceAsked();
  ASSERT_TRUE(EventsUntil([&] { return !status().isEmpty(); }));
  EXPECT_EQ(status(), strings.get_Item(u"hover.pinned.copiedPasteYourself"_s));
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"Доброго вечора."));
  EXPECT_EQ(driver.FieldText(field), sentence);
}

}  // namespace
