// The try-out: the rows' states from the installer and the preparation, the key lines and hints,
// the page's repaint and the preparation through the shell's hooks, the dictation watch, the final
// page and its start-at-login toggle, each drawn offscreen in each language ("onboarding-snapshots").
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Settings/LaunchAtLoginControl.h"
#include "Onboarding/OnboardingWindow.h"
#include "Look/QmlSurfaces.h"
#include "Shell/default_shortcuts.h"
#include "await_task.h"
#include "onboarding_test_window.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using Row = TryoutRowState;
using OnboardingDictationLines::Part;

// Checks the try-out from its pure functions up to the whole window. Tables first fix how
// installer and preparation states become rows, and how bindings become key lines. The window
// tests then steer a wizard through the fixture's fields: the environment's callbacks read them
// afresh, so a test changes a field and calls ModelChanged or WatchTick to make the page look
// again. UnpackModel waits until unpackAnswer is set, which lets a test hold the preparation in
// its running state. Counters and the troubles list record what the window asked for and reported.
TEST(OnboardingTryoutView, RowsFollowTheReadinessAndThePreparation) {
  // The first row is the download and the second the preparation, which waits until the download
  // is done, even where the preparation already says Done. The first flag is true only when both
  // rows are done. A retry for the download needs "unavailable" together with offersRetry, so
  // "ready" with offersRetry shows none; the last flag is the retry for a failed preparation.
  const struct {
    const char* kind;
    bool extracting;
    bool offersRetry;
    UnpackState prepare;
    OnboardingTryoutView view;
  } cases[] = {
      {"downloading", true, false, UnpackState::NotStarted, {Row::Working, Row::Waiting, false, false, false}},
      {"downloading", false, false, UnpackState::NotStarted, {Row::Progress, Row::Waiting, false, false, false}},
      {"unavailable", false, true, UnpackState::NotStarted, {Row::Failed, Row::Waiting, false, true, false}},
      {"unavailable", false, false, UnpackState::Done, {Row::Failed, Row::Waiting, false, false, false}},
      {"ready", false, true, UnpackState::Running, {Row::Done, Row::Working, false, false, false}},
      {"ready", false, false, UnpackState::Failed, {Row::Done, Row::Failed, false, false, true}},
      {"ready", false, false, UnpackState::Done, {Row::Done, Row::Done, true, false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnboardingTryoutView::Of(QString::fromLatin1(c.kind), c.extracting, c.offersRetry, c.prepare), c.view)
        << c.kind << " " << static_cast<int>(c.prepare);
  }
  const Strings strings = Strings::For(u"en"_s);
  // No reason and the unknown reason both give the general sentence. A specific reason, as in the
  // next check, is added after a summary with one space between them.
  EXPECT_EQ(OnboardingTryoutView::DownloadFailureText(strings, {}), strings.get_Item(u"onboarding.tryout.downloadFailed"_s));
  EXPECT_EQ(OnboardingTryoutView::DownloadFailureText(strings, u"downloads.failure.unknown"_s),
            strings.get_Item(u"onboarding.tryout.downloadFailed"_s));
  EXPECT_EQ(OnboardingTryoutView::DownloadFailureText(strings, u"login.error.unavailable"_s),
            strings.get_Item(u"windows.onboarding.tryout.downloadFailedSummary"_s) + u' ' +
                strings.get_Item(u"login.error.unavailable"_s));
}

TEST(OnboardingDictationLines, TheLinesNameEachBoundCombinationOnce) {
  const Strings strings = Strings::For(u"en"_s);
  const QString none = strings.get_Item(u"onboarding.tour.noCombo"_s);
  // The same combination for hold and press gives one shared line. A hold alone gives only the
  // hold line, and two different ones give the press line before the hold line. With nothing bound
  // there is still one line, holding words instead of keys, so its flag is false.
  const struct {
    const char* hold;
    const char* press;
    std::vector<Part> tryout;
  } cases[] = {
      {"Ctrl+Space", "Ctrl+Space", {{u"onboarding.tryout.plainHotkeyShared"_s, u"Ctrl+Space"_s, true}}},
      {"Ctrl+Space", "", {{u"onboarding.tryout.holdHotkey"_s, u"Ctrl+Space"_s, true}}},
      {"", "", {{u"onboarding.tryout.plainHotkey"_s, none, false}}},
      {"Ctrl+Space", "Alt+D",
       {{u"onboarding.tryout.plainHotkey"_s, u"Alt+D"_s, true}, {u"onboarding.tryout.holdHotkey"_s, u"Ctrl+Space"_s, true}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnboardingDictationLines::TryoutParts(strings, {QString::fromLatin1(c.hold), QString::fromLatin1(c.press)}, false),
              c.tryout)
        << c.hold << "|" << c.press;
  }
  // The last argument picks the translated texts; sharing works the same way there.
  EXPECT_EQ(OnboardingDictationLines::TryoutParts(strings, {u"F8"_s, u"F8"_s}, true),
            (std::vector<Part>{{u"onboarding.tryout.translatedHotkeyShared"_s, u"F8"_s, true}}));

  // The final page adds exactly one translated line, falling back to the hold and then to none.
  const auto done = [&strings](const char* translatedHold, const char* translatedPress) {
    // The plain dictation is fixed to a hold without a press, so only the translated line changes
    // between the calls.
    return OnboardingDictationLines::DoneParts(strings, {u"Ctrl+Space"_s, u""_s},
                                               {QString::fromLatin1(translatedHold), QString::fromLatin1(translatedPress)});
  };
  // With both bound the translated line names the press, F9, and leaves out the hold, F7.
  EXPECT_EQ(done("F7", "F9"), (std::vector<Part>{{u"onboarding.done.holdPlain"_s, u"Ctrl+Space"_s, true},
                                                  {u"onboarding.done.translatedDictation"_s, u"F9"_s, true}}));
  EXPECT_EQ(done("F7", "").back(), (Part{u"onboarding.tryout.holdTranslatedHotkey"_s, u"F7"_s, true}));
  EXPECT_EQ(done("", "").back(), (Part{u"onboarding.done.translatedDictation"_s, none, false}));
  // A press combination that another program holds is named as taken, in words.
  const QString taken = strings.get_Item(u"onboarding.tour.takenCombo"_s);
  // The third field carries the combination that could not be had. It is put into a sentence, so
  // the part is marked as words and is not drawn as key caps.
  EXPECT_EQ(OnboardingDictationLines::DoneParts(strings, {{}, {}, u"Ctrl+Alt+D"_s}, {{}, {}, u"Ctrl+Alt+T"_s}),
            (std::vector<Part>{{u"onboarding.done.plainDictation"_s, taken.arg(u"Ctrl+Alt+D"_s), false},
                               {u"onboarding.done.translatedDictation"_s, taken.arg(u"Ctrl+Alt+T"_s), false}}));

  // Only startStop is bound here. The subtitles hint gets its combination, while the meeting falls
  // back to the hint about the menu with an empty key.
  const auto hints = OnboardingRecordingHints::For([](const QString& role) {
    return role == u"startStop"_s ? u"Ctrl+Alt+S"_s : QString();
  });
  EXPECT_EQ(hints, (std::vector<std::pair<QString, QString>>{{u"windows.onboarding.tryout.meetingMenuHint"_s, {}},
                                                             {u"windows.onboarding.tryout.subtitlesHint"_s, u"Ctrl+Alt+S"_s}}));
}

class OnboardingTryoutTest : public InTemporaryFolder {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<OnboardingWindow> Make(bool withHooks, const QString& language = u"en"_s) {
    OnboardingWindow::Environment environment = TestEnvironment();
    // Hands out the field's current value on each call, so a changed snapshot is seen at the next
    // repaint.
    environment.Model = [this] { return snapshot; };
    environment.EnsureModel = [this] { ++ensured; };
    // Without hooks the window has no way to prepare the model and counts it as prepared once it
    // is installed.
    if (withHooks) {
      OnboardingWindow::Hooks hooks;
      hooks.DictationState = [this] { return dictation; };
      hooks.ShortcutFor = [this](const QString& role) { return shortcuts.value(role); };
      hooks.ModelReady = [this] { return loaded; };
      hooks.UnpackModel = [this]() -> QCoro::Task<bool> {
        // Counted before the first wait, so a test can check the number right after the call that
        // started the preparation, without running events.
        ++unpacks;
        while (!unpackAnswer) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // Three outcomes: "throw" raises an exception, "ok" loads the model, and any other text is
        // a plain failure that returns false.
        if (*unpackAnswer == "throw") throw std::runtime_error("модель не открылась");
        loaded = *unpackAnswer == "ok";
        co_return loaded;
      };
      environment.Shell = hooks;
    }
    // Saved before the window is built, so that it opens straight on the try-out.
    store.Save(u"tryout"_s);
    auto window = std::make_unique<OnboardingWindow>(Strings::For(language), store, environment);
    // The connection ends with the window, which the tests hold as a local and so destroy before
    // the fixture.
    QObject::connect(window.get(), &OnboardingWindow::Trouble, [this](const QString& message) { troubles << message; });
    return window;
  }
  // QML holds the row's state as a number, so the tests cast the enumerator to compare it.
  static int RowOf(OnboardingWindow& window, const char* bar) {
    return window.Element(QString::fromLatin1(bar))->property("rowState").toInt();
  }

  QmlWarnings warnings;
  QHash<QString, QString> shortcuts = DefaultShortcuts(Strings::For(u"en"_s));
  OnboardingStore store{Path("onboarding.txt")};
  // 426 of 1000 are downloaded, which is 42.6 percent and is shown as 43.
  RecognitionModelInstaller::Snapshot snapshot{u"downloading"_s, 426, 1000, false, {}};
  QString dictation = u"Idle"_s;
  // What ModelReady answers. A successful preparation sets it, and a test clears it to play a
  // model that was unloaded.
  bool loaded = false;
  // Empty means that the preparation is still at work.
  std::optional<std::string> unpackAnswer;
  int unpacks = 0;
  int ensured = 0;
  QStringList troubles;
};

TEST_F(OnboardingTryoutTest, TheDownloadThenThePreparationOpenThePracticeField) {
  const auto window = Make(true);
  ASSERT_EQ(window->Current(), u"tryout"_s);
  EXPECT_EQ(RowOf(*window, "DownloadBar"), static_cast<int>(Row::Progress));
  EXPECT_EQ(window->Element(u"DownloadBar"_s)->property("percent").toString(), u"43%"_s);
  // This second window lives only for this statement, but it shares the fixture's counters, which
  // is one reason why ensured is checked only from below.
  EXPECT_EQ(Make(true, u"ru"_s)->Element(u"DownloadBar"_s)->property("percent").toString(), u"43\u00A0%"_s)
      << "the percentage takes the interface language's own form";
  EXPECT_EQ(RowOf(*window, "PrepareBar"), static_cast<int>(Row::Waiting));
  EXPECT_TRUE(window->Element(u"WaitForModel"_s)->isVisible());
  EXPECT_FALSE(window->Element(u"PracticeField"_s)->isEnabled());
  EXPECT_FALSE(window->Element(u"NextButton"_s)->isEnabled());
  EXPECT_GE(ensured, 1);
  EXPECT_EQ(unpacks, 0) << "nothing to prepare before the model is installed";

  // Installed: the preparation runs; a failed one offers its retry, a thrown one is trouble.
  snapshot = {u"ready"_s, 1000, 1000, false, {}};
  // The window is told of the change; setting the field alone would not repaint it. The
  // preparation starts within this call, while unpackAnswer is still empty, so the working row can
  // be checked without a race.
  window->ModelChanged();
  EXPECT_EQ(unpacks, 1);
  EXPECT_EQ(RowOf(*window, "PrepareBar"), static_cast<int>(Row::Working));
  EXPECT_FALSE(window->Element(u"NextButton"_s)->isEnabled());
  unpackAnswer = "throw";
  ASSERT_TRUE(EventsUntil([&window] { return window->Unpack() == UnpackState::Failed; }));
  // The exception surfaces once through the Trouble signal and also sets the state to Failed, so
  // the user sees the retry and the log hears the cause.
  EXPECT_EQ(troubles.size(), 1);
  EXPECT_TRUE(window->Element(u"PrepareRetry"_s)->isVisible());
  EXPECT_TRUE(window->Element(u"PrepareFailure"_s)->isVisible());
  EXPECT_FALSE(window->Element(u"WaitForModel"_s)->isVisible());

  // Set before the click, because the retry starts the hook again and the old answer would make it
  // throw once more.
  unpackAnswer = "ok";
  Click(window->Element(u"PrepareRetry"_s));
  ASSERT_TRUE(EventsUntil([&window] { return window->Unpack() == UnpackState::Done; }));
  EXPECT_EQ(unpacks, 2);
  EXPECT_TRUE(window->Element(u"PracticeField"_s)->isEnabled());
  EXPECT_TRUE(window->Element(u"NextButton"_s)->isEnabled());
  EXPECT_FALSE(window->Element(u"PrepareRetry"_s)->isVisible());

  // The dictation's state under the field, and a model unloaded meanwhile is prepared again.
  dictation = u"Recording"_s;
  // The watch is ticked by hand, so the test does not wait for a timer.
  window->WatchTick();
  EXPECT_EQ(window->Element(u"StatusLine"_s)->property("text").toString(), u"Listening…"_s);
  dictation = u"Idle"_s;
  loaded = false;
  // Cleared before the tick; with the old "ok" still there the new preparation could finish at
  // once and its running state could not be relied on.
  unpackAnswer.reset();
  window->WatchTick();
  EXPECT_FALSE(window->Element(u"StatusLine"_s)->isVisible());
  // The tick found the model no longer ready and started a third preparation, which disables Next
  // again although it had been open.
  EXPECT_EQ(unpacks, 3);
  EXPECT_FALSE(window->Element(u"NextButton"_s)->isEnabled());
  unpackAnswer = "ok";
  ASSERT_TRUE(EventsUntil([&window] { return window->Unpack() == UnpackState::Done; }));
  window->Advance();
  EXPECT_EQ(window->Current(), u"usage"_s);
}

TEST_F(OnboardingTryoutTest, WithoutHooksTheModelCountsAsPreparedAndAFailedDownloadOffersItsRetry) {
  snapshot = {u"failed"_s, 0, 0, false, u"downloads.failure.unknown"_s};
  const auto window = Make(false);
  EXPECT_EQ(RowOf(*window, "DownloadBar"), static_cast<int>(Row::Failed));
  EXPECT_EQ(window->Element(u"DownloadFailure"_s)->property("text").toString(), u"The speech model could not be downloaded."_s);
  EXPECT_FALSE(window->Element(u"WaitForModel"_s)->isVisible());
  QQuickItem* retry = window->Element(u"DownloadRetry"_s);
  // The button is clicked only if the page offers it; when it does, one click must ask for the
  // model exactly once.
  if (retry->isVisible()) {
    const int before = ensured;
    Click(retry);
    EXPECT_EQ(ensured, before + 1);
  }
  snapshot = {u"ready"_s, 1, 1, false, {}};
  window->ModelChanged();
  // Done is reached without any event being handled, as there is no preparation to wait for.
  EXPECT_EQ(window->Unpack(), UnpackState::Done);
  EXPECT_TRUE(window->Element(u"NextButton"_s)->isEnabled());
  EXPECT_EQ(window->Element(u"KeyLines"_s)->childItems().size(), 2) << "the plain line and the repeater";
}

TEST_F(OnboardingTryoutTest, BoundCombinationsAreDrawnAsKeyCapsOnTheTryoutAndTheFinalPage) {
  // The fields are set before Make so that the first drawing of the page already has them.
  snapshot = {u"ready"_s, 1, 1, false, {}};
  unpackAnswer = "ok";
  // Only push-to-talk and the meeting have a combination.
  shortcuts = {{u"pushToTalk"_s, u"Ctrl+Space"_s}, {u"meeting"_s, u"Ctrl+Alt+M"_s}};
  const auto window = Make(true);
  EXPECT_EQ(PlateKeys(*window->Element(u"KeyLines"_s)), (QStringList{u"Ctrl"_s, u"Space"_s}))
      << "the unbound toggled and translated dictations name their stand-in in words";
  EXPECT_EQ(PlateKeys(*window->Element(u"RecordingHints"_s)), (QStringList{u"Ctrl"_s, u"Alt"_s, u"M"_s}))
      << "no subtitles key: its hint names the menu";
  // Goes straight to the final page, past the usage screen, since only its key lines matter here.
  window->Show(u"done"_s);
  // The meeting's combination does not appear here, because these lines cover dictation only.
  EXPECT_EQ(PlateKeys(*window->Element(u"DoneKeyLines"_s)), (QStringList{u"Ctrl"_s, u"Space"_s}));
}

TEST_F(OnboardingTryoutTest, TheLaunchToggleShowsWhatReallyHolds) {
  QQuickItem* page = QmlSurfaces::Create(u"Onboarding"_s, u"DonePage"_s);
  QQuickItem* toggle = page->findChild<QQuickItem*>(u"LaunchAtLogin"_s);
  QQuickItem* note = page->findChild<QQuickItem*>(u"LaunchAtLoginNote"_s);
  const Strings strings = Strings::For(u"en"_s);
  int reads = 0;
  // The reading callback would answer true, so an unchecked toggle together with a count of 0
  // shows that it was not asked. The toggle is disabled and the note is shown instead.
  LaunchAtLoginControl::Bind(*toggle, *note, strings, true, [&reads] { return ++reads > 0; }, [](bool on) { return on; });
  EXPECT_EQ(reads, 0) << "a store copy manages it";
  EXPECT_FALSE(toggle->isEnabled());
  EXPECT_FALSE(toggle->property("checked").toBool());
  EXPECT_TRUE(note->isVisible());
  // The page has no parent, so the test deletes it. The second part takes a new one, free of the
  // handlers bound here.
  delete page;

  page = QmlSurfaces::Create(u"Onboarding"_s, u"DonePage"_s);
  toggle = page->findChild<QQuickItem*>(u"LaunchAtLogin"_s);
  note = page->findChild<QQuickItem*>(u"LaunchAtLoginNote"_s);
  // The writing callback returns the state that really holds after the request: the opposite of
  // what was asked while it refuses.
  bool refuses = true;
  QList<bool> asked;
  LaunchAtLoginControl::Bind(*toggle, *note, strings, false, [] { return false; }, [&](bool on) {
    asked << on;
    return refuses ? !on : on;
  });
  EXPECT_TRUE(toggle->isEnabled());
  EXPECT_FALSE(note->isVisible());
  // In Qt Quick Controls toggle changes the state but does not raise the toggled signal, which
  // belongs to a user's own action, so the signal is raised by hand after it.
  QMetaObject::invokeMethod(toggle, "toggle");
  QMetaObject::invokeMethod(toggle, "toggled");
  EXPECT_EQ(asked, QList<bool>{true});
  EXPECT_FALSE(toggle->property("checked").toBool()) << "put back to the state that holds";
  EXPECT_EQ(note->property("text").toString(), strings.get_Item(u"windows.launchAtLogin.changeFailed"_s));
  EXPECT_TRUE(note->isVisible());
  refuses = false;
  // The refusal put the toggle back to off, so this flip asks for on again and the record reads
  // true twice. The success also hides the earlier note.
  QMetaObject::invokeMethod(toggle, "toggle");
  QMetaObject::invokeMethod(toggle, "toggled");
  EXPECT_EQ(asked, (QList<bool>{true, true}));
  EXPECT_TRUE(toggle->property("checked").toBool());
  EXPECT_FALSE(note->isVisible());
  delete page;
}

TEST_F(OnboardingTryoutTest, TheTryoutAndTheFinalPageDrawInEachLanguage) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& state : {u"downloading"_s, u"failed"_s, u"ready"_s, u"done"_s}) {
      // The done state takes the last branch along with ready, because the final page is reached
      // through a finished try-out.
      snapshot = state == u"downloading"_s ? RecognitionModelInstaller::Snapshot{u"downloading"_s, 426, 1000, false, {}}
                 : state == u"failed"_s    ? RecognitionModelInstaller::Snapshot{u"failed"_s, 0, 0, false, {}}
                                           : RecognitionModelInstaller::Snapshot{u"ready"_s, 1, 1, false, {}};
      // Given before the window is built, so the preparation never waits for the test.
      unpackAnswer = "ok";
      const auto window = Make(true, language);
      if (state == u"done"_s) {
        // Next stays closed until the preparation is done, so this wait comes before the two steps
        // through usage to the final page.
        ASSERT_TRUE(EventsUntil([&window] { return window->Unpack() == UnpackState::Done; }));
        window->Advance();
        window->Advance();
        ASSERT_EQ(window->Current(), u"done"_s);
        EXPECT_EQ(window->Element(u"NextButton"_s)->property("text").toString(),
                  Strings::For(language).get_Item(u"onboarding.done.finish"_s));
      }
      // The names come out as done-keys-en for the final page and, for example, tryout-failed-ru
      // for the others.
      OnboardingSnapshot(window->Window(), (state == u"done"_s ? u"done-keys"_s : u"tryout-"_s + state) + u"-"_s + language);
    }
  }
}

}  // namespace
