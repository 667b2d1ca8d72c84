/*
 * Checks how DictationMicrophone picks, keeps and drops a microphone, using endpoints that the
 * fixture's driver adds and removes. A test sets a default device, may store a choice through
 * DictationMicrophoneStore, then opens, prewarms or reviews the microphone and reads the outcome
 * from CachedId, Description or Warm. Reviews can finish later on the UI thread, so their results
 * are awaited by running its events.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Shell/Dictation/DictationMicrophone.h"
#include "Windows/WasapiCapture.h"
#include "Windows/desk_fixture.h"

namespace {

class DictationMicrophoneTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // A choice left in this file would take precedence over the default device that the tests set
    // through the driver.
    QFile::remove(AppFolders::InRoot(QStringLiteral("dictation-microphone.json")));
  }
  void TearDown() override {
    QFile::remove(AppFolders::InRoot(QStringLiteral("dictation-microphone.json")));
    DeskTest::TearDown();
  }
  static QString Id(const std::u16string& id) { return QString::fromStdU16String(id); }
  static void Choose(const std::u16string& id) {
    DictationMicrophoneStore().Save({Id(id), std::nullopt, true});
  }
  // Runs the UI thread's events until `done` or 5 s.
  static bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition that came true in the last round still counts
    // even if the deadline has passed.
    return done();
  }
};

TEST_F(DictationMicrophoneTest, ResolvedOnceThenForgottenWhenItsDeviceGoes) {
  const auto usb = driver.AddMicrophone(u"USB Mic");
  const auto headset = driver.AddMicrophone(u"Headset");
  driver.SetDefault(headset);
  // The choice differs from the default device, so finding the USB id in the cache proves that the
  // stored choice wins.
  Choose(usb);
  DictationMicrophone microphone;
  EXPECT_EQ(microphone.OpenDictationMicrophone() != nullptr, true);
  EXPECT_EQ(microphone.CachedId(), Id(usb));
  ASSERT_TRUE(microphone.Description());
  EXPECT_EQ(microphone.Description()->Name, QStringLiteral("USB Mic"));

  // Later openings take the kept microphone without asking again.
  Choose(headset);
  microphone.OpenDictationMicrophone();
  EXPECT_EQ(microphone.CachedId(), Id(usb));

  // A device change while the session is busy waits for it to be idle.
  bool busy = true;
  // Captures the flag by reference, so clearing it later is seen without setting the hook again.
  microphone.SessionBusy = [&busy] { return busy; };
  driver.RemoveEndpoint(usb);
  microphone.ReviewMicrophoneAfterSystemChange();
  EXPECT_EQ(microphone.CachedId(), Id(usb));
  busy = false;
  // Runs the review that was put off. By now both the stored choice and the default name the
  // headset, so the resolve ends there.
  microphone.OnSessionIdle();
  EXPECT_TRUE(WaitFor([&] { return microphone.CachedId() == Id(headset); }));
  microphone.Dispose();
}

// A dictation of its own keeps the stream warm through the 30 s review; only subtitles or a
// meeting, which listen to their own source, leave it alone.
TEST_F(DictationMicrophoneTest, TheKeepAliveReviewStandsAsideOnlyForAnotherRunsSource) {
  driver.SetDefault(driver.AddMicrophone(u"USB Mic"));
  DictationMicrophone dictating;
  dictating.SessionBusy = [] { return true; };
  dictating.ReviewMicrophoneKeepAlive();
  EXPECT_TRUE(WaitFor([&] { return dictating.Warm(); })) << "a recording dictation does not hold the review back";
  dictating.Dispose();

  DictationMicrophone aside;
  aside.SessionBusy = [] { return true; };
  // SessionBusy answers true just as in the first half, so it is the other run's source that must
  // hold back both the prewarm and the review.
  aside.OtherRunListening = [] { return true; };
  aside.PrewarmDictationMicrophone();
  aside.ReviewMicrophoneKeepAlive();
  aside.Dispose();  // waits for any resolve it started
  EXPECT_EQ(aside.CachedId(), std::nullopt);
  EXPECT_FALSE(aside.Warm());
}

TEST_F(DictationMicrophoneTest, WithoutAnyMicrophoneTheOpeningFails) {
  DictationMicrophone microphone;
  try {
    microphone.OpenDictationMicrophone();
    FAIL() << "opened without a microphone";
  } catch (const SystemFailureException& failure) {
    // Only a fragment of the message is compared, so the wording around it may change.
    EXPECT_TRUE(failure.Message().contains(QStringLiteral("микрофона в системе не нашлось")));
  }
  EXPECT_EQ(microphone.CachedId(), std::nullopt);
}

TEST_F(DictationMicrophoneTest, AStaleCacheIsResolvedAgainWithinTheSameOpening) {
  const auto usb = driver.AddMicrophone(u"USB Mic");
  const auto headset = driver.AddMicrophone(u"Headset");
  driver.SetDefault(headset);
  DictationMicrophone microphone;
  Choose(usb);
  microphone.ResolveMicrophone();
  // The cache still names the USB microphone and no review is requested, so the opening itself has
  // to notice the loss. The stored choice is gone too, which leaves the default headset.
  driver.RemoveEndpoint(usb);
  EXPECT_NE(microphone.OpenDictationMicrophone(), nullptr);
  EXPECT_EQ(microphone.CachedId(), Id(headset));
}

}  // namespace
