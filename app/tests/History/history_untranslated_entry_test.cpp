// The program's history window in the translated line mode over a dictation nobody translated:
// the pane says there is no translation instead of staying blank, and Copy says why it copies
// nothing, leaving the clipboard as it was.
#include "History/history_fixture.h"

#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Shell/AppShell.h"

namespace {

using namespace Qt::StringLiterals;

class HistoryUntranslatedEntry : public HistoryTest {
 protected:
  // The base set-up runs before ForgetProgramHistory and the base tear-down after it, so the
  // wiping happens while the fixture stands, both before the test adds its entry and after it.
  void SetUp() override {
    HistoryTest::SetUp();
    ForgetProgramHistory();
  }
  void TearDown() override {
    ForgetProgramHistory();
    HistoryTest::TearDown();
  }
};

TEST_F(HistoryUntranslatedEntry, TheTranslatedModeSaysThereIsNoTranslationAndCopySaysWhy) {
  // The entry goes in through a default-made TranscriptStore, the one the program's window reads,
  // and not through the fixture's Transcripts().
  TranscriptStore().Add(u"100"_s, u"history.source.dictation"_s, u"only the original words"_s, std::nullopt, std::nullopt,
                        std::nullopt);
  std::unique_ptr<AppShell> shell;
  // Features takes the shell pointer by reference while it is still empty, and the shell is then
  // made from those features; hence the pointer is declared first and filled last.
  ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  features.Windows->OpenHistory({}, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  const auto property = [history](const char* name) { return history->Root()->property(name); };
  std::vector<bool> copied;
  QObject::connect(history, &HistoryWindow::Copied, [&copied](bool taken) { copied.push_back(taken); });
  driver.SetClipboardText(u"the user's own clipboard");

  Click(history->Element(u"ModeTranslated"_s));
  EXPECT_FALSE(property("linesVisible").toBool());
  EXPECT_TRUE(property("placeholderVisible").toBool());
  EXPECT_EQ(property("placeholderText").toString(), Tr("history.noTranslation"));
  // The reason stands on the button for a while only and then gives way to the usual label, so it
  // is checked straight after the click, before anything waits.
  Click(history->Element(u"CopyButton"_s));
  EXPECT_EQ(property("copyText").toString(), Tr("history.copyNoTranslation"));
  EXPECT_TRUE(copied.empty()) << "nothing was put on the clipboard";
  EXPECT_EQ(driver.ClipboardText().value_or(u""), u"the user's own clipboard");
  EXPECT_TRUE(WaitUntil([&] { return property("copyText").toString() == Tr("history.copy"); }));

  Click(history->Element(u"ModeOriginal"_s));
  EXPECT_TRUE(property("linesVisible").toBool());
  EXPECT_FALSE(property("placeholderVisible").toBool());
  Click(history->Element(u"CopyButton"_s));
  EXPECT_EQ(copied, std::vector<bool>{true});
  EXPECT_EQ(driver.ClipboardText().value_or(u""), u"only the original words");

  // The window closes first, its deferred delete is then sent by hand, and work left on the thread
  // pool ends before the shell and the features go.
  features.Windows->CloseForExit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QThreadPool::globalInstance()->waitForDone();
  shell.reset();
  features = {};
}

}  // namespace
