// The program's insertions on the desk, started as the program starts: a held dictation of the
// plain dictation's key (Ctrl+Alt+D) into a fake Notepad, recognised with the toy model, and what
// the user does around it.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Dictation/engine/program_dictation_rig.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/WasapiSourceListing.h"
#include "await_task.h"

namespace program_insertion_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramInsertionTest : public ProgramDictationRig {
 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    OnboardingStore().Save(OnboardingStore::kFinished);
    WasapiSourceListing::SetLog(nullptr);
    Wire();
    shell->Start();
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель прогрета заранее"_s); })) << Log().toStdString();
    const auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    const std::size_t phrase = 2 * 16000;
    ASSERT_GE(speech.size(), 2 * phrase);
    first.assign(speech.begin(), speech.begin() + phrase);
    second.assign(speech.begin() + phrase, speech.begin() + 2 * phrase);
  }
  void TearDown() override {
    OnboardingStore().Reset();
    ProgramDictationRig::TearDown();
  }

  QString HudStatus() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(u"Status"_s)->property("text").toString() : QString();
  }
  static QString Told(const char* key) { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }

  // Holds the key while the microphone hears the phrase, and lets it go once all of it was heard,
  // after `beforeRelease`.
  void Hold(const std::vector<float>& phrase, const std::function<void()>& beforeRelease = {}) {
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
    // Spoken once the run records, so that the warm microphone's stream takes none of it first.
    const std::int64_t before = Session().ReceivedSamples();
    driver.Speak(microphone, phrase);
    ASSERT_TRUE(EventsUntil([&] {
      return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk &&
             Session().ReceivedSamples() >= before + static_cast<std::int64_t>(phrase.size());
    })) << Log().toStdString();
    if (beforeRelease) beforeRelease();
    for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  }

  std::vector<float> first, second;
};

// Paste last from the tray shortly after a held dictation's key is let go, while that dictation
// is still being recognised or inserted: both texts reach the field, each once, and the user's
// clipboard ends as the user left it.
TEST_F(ProgramInsertionTest, PasteLastRightAfterADictationTypesBothTextsAndGivesTheClipboardBack) {
  ASSERT_NO_FATAL_FAILURE(Hold(first));
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
      << Log().toStdString();
  const QString earlier = dictation->LastInserted().simplified();
  ASSERT_FALSE(earlier.isEmpty());

  for (const int delay : {50, 300, 500, 700}) {
    SCOPED_TRACE(delay);
    field = Field(u"");
    driver.SetClipboardText(u"user's");
    ASSERT_NO_FATAL_FAILURE(Hold(second));
    EventsFor(delay);
    const QString pasted = dictation->LastInserted().simplified();  // what paste last types now
    shell->OnMenuAction(u"pasteLast"_s);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 2; }))
        << Log().toStdString();
    const QString spoken = dictation->LastInserted().simplified();
    ASSERT_NE(spoken, earlier) << "two phrases to tell apart";
    // Paste last goes first when it was pressed before the dictation's text was ready.
    const auto joined = [](QString text) { return text.remove(u' '); };
    const QString typed = joined(FieldText());
    EXPECT_TRUE(typed == joined(pasted + spoken) || typed == joined(spoken + pasted))
        << "field: " << typed.toStdString() << "\npasted: " << pasted.toStdString() << "\nspoken: " << spoken.toStdString();
    EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"user's"));
  }
}

// "Translate under the cursor" while a held dictation records, over a program whose text cannot be
// read at the pointer: its selection is copied with Ctrl+C, and the dictation goes on until the
// user lets the dictation's key go; the user's clipboard comes back.
TEST_F(ProgramInsertionTest, TranslatingUnderTheCursorDuringAHeldDictationLeavesItHeld) {
  driver.WithoutUia(app.window);
  driver.SetFieldText(field, u"hello world");
  driver.Select(field, 0, 5);
  driver.SetClipboardText(u"user's");
  driver.Speak(microphone, second);
  for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }))
      << Log().toStdString();
  const std::size_t writes = driver.ClipboardHistory().size();
  shell->OnAction(u"translateUnderCursor"_s);
  ASSERT_TRUE(EventsUntil([&] {
    const auto history = driver.ClipboardHistory();
    return history.size() >= writes + 2 && driver.ClipboardText() == std::optional<std::u16string>(u"user's");
  })) << "copied, then given back\n" << Log().toStdString();
  EventsFor(1000);
  EXPECT_EQ(Session().CurrentState(), State::Recording) << Log().toStdString();
  for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
}

// What the user is told names what went wrong: the microphone missing or blocked, another program
// holding the clipboard, keys still held after the release, paste last with nothing dictated.
TEST_F(ProgramInsertionTest, WhatTheUserIsToldNamesTheCause) {
  struct Case {
    const char* name;
    std::function<void()> before;      // the desk before the press
    bool holdsShift;                   // the user keeps Shift down past the release
    const char* told;
  };
  const std::vector<Case> cases = {
      {"another program holds the clipboard", [&] { driver.HoldClipboard(600000); }, false, "hud.insertClipboardBusy"},
      {"a modifier still held", [] {}, true, "hud.insertKeysHeld"},
      {"microphone access denied", [&] { driver.SetMicrophoneConsent(false); }, false, "permissions.status.denied"},
      {"no microphone", [&] { driver.RemoveEndpoint(microphone); }, false, "menu.noMicrophone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field = Field(u"");
    driver.SetClipboardText(u"user's");
    const bool records = std::string(c.told).rfind("hud.insert", 0) == 0;
    if (records) {
      ASSERT_NO_FATAL_FAILURE(Hold(first, [&] {
        c.before();
        if (c.holdsShift) driver.Press(VK_LSHIFT);
      }));
    } else {
      c.before();
      driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});
    }
    EXPECT_TRUE(EventsUntil([&] { return HudStatus() == Told(c.told); }))
        << HudStatus().toStdString() << "\n" << Log().toStdString();
    EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    if (c.holdsShift) driver.Release(VK_LSHIFT);
    driver.HoldClipboard(0);
    driver.SetMicrophoneConsent(true);
    EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"user's"));
    if (records) {
      EXPECT_TRUE(FieldText().trimmed().isEmpty());
      EXPECT_FALSE(dictation->LastInserted().trimmed().isEmpty()) << "kept for paste last";
    }
  }
}

// Paste last before anything was dictated says so.
TEST_F(ProgramInsertionTest, PasteLastBeforeAnyDictationSaysThereIsNothing) {
  shell->OnMenuAction(u"pasteLast"_s);
  EXPECT_TRUE(EventsUntil([&] { return HudStatus() == Told("hud.nothingToPaste"); })) << HudStatus().toStdString();
  EXPECT_TRUE(FieldText().isEmpty());
}

// A target that stops answering when the text comes never reads it: the user is told the text was
// not inserted and it is kept for paste last, and the user's clipboard comes back.
TEST_F(ProgramInsertionTest, ATargetThatStopsAnsweringIsToldAsNotInserted) {
  driver.SetClipboardText(u"user's");
  ASSERT_NO_FATAL_FAILURE(Hold(first, [&] { driver.Hang(app.window); }));
  EXPECT_TRUE(EventsUntil([&] { return HudStatus() == Told("hud.insertClipboardOnly"); }))
      << HudStatus().toStdString() << "\n" << Log().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  EXPECT_FALSE(dictation->LastInserted().trimmed().isEmpty()) << "kept for paste last";
  EXPECT_TRUE(EventsUntil([&] { return driver.ClipboardText() == std::optional<std::u16string>(u"user's"); }));
}

// A field that never reads the paste while the user types into it: its growth is the user's, and
// the text is told as not inserted and kept for paste last.
TEST_F(ProgramInsertionTest, APasteTheFieldNeverReadIsNotReportedAsInsertedWhileTheUserTypes) {
  desk::FieldSpec rejecting;
  rejecting.paste = desk::PasteRule::Rejected;
  field = Field(u"", rejecting);
  ASSERT_NO_FATAL_FAILURE(Hold(first));
  // The user types into the field while the text is on its way.
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"вставка: Ctrl+V"_s); })) << Log().toStdString();
  driver.Tap('Q');
  EXPECT_TRUE(EventsUntil([&] { return HudStatus() == Told("hud.insertClipboardOnly"); }))
      << HudStatus().toStdString() << "\n" << Log().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  EXPECT_EQ(FieldText(), u"q"_s);
  EXPECT_FALSE(Log().contains(u"итог Inserted"_s)) << Log().toStdString();
  EXPECT_FALSE(dictation->LastInserted().trimmed().isEmpty()) << "kept for paste last";
}

// A tap's secretary run whose window closes while another program holds the clipboard: the rest of
// its text reached neither the field nor the clipboard, and the user is told it is kept for paste
// last, which has it.
TEST_F(ProgramInsertionTest, ASecretaryRunWhoseWindowClosesWithTheClipboardBusyTellsWhereItsTextIs) {
  driver.SetClipboardText(u"user's");
  driver.HoldClipboard(600000);
  driver.Speak(microphone, first);
  driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});  // a tap
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::Secretary; }))
      << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"секретарь: буфер обмена занят — текст ждёт"_s); }))
      << Log().toStdString();
  driver.CloseApp(app);
  driver.Speak(microphone, second);  // more words come, for a window no longer there
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return HudStatus() == Told("hud.insertClipboardOnly"); }))
      << HudStatus().toStdString() << "\n" << Log().toStdString();
  EXPECT_FALSE(dictation->LastInserted().trimmed().isEmpty()) << "kept for paste last";
  driver.HoldClipboard(0);
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"user's"));
}

}  // namespace program_insertion_test
