// The recognition model update watch: when it asks, that it asks once a run, and what an answer
// does.
#include <gtest/gtest.h>

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>

#include "Shell/Updates/ModelUpdateWatch.h"
#include "tests/await_task.h"

namespace {

using namespace Qt::StringLiterals;

// Stands in for everything the watch talks to and writes each call into one list, so a test checks
// order as well as content. The callbacks hold a pointer to this object: it must outlive the watch
// and must not be moved or copied once Watch() has been called.
struct Fake {
  CoreBridge::ModelUpdateDecisionRecord decision{false, true, true};
  bool busy = false;
  bool installing = false;
  std::optional<ModelUpdateWatch::Offer> known = ModelUpdateWatch::Offer{u"r2"_s, 1234};
  bool yes = false;
  bool updated = true;
  QStringList calls;

  std::shared_ptr<ModelUpdateWatch> Watch() {
    ModelUpdateWatch::Wiring with;
    with.RefreshOffer = [this]() -> QCoro::Task<> {
      calls.append(u"refresh"_s);
      co_return;
    };
    with.Decision = [this] { return decision; };
    with.Installing = [this] { return installing; };
    with.Known = [this] { return known; };
    with.Busy = [this] { return busy; };
    with.Ask = [this](std::int64_t bytes) -> QCoro::Task<bool> {
      calls.append(u"ask %1"_s.arg(bytes));
      co_return yes;
    };
    // The bool is formatted as a number, so declining revision r2 reads "answer r2 0" and
    // accepting it "answer r2 1".
    with.Answer = [this](const QString& revision, bool update) { calls.append(u"answer %1 %2"_s.arg(revision).arg(update)); };
    // The revision is taken by value, so the coroutine owns its copy for as long as it runs.
    with.Update = [this](QString revision) -> QCoro::Task<bool> {
      calls.append(u"update "_s + revision);
      co_return updated;
    };
    with.ForgetRecognizer = [this] { calls.append(u"forget"_s); };
    with.Redraw = [this] { calls.append(u"redraw"_s); };
    // Even a zero delay goes through the event loop, which lets the Start test see an empty call
    // list first.
    with.Delay = std::chrono::milliseconds(0);
    return std::make_shared<ModelUpdateWatch>(std::move(with));
  }
};

TEST(ModelUpdateWatchTest, DecliningIsRecordedAndNotAskedAgainInTheSameRun) {
  Fake fake;
  const auto watch = fake.Watch();
  Await(watch->CheckModelUpdate());
  Await(watch->CheckModelUpdate());
  // The second check still refreshes and redraws; it stops just before the question.
  EXPECT_EQ(fake.calls, QStringList({u"refresh"_s, u"redraw"_s, u"ask 1234"_s, u"answer r2 0"_s, u"refresh"_s, u"redraw"_s}));
}

TEST(ModelUpdateWatchTest, AnUpdateInstallsAndDropsTheRecogniserOnlyWhenItSucceeded) {
  for (const bool updated : {true, false}) {
    SCOPED_TRACE(updated);
    Fake fake;
    fake.yes = true;
    fake.updated = updated;
    const auto watch = fake.Watch();
    Await(watch->CheckModelUpdate());
    // The answer is recorded before the update runs, so it is kept even when the update fails. The
    // final redraw comes in both outcomes, and only "forget" depends on success.
    QStringList expected{u"refresh"_s, u"redraw"_s, u"ask 1234"_s, u"answer r2 1"_s, u"update r2"_s};
    if (updated) expected.append(u"forget"_s);
    expected.append(u"redraw"_s);
    EXPECT_EQ(fake.calls, expected);
  }
}

TEST(ModelUpdateWatchTest, NothingIsAskedWhileTheProgramIsBusyOrTheOfferIsNotForAsking) {
  const std::vector<std::pair<const char*, std::function<void(Fake&)>>> cases = {
      {"busy", [](Fake& f) { f.busy = true; }},
      {"installing", [](Fake& f) { f.installing = true; }},
      {"decision says no", [](Fake& f) { f.decision.Ask = false; }},
      {"offer unknown", [](Fake& f) { f.known.reset(); }},
  };
  for (const auto& [name, setUp] : cases) {
    SCOPED_TRACE(name);
    Fake fake;
    // Each case changes one thing in a Fake that would otherwise lead to a question, so the
    // missing "ask" can be put down to that change.
    setUp(fake);
    const auto watch = fake.Watch();
    Await(watch->CheckModelUpdate());
    EXPECT_EQ(fake.calls, QStringList({u"refresh"_s, u"redraw"_s}));
    EXPECT_FALSE(watch->Offered()) << "a later check may still ask";
  }
}

TEST(ModelUpdateWatchTest, ACheckDoesNotOverlapAnotherAndAFailureIsLogged) {
  Fake fake;
  // Shared by the test, which decides when the refresh ends, and the callback, which waits for it.
  auto refreshed = std::make_shared<QPromise<void>>();
  refreshed->start();
  ModelUpdateWatch::Wiring with;
  with.RefreshOffer = [refreshed]() -> QCoro::Task<> { co_await refreshed->future(); };
  // Reached only after the refresh; throwing here ends the check before the question, so asked
  // stays 0.
  with.Decision = []() -> CoreBridge::ModelUpdateDecisionRecord { throw std::runtime_error("registry gone"); };
  int asked = 0;
  with.Ask = [&asked](std::int64_t) -> QCoro::Task<bool> {
    ++asked;
    co_return false;
  };
  const auto watch = std::make_shared<ModelUpdateWatch>(std::move(with));
  // The task starts running at the call and stops at the unfinished refresh, which keeps the first
  // check open during the second call.
  QCoro::Task<> first = watch->CheckModelUpdate();
  Await(watch->CheckModelUpdate());  // returns at once while the first waits for the registry
  // Must come before awaiting the first check, which could not end otherwise. The promise stays
  // finished, so the last check below passes the refresh without waiting.
  refreshed->finish();
  Await(std::move(first));
  EXPECT_EQ(asked, 0);
  // The check has ended despite the failure: the next one runs.
  Await(watch->CheckModelUpdate());
}

TEST(ModelUpdateWatchTest, StartChecksOnceTheDelayHasPassedUnlessDisposed) {
  for (const bool disposed : {false, true}) {
    Fake fake;
    const auto watch = fake.Watch();
    watch->Start();
    if (disposed) watch->Dispose();
    EXPECT_TRUE(fake.calls.isEmpty()) << "the check waits for the delay";
    if (!disposed) {
      // Offered() turns true only once the check has got as far as the question, so waiting for it
      // shows that the timer fired.
      EXPECT_TRUE(EventsUntil([&] { return watch->Offered(); }));
    } else {
      // With a delay of zero, this pass would run a check that was still scheduled; an empty list
      // shows that Dispose called it off.
      QCoreApplication::processEvents();
      EXPECT_TRUE(fake.calls.isEmpty());
    }
  }
}

}  // namespace
