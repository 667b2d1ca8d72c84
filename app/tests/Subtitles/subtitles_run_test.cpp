// One subtitles run over the real core's subtitle model: phrases from the session's texts, their
// withdrawal, background translation one at a time, late and failed translations, and the stop.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Speech/TranscriptTimeline.h"
#include "Subtitles/SubtitlesRun.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using Json = CoreBridge::Json;

// A translator the test holds shut until it lets the waiting calls through.
class Translator {
 public:
  // The text is recorded before the wait, so Asked() already lists a call that is still held. The
  // text alone picks the answer: "fail" sets the error and returns nothing, "blank" returns
  // nothing with no error, and "hello there" to "ru" gives "HELLO THERE @ru".
  QString operator()(const QString& text, const QString& target, QString& error) {
    std::unique_lock lock(mutex_);
    asked_.append(text);
    // The wait gives up mutex_ while it sleeps, so Open, Close and Asked can run while calls are
    // held. The predicate sends a spurious wake-up back to sleep.
    opened_.wait(lock, [this] { return open_; });
    if (text.contains(u"fail"_s)) {
      error = u"translation.failed.noRoute"_s;
      return {};
    }
    return text.contains(u"blank"_s) ? QString() : text.toUpper() + u" @"_s + target;
  }
  void Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    // More than one call may be held, so all are woken. The lock is released first, so a woken
    // call does not run straight into it.
    opened_.notify_all();
  }
  // Returns a copy made under the lock, because a background call may append while the test reads.
  QStringList Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  // Starts open, so a test that never calls Close gets its translations without holding them.
  bool open_ = true;
  QStringList asked_;
};

class SubtitlesRunTest : public testing::Test {
 protected:
  // The run's callbacks use the fixture's texts and shown_ through this, so a run must not outlive
  // the fixture. The translator is captured as a shared pointer instead: a background call still
  // inside it keeps it alive.
  std::unique_ptr<SubtitlesRun> Make(const QString& target) {
    auto translator = translator_;
    return std::make_unique<SubtitlesRun>(
        [this](const QString& model) { shown_.append(model); },
        SubtitlesRun::Feed{[this] { return confirmed_; }, [this] { return live_; }}, target, false,
        [translator](const QString& text, const QString& to, QString& error) { return (*translator)(text, to, error); },
        [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); },
        [](const QString&) { return u"en"_s; });
  }
  static Json Lines(const SubtitlesRun& run) { return run.Transcript().Lines(); }
  // An ASSERT needs a function that returns void, and on a timeout it leaves just this helper: the
  // calling test goes on to its own checks.
  static void WaitIdle(SubtitlesRun& run) { ASSERT_TRUE(EventsUntil([&] { return run.IsIdle(); })); }
  // Frees any call still held when a test leaves early with the gate shut; otherwise its thread
  // would wait forever.
  ~SubtitlesRunTest() override { translator_->Open(); }

  std::shared_ptr<Translator> translator_ = std::make_shared<Translator>();
  // The feed reads these two texts afresh when asked, so a test plays the session by setting them
  // and then calling Pump.
  QString confirmed_;
  QString live_;
  // One serialised model for each redraw: the size counts redraws and the last item is what is on
  // screen.
  QStringList shown_;
};

TEST_F(SubtitlesRunTest, RemainderCutsByLengthAndTrims) {
  // Only the length of the consumed text matters. "xyz" takes three characters off "abc def",
  // leaving " def", which is trimmed to "def"; "one" has fewer characters than "one two", so
  // nothing is left.
  const struct {
    const char* name;
    QString text, consumed, remainder;
  } cases[] = {
      {"after the consumed part, trimmed", u"one two three"_s, u"one"_s, u"two three"_s},
      {"shorter than consumed: nothing", u"one"_s, u"one two"_s, QString()},
      {"the texts are not compared", u"abc def"_s, u"xyz"_s, u"def"_s},
      {"nothing consumed", u" hello "_s, QString(), u"hello"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(SubtitlesRun::Remainder(c.text, c.consumed), c.remainder) << c.name;
}

TEST_F(SubtitlesRunTest, PhrasesFromTheSessionAreShownAndTranslated) {
  auto run = Make(u"ru"_s);
  ASSERT_EQ(shown_.size(), 1) << "the start is shown";
  live_ = u"hello there"_s;
  run->Pump();
  EXPECT_EQ(Lines(*run).size(), 1u);
  WaitIdle(*run);
  EXPECT_EQ(Lines(*run)[0]["translated"], "HELLO THERE @ru");

  // The live text still carries the confirmed words. Cutting the 11 characters of "hello there"
  // from "hello there and more" leaves "and more", which becomes the second line.
  confirmed_ = u"hello there"_s;
  live_ = u"hello there and more"_s;
  const qsizetype before = shown_.size();
  run->Pump();
  WaitIdle(*run);
  EXPECT_EQ(translator_->Asked(), (QStringList{u"hello there"_s, u"and more"_s}))
      << "a confirmed phrase equal to the last live one is not sent again";
  ASSERT_EQ(Lines(*run).size(), 2u) << "but it finishes: the rest is a new phrase";
  EXPECT_EQ(Lines(*run)[1]["text"], "and more");
  EXPECT_GT(shown_.size(), before);
  EXPECT_GE(run->TranslateMs(), 0.0);
}

TEST_F(SubtitlesRunTest, AWithdrawnLivePhraseRollsBackAndItsLateTranslationIsDropped) {
  auto run = Make(u"ru"_s);
  // Shut before the pump, so the translation is certain to be unfinished when its phrase is
  // withdrawn.
  translator_->Close();
  live_ = u"maybe words"_s;
  run->Pump();
  ASSERT_EQ(Lines(*run).size(), 1u);
  ASSERT_FALSE(run->IsIdle());
  // With nothing confirmed, an empty live text means that the phrase was taken back rather than
  // completed.
  live_.clear();
  run->Pump();
  EXPECT_EQ(Lines(*run).size(), 0u) << "restored to before the phrase";
  EXPECT_EQ(Json::parse(shown_.back().toStdString())["paragraphs"].size(), 0u) << "and redrawn";
  // The answer for "maybe words" arrives only now, when its line is gone. It must neither bring
  // the line back nor count as a failure.
  translator_->Open();
  WaitIdle(*run);
  EXPECT_EQ(Lines(*run).size(), 0u) << "the late translation of withdrawn text is not shown";
  EXPECT_FALSE(run->LastFailure().Failed);
}

TEST_F(SubtitlesRunTest, AFailedTranslationIsRememberedUntilTheNextOneOrANewTarget) {
  auto run = Make(u"ru"_s);
  ReportConsentStore().Save(true);  // the log is written only with the consent
  run->ShowPhrase(u"fail secretword"_s, u"подтверждённое"_s);
  WaitIdle(*run);
  EXPECT_EQ(run->LastFailure(), (SubtitlesRun::TranslationFailure{true, u"en"_s, u"ru"_s, u"translation.failed.noRoute"_s}));
  const QString logged = AppLog::Snapshot().join(u'\n');
  EXPECT_TRUE(logged.contains(u"субтитры: перевод en→ru не вышел — translation.failed.noRoute"_s));
  EXPECT_FALSE(logged.contains(u"secretword"_s)) << "no heard text in the log";
  // A missing key and a null value both count as untranslated.
  EXPECT_FALSE(Lines(*run)[0].contains("translated") && !Lines(*run)[0]["translated"].is_null());

  // Ends the failed phrase, so the next text starts a line of its own instead of replacing this
  // one.
  run->FinishPhrase();
  run->ShowPhrase(u"works"_s, u"подтверждённое"_s);
  WaitIdle(*run);
  EXPECT_FALSE(run->LastFailure().Failed);

  run->ShowPhrase(u"fail again"_s, u"живое"_s);
  WaitIdle(*run);
  ASSERT_TRUE(run->LastFailure().Failed);
  // The remembered failure belongs to the old language pair. It is cleared within the call itself,
  // since no events are processed before the check.
  run->SetTarget(u"uk"_s);
  EXPECT_FALSE(run->LastFailure().Failed);

  run->FinishPhrase();
  // "blank" makes the translator return an empty text without setting an error, which is a
  // different outcome from a refusal.
  run->ShowPhrase(u"blank answer"_s, u"живое"_s);
  WaitIdle(*run);
  EXPECT_FALSE(run->LastFailure().Failed) << "an empty translation is dropped silently";
}

TEST_F(SubtitlesRunTest, SpeechOutrunningTranslationGivesUpTheOldestWaitingPhrase) {
  auto run = Make(u"ru"_s);
  translator_->Close();
  // The loop shows 62 phrases, 0 to 61. Phrase 0 is held in the translator and the others queue
  // behind it; phrase 61 would be the 61st in the queue, so phrase 1 is dropped to keep 60.
  // Finishing each phrase keeps it from being replaced by the next.
  for (int i = 0; i <= 61; ++i) {
    run->ShowPhrase(u"phrase %1"_s.arg(i), u"подтверждённое"_s);
    run->FinishPhrase();
  }
  EXPECT_EQ(run->WaitingTranslations(), 60u) << "phrase 0 runs, 61 waited, the oldest went";
  translator_->Open();
  WaitIdle(*run);
  const QStringList asked = translator_->Asked();
  // 62 phrases less the dropped one: phrase 0 and phrases 2 to 61.
  EXPECT_EQ(asked.size(), 61);
  EXPECT_FALSE(asked.contains(u"phrase 1"_s));
  EXPECT_TRUE(asked.contains(u"phrase 61"_s));
}

TEST_F(SubtitlesRunTest, WithoutATargetNothingIsTranslated) {
  auto run = Make(u""_s);
  run->ShowPhrase(u"hello"_s, u"живое"_s);
  EXPECT_TRUE(run->IsIdle());
  // A zero timeout is enough here, because no translation was ever started.
  Await(run->WaitForTranslationAsync(std::chrono::milliseconds(0)));
  EXPECT_TRUE(translator_->Asked().isEmpty());

  auto hidden = Make(u"ru"_s);
  // The second way to switch translation off: a target is set, but the run asks this hook and
  // starts nothing while it answers false.
  hidden->TranslationShown = [] { return false; };
  hidden->ShowPhrase(u"hello"_s, u"живое"_s);
  EXPECT_TRUE(hidden->IsIdle());
}

TEST_F(SubtitlesRunTest, AfterStopNothingMoreIsTakenAndTheRunningTranslationIsDropped) {
  auto run = Make(u"ru"_s);
  translator_->Close();
  run->ShowPhrase(u"first"_s, u"живое"_s);
  // Stopping does not wait for the held call, so a run can be stopped and still not idle.
  run->Stop();
  EXPECT_TRUE(run->IsStopped());
  EXPECT_FALSE(run->IsIdle()) << "the translation under way still runs";
  run->AcceptFinal(u"first words"_s);
  EXPECT_FALSE(run->HasFinal());
  live_ = u"more"_s;
  // Taken after the stop, so a redraw made by the stop itself is not blamed on the pump.
  const qsizetype shown = shown_.size();
  run->Pump();
  EXPECT_EQ(shown_.size(), shown);

  Await(run->WaitForFinalAsync(std::chrono::milliseconds(20)));  // returns at its timeout
  translator_->Open();
  // Ends when the released call returns; the 30 seconds are only an upper bound. The dropped
  // translation is not recorded as a failure.
  Await(run->WaitForTranslationAsync(std::chrono::seconds(30)));
  EXPECT_TRUE(run->IsIdle());
  EXPECT_FALSE(run->LastFailure().Failed);
}

TEST_F(SubtitlesRunTest, AFinalTextEndsThePhraseAndCompletesTheFinalSignal) {
  auto run = Make(u""_s);
  live_ = u"good morning"_s;
  run->Pump();
  bool accepted = false;
  QObject::connect(run.get(), &SubtitlesRun::FinalAccepted, [&] { accepted = true; });
  // The final text replaces the live phrase in place, so the transcript still has one line. The
  // signal fires inside this call, as the flag is checked without processing events.
  run->AcceptFinal(u"good morning everyone"_s);
  EXPECT_TRUE(accepted);
  Await(run->WaitForFinalAsync(std::chrono::seconds(30)));
  ASSERT_EQ(Lines(*run).size(), 1u);
  EXPECT_EQ(Lines(*run)[0]["text"], "good morning everyone");
  // "next" is shorter than the text already taken. If that text still counted as consumed, the cut
  // by length would leave nothing and no second line would appear.
  live_ = u"next"_s;
  confirmed_.clear();
  run->Pump();
  EXPECT_EQ(Lines(*run).size(), 2u) << "the consumed text was emptied: a new phrase";
}

TEST_F(SubtitlesRunTest, AShownPhraseMarksItsTimingFromTheParseToTheDrawnFrame) {
  QStringList marks;
  TranscriptTimeline::SetSink([&marks](const QString& line) { marks.append(line); });
  // Held in an optional so that the test can destroy the writer at a chosen moment, before it
  // reads the marks.
  std::optional<TranscriptTimeline::Writer> writer(std::in_place);
  double parseEnded = 0;
  std::function<void()> atFrame;
  auto run = std::make_unique<SubtitlesRun>(
      [](const QString&) {}, SubtitlesRun::Feed{[] { return QString(); }, [this] { return live_; },
                                                 [&parseEnded] { return std::pair(parseEnded, parseEnded - 40); }},
      u""_s, false, nullptr, [](std::function<void()> work) { work(); }, [](const QString&) { return u"en"_s; });
  // Keeps the frame callback instead of running it, so the test decides when the frame is drawn.
  // The third mark is written only when atFrame is called.
  run->AtNextFrame = [&atFrame](std::function<void()> work) { atFrame = std::move(work); };

  live_ = u"Good morning"_s;
  run->Pump();
  EXPECT_FALSE(atFrame) << "no parse has ended yet: no marks";
  parseEnded = TranscriptTimeline::Now();
  live_ = u"Good morning, everyone"_s;
  run->Pump();
  ASSERT_TRUE(atFrame);
  atFrame();
  writer.reset();  // hands the sink every queued line
  // The sink refers to the local marks list, so it is removed before that list goes out of scope.
  TranscriptTimeline::SetSink(nullptr);
  ASSERT_EQ(marks.size(), 3) << marks.join(u'\n').toStdString();
  // "Good morning, everyone" has 22 characters, so the mark carries the length and not the words.
  EXPECT_TRUE(marks[0].contains(u"лента взяла: живое, 22 знаков, через "_s)) << marks[0].toStdString();
  EXPECT_TRUE(marks[1].contains(u"лента обновила: язык "_s)) << marks[1].toStdString();
  EXPECT_TRUE(marks[2].contains(u"кадр нарисован: живое, 22 знаков: "_s)) << marks[2].toStdString();
  EXPECT_TRUE(marks[2].contains(u" мс после конца разбора, от звука до экрана "_s)) << marks[2].toStdString();
}

}  // namespace
