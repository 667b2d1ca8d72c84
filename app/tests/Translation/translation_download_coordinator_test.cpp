// The download coordinator's jobs and waiters over a download the test drives by hand.
#include <gtest/gtest.h>

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>

#include "Foundation/SystemFailureException.h"
#include "Translation/TranslationDownloadCoordinator.h"
#include "await_task.h"

namespace {

const QString kModel = QStringLiteral("opus/ru-en");

// A download that reports its fractions, waits until the test lets it end, then ends as cancelled
// when its job was, or fails when told to.
struct HandDownload {
  int started = 0;
  // Sent one after another before the wait, so the last one is what Progress shows while the
  // download is held.
  std::vector<double> fractions;
  // Read after the release, not at the start, so a test may set or clear it while the download is
  // already running.
  std::exception_ptr failure;
  // Replaced by every run, so Running and Finish refer to the latest download.
  std::shared_ptr<QPromise<void>> release;

  bool Running() const { return release && !release->future().isFinished(); }
  void Finish() { release->finish(); }
};

// Works through a pointer to the fixture's HandDownload, which therefore has to outlive the run.
QCoro::Task<> RunByHand(HandDownload* hand, TranslationDownloadCoordinator::FractionSink sink, CancellationToken cancel) {
  ++hand->started;
  // The coroutine keeps its own share of the promise. A QPromise destroyed before it finishes
  // cancels its future, so resetting the struct must not be what ends the wait.
  auto release = std::make_shared<QPromise<void>>();
  release->start();
  hand->release = release;
  for (const double fraction : hand->fractions) sink(fraction);
  co_await release->future();
  // Cancellation is checked before the failure, so a run that has both ends as cancelled. The test
  // of the last caller depends on this order.
  cancel.ThrowIfCancellationRequested();
  if (hand->failure) std::rethrow_exception(hand->failure);
}

// A call that runs by itself; its answer is none until it completes.
struct Call {
  std::optional<bool> answer;
  QCoro::Task<> running;
};

// The task is taken by value so that it lives in this coroutine's frame for as long as it is
// awaited.
QCoro::Task<> Keep(QCoro::Task<bool> task, Call* call) { call->answer = co_await task; }

// Holds a share of the coordinator across the wait, and sets the flag after the removal has
// completed, which lets a test see that it is still pending.
QCoro::Task<> Remove(std::shared_ptr<TranslationDownloadCoordinator> coordinator, bool* removed) {
  co_await coordinator->RemoveAsync(kModel);
  *removed = true;
}

class TranslationDownloadCoordinatorTest : public ::testing::Test {
 protected:
  // The callbacks read `installed` and `hand` through the fixture when they are called, so a test
  // can change both between calls.
  std::shared_ptr<TranslationDownloadCoordinator> coordinator = std::make_shared<TranslationDownloadCoordinator>(
      [this](const QString&) { return installed; },
      [this](QString, TranslationDownloadCoordinator::FractionSink sink, CancellationToken cancel) {
        return RunByHand(&hand, std::move(sink), std::move(cancel));
      });
  HandDownload hand;
  bool installed = false;
  int changes = 0;
  QMetaObject::Connection counting =
      QObject::connect(coordinator.get(), &TranslationDownloadCoordinator::Changed, [this] { ++changes; });

  void Start(Call& call, CancellationToken cancel = {}, std::function<bool()> admission = [] { return true; }) {
    call.running = Keep(coordinator->PrepareAsync(kModel, std::move(admission), std::move(cancel)), &call);
  }
  // The assertion returns from this helper alone. It also keeps Finish from being called on a
  // missing or already finished promise.
  void EndDownload() {
    ASSERT_TRUE(hand.Running());
    hand.Finish();
  }
};

TEST_F(TranslationDownloadCoordinatorTest, CallersOfOneModelShareOneDownloadAndItsOutcome) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    // Clears the count and the promise of the round before, so `started` has to come to exactly 1
    // again for the two callers.
    hand = {};
    hand.fractions = {0.25, 0.5};
    if (fails) hand.failure = std::make_exception_ptr(SystemFailureException::Refused(QStringLiteral("файла словаря нет на раздаче: 404")));
    Call first, second;
    Start(first);
    Start(second);
    ASSERT_TRUE(EventsUntil([&] { return hand.Running(); }));
    EXPECT_EQ(hand.started, 1);
    // Progress holds the latest fraction, 0.5, not a sum of 0.25 and 0.5. Once the job has ended
    // it goes back to no job and 0.0.
    EXPECT_EQ(coordinator->Progress(kModel), std::make_pair(true, 0.5));
    EndDownload();
    ASSERT_TRUE(EventsUntil([&] { return first.answer && second.answer; }));
    EXPECT_EQ(*first.answer, !fails);
    EXPECT_EQ(*second.answer, !fails);
    EXPECT_EQ(coordinator->Progress(kModel), std::make_pair(false, 0.0));
    EXPECT_EQ(coordinator->Failure(kModel), fails ? std::optional(QStringLiteral("downloads.failure.notFound")) : std::nullopt);
  }
}

TEST_F(TranslationDownloadCoordinatorTest, AFailureKeyStaysUntilASuccessOrARemoval) {
  hand.failure = std::make_exception_ptr(SystemFailureException::Refused(QStringLiteral("скачалось не то: сумма")));
  Call failed;
  Start(failed);
  // There is no wait before this call: the download is expected to be running by the time Start
  // returns.
  EndDownload();
  ASSERT_TRUE(EventsUntil([&] { return failed.answer.has_value(); }));
  EXPECT_EQ(coordinator->Failure(kModel), QStringLiteral("downloads.failure.corrupted"));

  hand.failure = nullptr;
  Call again;
  Start(again);
  ASSERT_TRUE(EventsUntil([&] { return hand.Running(); }));
  // A retry under way does not clear the old key; the success below does.
  EXPECT_EQ(coordinator->Failure(kModel), QStringLiteral("downloads.failure.corrupted"));
  EndDownload();
  ASSERT_TRUE(EventsUntil([&] { return again.answer.has_value(); }));
  EXPECT_TRUE(*again.answer);
  EXPECT_FALSE(coordinator->Failure(kModel));

  hand.failure = std::make_exception_ptr(SystemFailureException::Refused(QStringLiteral("x")));
  Call third;
  Start(third);
  EndDownload();
  ASSERT_TRUE(EventsUntil([&] { return third.answer.has_value(); }));
  ASSERT_TRUE(coordinator->Failure(kModel));
  // No job is running at this point, so the removal has nothing to cancel and just forgets the
  // failure.
  Await(coordinator->RemoveAsync(kModel));
  EXPECT_FALSE(coordinator->Failure(kModel));
}

// A caller that gives up leaves at once; the download goes on for the others and is cancelled only
// when the last one leaves, which records no failure. A caller arriving while that cancellation
// winds down waits for it and starts a fresh download.
TEST_F(TranslationDownloadCoordinatorTest, TheLastCallerToLeaveCancelsTheDownload) {
  CancellationSource firstGivesUp, secondGivesUp;
  Call first, second;
  Start(first, firstGivesUp.Token());
  Start(second, secondGivesUp.Token());
  ASSERT_TRUE(EventsUntil([&] { return hand.Running(); }));

  firstGivesUp.Cancel();
  ASSERT_TRUE(EventsUntil([&] { return first.answer.has_value(); }));
  EXPECT_FALSE(*first.answer);
  EXPECT_TRUE(hand.Running());

  // Set while the download is running. Because RunByHand looks at cancellation first, this failure
  // must not surface, and no key is recorded below.
  hand.failure = std::make_exception_ptr(SystemFailureException::Refused(QStringLiteral("x")));
  secondGivesUp.Cancel();
  ASSERT_TRUE(EventsUntil([&] { return second.answer.has_value(); }));
  EXPECT_FALSE(*second.answer);

  Call third;
  Start(third);
  // Gives the third caller a chance to start too early. The cancelled run is still held by its
  // promise, so the count has to stay at 1.
  QCoreApplication::processEvents();
  EXPECT_EQ(hand.started, 1);
  EndDownload();
  ASSERT_TRUE(EventsUntil([&] { return hand.started == 2 && hand.Running(); }));
  EXPECT_FALSE(coordinator->Failure(kModel));
  // The second run has already started, but it reads the failure on release, so clearing it here
  // is in time for a success.
  hand.failure = nullptr;
  EndDownload();
  ASSERT_TRUE(EventsUntil([&] { return third.answer.has_value(); }));
  EXPECT_TRUE(*third.answer);
}

// Admission is asked before anything else, and again of every waiter when the download starts.
TEST_F(TranslationDownloadCoordinatorTest, AdmissionAndInstalledModelsAnswerWithoutADownload) {
  installed = true;
  EXPECT_TRUE(Await(coordinator->PrepareAsync(kModel, [] { return true; })));
  // A refused admission answers no even though the model is installed, which shows that it is
  // asked first.
  EXPECT_FALSE(Await(coordinator->PrepareAsync(kModel, [] { return false; })));

  installed = false;
  int asked = 0;
  // Answers yes to the first question and no to the second, so the caller passes the entry check
  // and is dropped just before the download would start.
  EXPECT_FALSE(Await(coordinator->PrepareAsync(kModel, [&] { return ++asked == 1; })));
  EXPECT_EQ(asked, 2);
  CancellationSource cancelled;
  cancelled.Cancel();
  EXPECT_FALSE(Await(coordinator->PrepareAsync(kModel, [] { return true; }, cancelled.Token())));
  // None of the answers above started a download or raised Changed.
  EXPECT_EQ(hand.started, 0);
  EXPECT_EQ(changes, 0);
  // An empty id or an empty admission function is a mistake of the caller and throws instead of
  // answering no.
  EXPECT_THROW(Await(coordinator->PrepareAsync(QString(), [] { return true; })), std::invalid_argument);
  EXPECT_THROW(Await(coordinator->PrepareAsync(kModel, {})), std::invalid_argument);
}

TEST_F(TranslationDownloadCoordinatorTest, RemovingCancelsTheJobAndCompletesWhenItHasEnded) {
  Call waiting;
  Start(waiting);
  ASSERT_TRUE(EventsUntil([&] { return hand.Running(); }));
  bool removed = false;
  auto removing = Remove(coordinator, &removed);
  QCoreApplication::processEvents();
  // The job has been told to cancel but is still held by its promise, so the removal must not have
  // completed yet.
  EXPECT_FALSE(removed);
  EndDownload();
  ASSERT_TRUE(EventsUntil([&] { return removed && waiting.answer.has_value(); }));
  // The waiter is answered no, and the cancellation leaves no failure key.
  EXPECT_FALSE(*waiting.answer);
  EXPECT_FALSE(coordinator->Failure(kModel));
  // No job: it completes at once.
  Await(coordinator->RemoveAsync(QStringLiteral("opus/other")));
}

}  // namespace
