// A secretary dictation against fake applications on the desk: the released text is fed directly,
// so no speech models are needed. Waits move the desk's clock only, once the keys sent so far were
// handled.
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QtCore/QFutureInterface>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Dictation/SecretaryPause.h"
#include "Dictation/SecretaryPieceTranslation.h"
#include "Dictation/SecretaryRun.h"
#include "Windows/KeyHold.h"
#include "Windows/MessagePump.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace {

// Feeds released text to a secretary run and checks what reaches a fake Notepad, the clipboard and
// the run's own counts. Release adds to the text the run reads and pumps it once; Finish hands
// over the whole text and waits for the end. A test calls StartNotepad before Start, because Start
// captures the focused field as the target. The inserter and the run share one Wait, which moves
// the desk's manual clock. Separate tests cover the seam between pieces, the translation of pieces
// and the pause setting.
class SecretaryTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    driver.UseManualClock();
  }
  void TearDown() override {
    if (HasFailure())
      for (const QString& line : log) std::cerr << line.toStdString() << '\n';
    DeskTest::TearDown();
  }

  // The program's loop runs as the time passes: the paste's window hands the text to a target
  // that reads it.
  QCoro::Task<> Wait(int ms) {
    // The keys sent so far are handled before the clock moves; otherwise a time limit could pass
    // before the target had seen its paste.
    driver.WaitInputIdle();
    driver.Advance(ms);
    MessagePump::PumpOnce();
    co_return;
  }

  // Notepad in front, its field focused holding `text` with the caret at the end.
  void StartNotepad(const std::u16string& text) {
    notepad = driver.Notepad();
    desk::FieldSpec spec;
    spec.text = text;
    field = driver.AddField(notepad.window, spec);
  }

  // A run that follows the focused field and remembers its window, as the shell starts one.
  void Start(bool withTarget = true) {
    // Without a target both stay empty, and the run then keeps its pieces for the finish.
    std::optional<InstantTargetMemory> memory;
    std::shared_ptr<UiaTextReader::UiaTarget> initial;
    if (withTarget) {
      memory = InstantTargetMemory::Capture(&reader);
      initial = reader.FocusedTarget();
    }
    SecretaryRun::Collaborators with;
    // Each call answers all the text released so far, not the newest piece, so the run itself has
    // to tell what it has already taken.
    with.TextSource = [this] { return released; };
    with.CurrentTarget = [this] {
      // Each failing read uses up one of the count: at 1 this read throws and the next one
      // answers. The test for more than zero keeps the count from going negative.
      if (failingTargetReads > 0 && failingTargetReads--) throw std::runtime_error("UI Automation stopped answering");
      return reader.FocusedTarget();
    };
    with.CtrlProbe = [this] { return ctrlHeld; };
    with.CaretFallback = [] {};
    with.Delay = [this](int ms) { return Wait(ms); };
    run = std::make_unique<SecretaryRun>(&inserter, initial, [this](const QString& line) { log.push_back(line); },
                                         memory, with);
    QObject::connect(run.get(), &SecretaryRun::InsertionOutcome,
                     [this](const QString& kind) { outcomes.push_back(kind); });
    QObject::connect(run.get(), &SecretaryRun::TargetGone, [this] { ++gone; });
  }

  // The dictation releases a piece; the shell's next tick takes it.
  void Release(const QString& piece) {
    // Text added to released without this method is not pumped; some tests do that to leave a
    // piece for the finish alone.
    released += piece;
    Pump();
  }
  void Pump() {
    run->Pump();
    driver.WaitInputIdle();
  }
  void Finish() {
    // The finish gets the complete text, including what no pump has seen yet. The wait after it
    // lets the last keys reach the field before a test reads it.
    Await(run->FinishAsync(released));
    driver.WaitInputIdle();
  }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }

  UiaTextReader reader;
  // OnTheDesk runs while the fixture is still being built, before the members below exist, so it
  // may store lambdas but must not call them or read those members.
  WindowsTextInserter inserter{&reader, OnTheDesk()};
  desk::App notepad;
  desk::u32 field = 0;
  QString released;
  bool ctrlHeld = false;
  // The next reads of the focused field that fail with a failure nobody expects.
  int failingTargetReads = 0;
  // Declared after the inserter it points to, so it is destroyed first.
  std::unique_ptr<SecretaryRun> run;
  std::vector<QString> log, outcomes;
  int gone = 0;

 private:
  WindowsTextInserter::Collaborators OnTheDesk() {
    WindowsTextInserter::Collaborators with;
    with.Delay = [this](int ms) { return Wait(ms); };
    // Waiting for held modifiers also goes through the desk's clock, so it takes no real time.
    with.ModifierWait = [this] { return HeldModifiers::WaitForRelease({}, [this](int ms) { return Wait(ms); }); };
    return with;
  }
};

TEST_F(SecretaryTest, PiecesGoInOrderAndWaitWhileTheTargetIsBehindAnotherWindow) {
  StartNotepad(u"Notes: ");
  driver.Select(field, 0, 5);  // the user's selection, which comes back after every send
  Start();

  Release(QStringLiteral("first point. "));
  Release(QStringLiteral("Second point. "));
  EXPECT_EQ(FieldText(), QStringLiteral("Notes: first point. Second point. "));
  // The pieces went in at the end of the text, yet the selection over "Notes" is back where the
  // user left it.
  EXPECT_EQ(driver.Selection(field), (std::pair<int, int>(0, 5)));

  driver.LaunchApp({u"C:\\Apps\\Slack.exe", u"Slack"});
  Release(QStringLiteral("Third. "));
  Release(QStringLiteral("Fourth. "));
  // A pump with no new text must not push the held pieces out either.
  Pump();
  EXPECT_EQ(FieldText(), QStringLiteral("Notes: first point. Second point. ")) << "held while away";

  driver.Focus(notepad.window);
  // No piece is released here: coming back to the window and one pump are enough to send what was
  // held.
  Pump();
  EXPECT_EQ(FieldText(), QStringLiteral("Notes: first point. Second point. Third. Fourth. "));
  // Added without a pump, so the finish is what delivers it.
  released += QStringLiteral("Last.");
  Finish();
  EXPECT_EQ(FieldText(), QStringLiteral("Notes: first point. Second point. Third. Fourth. Last."));

  EXPECT_EQ(run->PieceCount(), 5);
  // Five pieces make four sends: "first point. ", "Second point. ", "Third. Fourth. " and "Last.".
  // Outcomes are likewise reported once for each send, not for each piece.
  EXPECT_EQ(run->InsertedChunks(), 4) << "the two held pieces went as one";
  EXPECT_EQ(run->ClipboardChunks(), 0);
  EXPECT_EQ(run->SpokenText(), released);
  EXPECT_EQ(run->InsertedText(), released);
  EXPECT_EQ(outcomes, std::vector<QString>(4, QStringLiteral("pasted")));
  EXPECT_EQ(gone, 0);
}

// A busy clipboard fails only the piece it meets: the next piece goes in, and the failed piece's
// text is put on the clipboard as soon as it can be.
TEST_F(SecretaryTest, ABusyClipboardFailsOnlyItsPieceWhoseTextReachesTheClipboardLater) {
  StartNotepad(u"");
  Start();
  // The hold outlasts the inserter's tries, so the piece ends as failed instead of waiting on.
  driver.HoldClipboard(60000);
  Release(QStringLiteral("Lost? "));
  EXPECT_EQ(FieldText(), QString());
  EXPECT_EQ(outcomes, std::vector<QString>{QStringLiteral("failed")});

  driver.HoldClipboard(0);  // the other program lets go
  Release(QStringLiteral("Next piece. "));
  EXPECT_EQ(FieldText(), QStringLiteral("Next piece. "));
  EXPECT_EQ(driver.ClipboardText(), u"Lost? ");
  // The second piece is pasted before the first one's text is put on the clipboard, which is why
  // the clipboard ends up holding "Lost? ".
  EXPECT_EQ(outcomes, (std::vector<QString>{QStringLiteral("failed"), QStringLiteral("pasted"),
                                            QStringLiteral("clipboardOnly")}));

  Finish();
  EXPECT_EQ(run->PieceCount(), 2);
  EXPECT_EQ(run->InsertedChunks(), 1);
  EXPECT_EQ(run->ClipboardChunks(), 1);
  // Text that reached the clipboard counts as delivered, so nothing is left over: one piece
  // inserted, one on the clipboard.
  EXPECT_EQ(run->Undelivered(), QString());
}

TEST_F(SecretaryTest, TextTheClipboardNeverTookIsKeptAndTheFinishStillEnds) {
  StartNotepad(u"");
  Start();
  driver.HoldClipboard(60000);
  // Set without a pump, so the piece is met for the first time inside the finish, while the
  // clipboard is still held.
  released = QStringLiteral("Only piece.");
  Finish();  // completes instead of failing
  EXPECT_EQ(FieldText(), QString());
  EXPECT_EQ(run->Undelivered(), QStringLiteral("Only piece."));
  EXPECT_EQ(run->ClipboardChunks(), 0);
  EXPECT_EQ(outcomes, std::vector<QString>{QStringLiteral("failed")});
  // The line gives the length, 11 for "Only piece.", and not the words.
  EXPECT_EQ(log.back(), QStringLiteral("секретарь: буфер обмена так и не освободился, текст не доставлен, символов 11"));
  driver.HoldClipboard(0);
}

// A step that fails in a way nobody caught is its own piece's failure: the next piece still goes in
// and takes the failed piece's held text along, and the finish ends as usual.
TEST_F(SecretaryTest, AFailedStepSinksNoLaterPiece) {
  StartNotepad(u"");
  Start();
  // Just the first read of the focused field throws, so the failure falls within the first piece's
  // step.
  failingTargetReads = 1;
  Release(QStringLiteral("One. "));
  EXPECT_EQ(FieldText(), QString());
  Release(QStringLiteral("Two. "));
  EXPECT_EQ(FieldText(), QStringLiteral("One. Two. "));
  released += QStringLiteral("Three.");
  Finish();
  EXPECT_EQ(FieldText(), QStringLiteral("One. Two. Three."));
  EXPECT_EQ(run->PieceCount(), 3);
  // A failed step must not leave the run marked as busy, or later pieces would wait behind it.
  EXPECT_FALSE(run->Busy());
  // The whole log is searched because the later pieces may have added lines after this one.
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const QString& line) { return line.startsWith(QStringLiteral("секретарь: кусок сорвался")); }),
            log.end());
}

TEST_F(SecretaryTest, ATargetWhoseProcessEndedIsReportedOnceWhileItsPiecesStayHeld) {
  StartNotepad(u"");
  Start();
  // Another application is in front before Notepad ends, so the run meets both a target that is
  // away and a process that is gone.
  driver.LaunchApp({u"C:\\Apps\\Slack.exe", u"Slack"});
  driver.CloseApp(notepad);
  Release(QStringLiteral("Nobody hears this. "));
  Pump();
  Pump();
  // Three pumps, one of them inside Release, met the ended process, and it was reported once; the
  // finish below does not report it again.
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(run->PieceCount(), 1);
  EXPECT_TRUE(outcomes.empty()) << "held, not sent";
  Finish();
  EXPECT_EQ(gone, 1);
}

TEST_F(SecretaryTest, WithoutAFocusedFieldEverythingWaitsForTheFinishAndGoesAtOnce) {
  StartNotepad(u"");
  // The Notepad field is focused all the same, but the run was given no target to follow, so
  // neither release sends anything.
  Start(false);
  Release(QStringLiteral("One. "));
  Release(QStringLiteral("Two."));
  EXPECT_EQ(FieldText(), QString());
  Finish();
  EXPECT_EQ(FieldText(), QStringLiteral("One. Two."));
  // Both pieces go in a single send at the finish.
  EXPECT_EQ(run->InsertedChunks(), 1);
}

TEST_F(SecretaryTest, WithControlHeldThePieceGoesAtTheCaretAndTheSelectionStaysMoved) {
  StartNotepad(u"Hello world");
  driver.Select(field, 5, 5);
  Start();
  ctrlHeld = true;
  Release(QStringLiteral(" there"));
  EXPECT_EQ(FieldText(), QStringLiteral("Hello there world"));
  // The caret stood at 5, and the six characters of " there" carry it to 11. Without Ctrl held the
  // piece would go to the end of the text and the selection would be put back.
  EXPECT_EQ(driver.Selection(field), (std::pair<int, int>(11, 11)));
}

TEST_F(SecretaryTest, WhiteSpaceIsNoPieceAndACancelledRunSendsNothing) {
  StartNotepad(u"");
  Start();
  Release(QStringLiteral("  \n "));
  EXPECT_EQ(run->PieceCount(), 0);
  // White space leaves no trace at all, neither a piece nor a log line.
  EXPECT_TRUE(log.empty());

  int cancels = 0;
  run->OnCancel = [&] { ++cancels; };
  run->Cancel();
  // A second cancel does nothing: OnCancel is called once. The release and the finish that follow
  // must send nothing.
  run->Cancel();
  Release(QStringLiteral("After the stop."));
  Finish();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(FieldText(), QString());
  EXPECT_EQ(run->PieceCount(), 0);
}

TEST(SecretarySeam, JoinsOnlyAfterTheStartOrWhiteSpace) {
  using Kinds = PrecedingText::Kinds;
  // A leading space is dropped when the text before is known to end in white space: after " " the
  // piece " hello " becomes "hello ", so no double space arises. When what precedes is unknown the
  // piece is left alone, since dropping the space could join two words. A leading line break stays
  // even at the document's start.
  const struct {
    const char* name;
    PrecedingText preceding;
    QString text, seamed;
  } cases[] = {
      {"unknown: as it is", PrecedingText::Unknown(), QStringLiteral(" hello "), QStringLiteral(" hello ")},
      {"after a letter: as it is", {QStringLiteral("a"), Kinds::Character}, QStringLiteral(" hello"),
       QStringLiteral(" hello")},
      {"a line break leads: as it is", {QString(), Kinds::DocumentStart}, QStringLiteral("\nhello"),
       QStringLiteral("\nhello")},
      {"after a space the space is not doubled, the trailing one stays", {QStringLiteral(" "), Kinds::Character},
       QStringLiteral(" hello "), QStringLiteral("hello ")},
  };
  for (const auto& c : cases) EXPECT_EQ(SecretaryRun::SeamAfterWhitespace(c.preceding, c.text), c.seamed) << c.name;
}

TEST(SecretaryPieceTranslation, OneTranslationAtATimeEachWithinItsBudget) {
  using Result = SecretaryPieceTranslation::Result;
  using namespace std::chrono_literals;
  // One object serves all the calls below, because it is what remembers that a translation is
  // still running.
  SecretaryPieceTranslation translation;
  int failures = 0;
  const auto onFailure = [&] { ++failures; };
  const auto budget = [](std::chrono::milliseconds limit) { return [limit](const QString&) { return limit; }; };
  const auto answering = [](Result result) {
    return [result]() -> QCoro::Task<Result> { co_return result; };
  };

  // The first translation overruns its budget and keeps running; the next piece is not translated.
  QFutureInterface<Result> slow;
  // Started but not finished, so whoever awaits its future stays suspended until the test reports
  // the end.
  slow.reportStarted();
  bool slowEnded = false;
  // A coroutine lambda reads its captures through the lambda object, which must therefore still
  // exist when the future is finished.
  const auto slowRunner = [future = slow.future(), &slowEnded]() -> QCoro::Task<Result> {
    const Result result = co_await future;
    slowEnded = true;
    co_return result;
  };
  // After 1 ms the piece comes back as it was and one failure is counted, but the runner itself is
  // not stopped.
  EXPECT_EQ(Await(translation.TranslateAsync(QStringLiteral("one"), slowRunner, onFailure, budget(1ms))),
            QStringLiteral("one"));
  int secondRuns = 0;
  const auto counted = [&]() -> QCoro::Task<Result> {
    ++secondRuns;
    co_return Result{QStringLiteral("zwei"), false};
  };
  EXPECT_EQ(Await(translation.TranslateAsync(QStringLiteral("two"), counted, onFailure, budget(1s))),
            QStringLiteral("two"));
  // The second piece had a full second, yet its runner was never called: the first still held the
  // only place. That counts as a failure too, hence two.
  EXPECT_EQ(secondRuns, 0);
  EXPECT_EQ(failures, 2);

  // The result is reported before the end, since finishing is what wakes the awaiting runner to
  // read it.
  slow.reportResult(Result{QStringLiteral("eins"), false});
  slow.reportFinished();
  while (!slowEnded) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The place is free once the slow runner has ended, so this piece is translated. The late "eins"
  // is dropped and adds no failure.
  EXPECT_EQ(Await(translation.TranslateAsync(QStringLiteral("three"), answering({QStringLiteral("drei"), false}),
                                             onFailure, budget(1s))),
            QStringLiteral("drei"));
  EXPECT_EQ(failures, 2);

  const struct {
    const char* name;
    SecretaryPieceTranslation::Runner runner;
  } useless[] = {
      {"failed", answering({QStringLiteral("x"), true})},
      {"blank", answering({QStringLiteral("  "), false})},
      {"throws at once", []() -> QCoro::Task<Result> { throw std::runtime_error("no model"); }},
      {"fails later", []() -> QCoro::Task<Result> {
         // The await makes this lambda a coroutine, so its exception arrives through the task
         // after a suspension. The row before has no co_ keyword and is a plain function: it
         // throws from the call itself, before there is a task. Both must give the text back.
         co_await QCoro::sleepFor(std::chrono::milliseconds(1));
         throw std::runtime_error("no model");
       }},
  };
  for (const auto& c : useless) {
    // Cleared for each row, so every useless answer must count exactly one failure by itself.
    failures = 0;
    EXPECT_EQ(Await(translation.TranslateAsync(QStringLiteral("four"), c.runner, onFailure, budget(1s))),
              QStringLiteral("four"))
        << c.name;
    EXPECT_EQ(failures, 1) << c.name;
  }
}

TEST(SecretaryPause, TheUsersPauseCountsOnlyWhileItsControlIsShown) {
  const QString defaults = QStringLiteral(R"({"vadSilenceForSecretarySeconds":1.2})");
  // The control counts as shown unless the setting is the boolean false: a missing key, the string
  // "no" and text that is not JSON all leave it shown. The pause must be a number, so "2.5" in
  // quotes falls back to the default 1.2, as does a number whose control is hidden.
  const struct {
    const char* settings;
    bool shown;
    double effective;
  } cases[] = {
      {R"({"vadSilenceForSecretarySeconds":2.5})", true, 2.5},
      {R"({"showsSecretaryPauseControl":false,"vadSilenceForSecretarySeconds":2.5})", false, 1.2},
      {R"({"showsSecretaryPauseControl":"no","vadSilenceForSecretarySeconds":3})", true, 3},
      {R"({"vadSilenceForSecretarySeconds":"2.5"})", true, 1.2},
      {"not json", true, 1.2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecretaryPause::IsShown(QString::fromUtf8(c.settings)), c.shown) << c.settings;
    EXPECT_EQ(SecretaryPause::Effective(QString::fromUtf8(c.settings), defaults), c.effective) << c.settings;
  }
  // When the defaults hold no pause either, there is nothing to fall back on, and the call throws
  // instead of making up a value.
  EXPECT_THROW(SecretaryPause::Effective(QStringLiteral("{}"), QStringLiteral("{}")), std::logic_error);
}

}  // namespace
