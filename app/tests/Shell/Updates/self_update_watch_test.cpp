/*
 * Drives a SelfUpdateWatch whose every outside dependency is a callback into the fixture, so no
 * feed, installer or window is needed. Tests set the flags, then start the watch or await one
 * check or offer, and read the counters the callbacks raised. A check that is let through leads to
 * a redraw and then to the offer: a question and, if agreed to, an installation. The callbacks
 * read the flags when called, so a test may change them between steps.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QtCore/QObject>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/Updates/SelfUpdateWatch.h"
#include "await_task.h"

namespace {

// Stands for the update feed's server: the check waits until it answers.
class FeedGate : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  // Emitted by a test to let a held check go on.
  void Answered();
};

// A watch over a scripted updater that records what it was asked to do.
class SelfUpdateWatchTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture by pointer, so a watch must not be used after its test has
  // ended. Each call makes a watch with its own memory of what was offered, over the same flags
  // and counters.
  std::shared_ptr<SelfUpdateWatch> Watch() {
    SelfUpdateWatch::Wiring with;
    with.Packaged = [this] { return packaged; };
    with.AutomaticallyChecks = [this] { return automatic; };
    with.CheckDue = [this] { return due; };
    // Counted once on entry and once at the end, so a test can tell a check that is waiting at the
    // gate from one that has finished.
    with.Check = [this](CancellationToken) -> QCoro::Task<> {
      ++checks;
      if (holdCheck) co_await qCoro(&feed, &FeedGate::Answered);
      ++checksEnded;
    };
    with.Offer = [this] { return offer; };
    with.Install = [this]() -> QCoro::Task<bool> {
      ++installs;
      co_return installStarts;
    };
    with.InstallFailure = [] { return QStringLiteral("settings.about.checkFailed"); };
    with.Ask = [this](UpdateOffer asked) -> QCoro::Task<bool> {
      questions.append(asked.Version);
      co_return answer;
    };
    with.ModelUpdateBusy = [this] { return modelBusy; };
    with.Redraw = [this] { ++redraws; };
    // Only kept here; a test calls it to play the moment the installer is launched.
    with.WhenInstallerLaunched = [this](std::function<void()> then) { launched = std::move(then); };
    with.AsksToClose = [this] { ++closes; };
    // No wait before the check that follows the start; it still needs the event loop to turn.
    with.Delay = std::chrono::milliseconds(0);
    return std::make_shared<SelfUpdateWatch>(std::move(with));
  }

  bool packaged = false;
  bool automatic = true;
  bool due = false;
  bool answer = false;
  bool modelBusy = false;
  bool installStarts = true;
  // An update is ready by default; an empty optional means none was found.
  std::optional<UpdateOffer> offer = UpdateOffer{QStringLiteral("2.0"), QStringLiteral("https://x/s.exe"), {}, {}, 1};
  bool holdCheck = false;
  FeedGate feed;
  int checks = 0;
  int checksEnded = 0;
  int installs = 0;
  int redraws = 0;
  int closes = 0;
  QStringList questions;
  std::function<void()> launched;
};

// The interval is 30 * 60 * 1000 = 1,800,000 ms. Since due stays false, the question put here can
// only come from a forced check.
TEST_F(SelfUpdateWatchTest, StartChecksSoonAfterAndThenHalfHourlyAndTheInstallerClosesTheProgram) {
  const auto watch = Watch();
  watch->Start();
  EXPECT_TRUE(watch->Timer().isActive());
  EXPECT_EQ(watch->Timer().interval(), 30 * 60 * 1000);
  ASSERT_TRUE(EventsUntil([this] { return checks == 1; }));
  EXPECT_EQ(questions, QStringList{QStringLiteral("2.0")}) << "the check after start is forced";
  ASSERT_TRUE(launched);
  launched();
  EXPECT_EQ(closes, 1);
  watch->Dispose();
}

TEST_F(SelfUpdateWatchTest, ACheckThatEndsAfterTheProgramEndedTouchesNoWindow) {
  holdCheck = true;
  const auto watch = Watch();
  watch->Start();
  ASSERT_TRUE(EventsUntil([this] { return checks == 1; }));
  // Disposed while the check is suspended at the gate. The check itself still runs to its end, and
  // what would follow it must not happen.
  watch->Dispose();
  Q_EMIT feed.Answered();
  ASSERT_TRUE(EventsUntil([this] { return checksEnded == 1; }));
  // One more turn of events, so that a late redraw or question would have had its chance to show
  // before the counts are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(redraws, 0) << "the settings window it would redraw is gone";
  EXPECT_TRUE(questions.isEmpty());
}

TEST_F(SelfUpdateWatchTest, APackagedInstallationHasNoWatch) {
  packaged = true;
  const auto watch = Watch();
  watch->Start();
  EXPECT_FALSE(watch->Timer().isActive());
  QCoreApplication::processEvents();
  EXPECT_EQ(checks, 0);
  EXPECT_FALSE(launched);
  // An offer with empty fields is still an offer, so the refusal below comes from the packaging
  // and not from a lack of one.
  offer = UpdateOffer{};
  Await(watch->OfferIfReady());
  EXPECT_FALSE(watch->Offered()) << "no offer either, not even from the about section";
}

TEST_F(SelfUpdateWatchTest, ChecksOnlyWhenOnAndDueUnlessForced) {
  const auto watch = Watch();
  Await(watch->CheckIfDue(false));
  EXPECT_EQ(checks, 0) << "not due";
  due = true;
  Await(watch->CheckIfDue(false));
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(redraws, 2) << "after the check and after the offer";

  automatic = false;
  // Forcing passes over the due time only; due is still true here, so the automatic setting alone
  // holds the check back.
  Await(watch->CheckIfDue(true));
  EXPECT_EQ(checks, 1) << "automatic checks off: not even forced";
}

// Automatic checks are off throughout, which does not stop an offer. A model update puts the
// question off without using up the run's one offer, while an answer of later does use it up.
TEST_F(SelfUpdateWatchTest, TheOfferIsMadeOnceARunAndWaitsForAModelUpdate) {
  automatic = false;
  const auto watch = Watch();
  modelBusy = true;
  Await(watch->OfferIfReady());
  EXPECT_TRUE(questions.isEmpty());
  modelBusy = false;
  Await(watch->OfferIfReady());
  EXPECT_EQ(questions.size(), 1) << "the About section still offers a build already found";
  EXPECT_EQ(installs, 0) << "later";
  Await(watch->OfferIfReady());
  EXPECT_EQ(questions.size(), 1) << "no second question this run";

  answer = true;
  // A new watch stands for a new run, as the old one has already asked.
  const auto agreeing = Watch();
  Await(agreeing->OfferIfReady());
  EXPECT_EQ(installs, 1);
  offer.reset();
  const auto nothing = Watch();
  Await(nothing->OfferIfReady());
  EXPECT_FALSE(nothing->Offered());
}

TEST_F(SelfUpdateWatchTest, AnInstallationThatDoesNotStartIsLogged) {
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  answer = true;
  installStarts = false;
  // The temporary watch lives until the end of this full expression, so it outlasts the awaited
  // offer.
  Await(Watch()->OfferIfReady());
  // The logged reason is the key InstallFailure returns, and it is written exactly once.
  EXPECT_EQ(AppLog::Snapshot().filter(QStringLiteral("самообновление: установка — settings.about.checkFailed")).size(), 1);
  ReportConsentStore().Save(consent);
}

}  // namespace

#include "self_update_watch_test.moc"
