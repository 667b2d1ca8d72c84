// The owner's channel over a scripted microphone, cutter and recogniser: phrases timed on the
// meeting clock, a recogniser that is not there yet, empty phrases, no microphone, stopping and
// switching microphones.
#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <mutex>
#include <stdexcept>

#include "Foundation/SystemFailureException.h"
#include "Meetings/MeetingOwnVoice.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using Phrase = MeetingOwnChannel::Phrase;

// A microphone driven by hand: the channel leaves its callback here, and the test pushes blocks
// through it with Say, on the test's own thread.
class ScriptedMicrophone : public SampleCapture {
 public:
  void Start(OnSamples onSamples, OnFailed) override {
    const std::lock_guard guard(lock);
    deliver = std::move(onSamples);
  }
  // Only raises the flag. The callback stays in place, so a non-empty deliver means that Start was
  // called at some time, even after a stop.
  void Stop() override { stopped = true; }
  void Say(std::size_t samples) {
    OnSamples call;
    {
      // The callback is copied under the lock and called after it is released, so the channel's
      // code never runs while this lock is held. Samples said before Start are dropped.
      const std::lock_guard guard(lock);
      call = deliver;
    }
    if (call) call(std::vector<float>(samples, 0.1f));
  }
  std::mutex lock;
  OnSamples deliver;
  std::atomic<bool> stopped{false};
};

// Cuts a phrase of every 8,192 samples it was given, and the rest when flushed.
class CountingCutter : public MeetingOwnVoice::Cutter {
 public:
  void Accept(const std::vector<float>& block) override {
    pending.insert(pending.end(), block.begin(), block.end());
    // The size is checked after the whole block has been added, and Cut takes all that is pending:
    // blocks of 5000 and 5000 samples would give one segment of 10000, not one of 8192 and a
    // remainder.
    if (pending.size() >= 8192) Cut();
  }
  std::optional<Segment> Take() override {
    if (cut.empty()) return std::nullopt;
    Segment segment = std::move(cut.front());
    cut.erase(cut.begin());
    return segment;
  }
  void Flush() override {
    if (!pending.empty()) Cut();
  }

 private:
  void Cut() {
    cut.push_back({pending, position});
    // Counts the samples already cut, which is where the next segment starts. Cuts of 8192, 8192
    // and 4096 samples start at 0, 8192 and 16384, or 0, 0.512 and 1.024 s at 16000 samples a
    // second.
    position += static_cast<std::int64_t>(pending.size());
    pending.clear();
  }
  std::vector<float> pending;
  std::vector<Segment> cut;
  std::int64_t position = 0;
};

class OwnVoiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<MeetingOwnVoice> Channel(MeetingOwnVoice::OpenCapture open) {
    return std::make_shared<MeetingOwnVoice>(
        std::move(open), [] { return std::make_unique<CountingCutter>(); },
        [this](const std::vector<float>&) -> std::optional<QString> {
          // Checked before the other switches, so a broken recogniser throws even while
          // recognizerOpen is still false.
          if (recognizerBroken) throw std::runtime_error("распознаватель сломался");
          while (recognizerHeld) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          // No value means "not ready", which differs from a blank text. The phrase is not counted
          // here, so numbering begins with the first one really recognised.
          if (!recognizerOpen) return std::nullopt;
          const int heard = ++recognized;
          // The second phrase comes back as spaces only, so a test with three phrases expects the
          // texts numbered 1 and 3.
          return heard == 2 ? u"  "_s : u"фраза %1"_s.arg(heard);
        },
        [this] { return clock.load(); },
        [this](const QString& line) {
          // Lines may come from the channel's worker while the test reads the log, so both sides
          // take logLock, and Log returns a copy.
          const std::lock_guard guard(logLock);
          log.append(line);
        },
        16000, [] { return false; });
  }
  QStringList Log() {
    const std::lock_guard guard(logLock);
    return log;
  }

  std::shared_ptr<ScriptedMicrophone> microphone = std::make_shared<ScriptedMicrophone>();
  std::atomic<bool> recognizerOpen{false};
  std::atomic<bool> recognizerBroken{false};
  std::atomic<bool> recognizerHeld{false};
  std::atomic<int> recognized{0};
  // The meeting clock in seconds. It moves only when a test sets it, so any time past 10.0 in a
  // phrase comes from counting samples.
  std::atomic<double> clock{10.0};
  std::mutex logLock;
  QStringList log;
};

// Polls for about 3 seconds at most, then gives the condition's last answer. The condition is
// evaluated again after it has come true, so it must be repeatable and free of side effects.
bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return condition();
}

TEST_F(OwnVoiceTest, PhrasesWaitForTheRecogniserAndKeepTheTimesTheyWereCutWith) {
  auto channel = Channel([this] { return microphone; });
  std::vector<double> tapped;
  channel->SetSampleTap([&](const std::vector<float>&, double at) { tapped.push_back(at); });
  channel->Start();
  ASSERT_TRUE(Eventually([&] { return channel->Listening(); }));
  microphone->Say(8192);
  microphone->Say(8192);
  // Nothing can be polled for when the expected result is that no phrase appears, so the worker is
  // simply given time to try.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(channel->TakeReady().empty()) << "no recogniser yet: the phrases wait";

  recognizerOpen = true;
  microphone->Say(4096);  // cut by the final flush
  // The wait lets the worker flush the last 4096 samples and recognise all three phrases before
  // the results are read.
  channel->Stop(std::chrono::seconds(5));
  EXPECT_TRUE(microphone->stopped);
  EXPECT_FALSE(channel->Listening());
  ASSERT_EQ(tapped.size(), 3);
  // The clock stands at 10.0 throughout: 8192 / 16000 = 0.512 s for each full block, and the last
  // 4096 samples add 0.256 s, ending at 11.28.
  EXPECT_DOUBLE_EQ(tapped[1], 10.512);
  EXPECT_DOUBLE_EQ(tapped[2], 11.024);
  const std::vector<Phrase> phrases = channel->TakeReady();
  ASSERT_EQ(phrases.size(), 2) << "the blank one is no phrase";
  EXPECT_EQ(phrases[0].Text, u"фраза 1"_s);
  EXPECT_DOUBLE_EQ(phrases[0].Start, 10.0);
  EXPECT_DOUBLE_EQ(phrases[0].End, 10.512);
  EXPECT_EQ(phrases[1].Text, u"фраза 3"_s);
  EXPECT_DOUBLE_EQ(phrases[1].Start, 11.024);
  EXPECT_DOUBLE_EQ(phrases[1].End, 11.28);
  channel->Dispose();
  const QStringList lines = Log();
  EXPECT_TRUE(lines.contains(u"встреча: свой голос пишется с микрофона"_s));
  // 20480 samples are 1.28 s, logged as 1. The blank phrase is counted among the three as well as
  // on its own.
  EXPECT_TRUE(lines.contains(u"встреча: свой канал выслушал 1 с звука, фраз 3, пустых 1, разбор занял 0.0 с"_s)) << lines.join(u'\n').toStdString();
  EXPECT_FALSE(lines.join(u' ').contains(u"фраза"_s)) << "no speech in the log";
}

TEST_F(OwnVoiceTest, WithoutAMicrophoneTheChannelEndsAndSaysWhy) {
  auto channel = Channel([]() -> std::shared_ptr<SampleCapture> {
    throw SystemFailureException::Refused(u"микрофона в системе не нашлось"_s);
  });
  channel->Start();
  ASSERT_TRUE(Eventually([&] { return !Log().isEmpty(); }));
  ASSERT_EQ(Log().size(), 1);
  EXPECT_TRUE(Log()[0].startsWith(u"встреча: свой голос не пишется — "_s));
  EXPECT_TRUE(Log()[0].endsWith(u"микрофона в системе не нашлось"_s));
  EXPECT_FALSE(channel->Listening());
  EXPECT_FALSE(Await(channel->SwitchTo(u"mic-2"_s))) << "the channel has ended";
  channel->Dispose();
}

TEST_F(OwnVoiceTest, AWorkerThatFailsAfterItsMicrophoneOpenedStopsListeningAndClosesIt) {
  auto channel = Channel([this] { return microphone; });
  channel->Start();
  ASSERT_TRUE(Eventually([&] { return channel->Listening(); }));
  recognizerBroken = true;
  // A full 8192 samples are needed for a cut; a shorter block would stay pending and never reach
  // the broken recogniser.
  microphone->Say(8192);
  ASSERT_TRUE(Eventually([&] { return !channel->Listening(); })) << "a dead channel is not shown listening";
  EXPECT_TRUE(microphone->stopped);
  EXPECT_TRUE(Log().contains(u"встреча: свой голос не пишется — распознаватель сломался"_s)) << Log().join(u'\n').toStdString();
  channel->Dispose();
}

TEST_F(OwnVoiceTest, StoppedBeforeItOpenedTheChannelNeverStartsItsMicrophone) {
  auto channel = Channel([this] { return microphone; });
  channel->Stop(std::chrono::seconds(1));
  channel->Stop(std::chrono::seconds(1));  // at once
  EXPECT_FALSE(Await(channel->SwitchTo(std::nullopt)));
  channel->Start();
  channel->Dispose();
  // Only ScriptedMicrophone::Start fills deliver, so an empty one proves that the later Start did
  // not open the microphone.
  EXPECT_FALSE(microphone->deliver) << "never started";
  EXPECT_TRUE(channel->TakeReady().empty());
}

// A meeting's end stops the channel with its own wait and then disposes it: a worker still busy
// after that wait costs the end no further second.
TEST_F(OwnVoiceTest, DisposingAfterAStopThatWaitedLongEnoughWaitsNoMore) {
  auto channel = Channel([this] { return microphone; });
  channel->Start();
  ASSERT_TRUE(Eventually([&] { return channel->Listening(); }));
  recognizerOpen = true;
  // Set before the samples are said, so the worker is caught inside the recogniser and outlasts
  // the 1200 ms given to Stop.
  recognizerHeld = true;
  microphone->Say(8192);
  channel->Stop(std::chrono::milliseconds(1200));
  EXPECT_TRUE(Log().contains(u"встреча: последняя своя фраза не успела разобраться"_s));
  const auto disposing = std::chrono::steady_clock::now();
  channel->Dispose();
  EXPECT_LT(std::chrono::steady_clock::now() - disposing, std::chrono::milliseconds(500));

  recognizerHeld = false;
  // The worker keeps its own reference to the channel while it runs, so a count of one shows it
  // has ended. The recogniser uses this fixture's fields, so it has to end before the test does.
  ASSERT_TRUE(Eventually([&] { return channel.use_count() == 1; })) << "the worker ends on its own";
  EXPECT_EQ(channel->TakeReady().size(), 1u) << "and still hands in its last phrase";
}

TEST_F(OwnVoiceTest, SwitchingMicrophonesRestartsTheTimesAtTheSwitch) {
  auto channel = Channel([this] { return microphone; });
  auto second = std::make_shared<ScriptedMicrophone>();
  // Serves switches only: the first microphone comes from the opener given to Channel, which is
  // why mic-1 is heard although this answers null for it.
  channel->OpenMicrophone = [&](const QString& id) -> std::shared_ptr<SampleCapture> {
    return id == u"mic-2"_s ? second : nullptr;
  };
  channel->SetMicrophoneId(u"mic-1"_s);
  channel->Start();
  ASSERT_TRUE(Eventually([&] { return channel->Listening(); }));
  recognizerOpen = true;

  EXPECT_FALSE(Await(channel->SwitchTo(u"unknown"_s)));
  EXPECT_EQ(channel->MicrophoneId(), u"mic-1"_s) << "a failed switch keeps the microphone";
  // Switching to no microphone succeeds and closes the current one, but the channel lives on and
  // can take mic-2 later.
  EXPECT_TRUE(Await(channel->SwitchTo(std::nullopt)));
  EXPECT_EQ(channel->MicrophoneId(), std::nullopt);
  EXPECT_FALSE(channel->Listening());
  EXPECT_TRUE(microphone->stopped);

  // Moved before the switch, so a start of exactly 20.0 shows that the new microphone's times
  // begin at the switch and do not count on from 10.0.
  clock = 20.0;
  EXPECT_TRUE(Await(channel->SwitchTo(u"mic-2"_s)));
  EXPECT_EQ(channel->MicrophoneId(), u"mic-2"_s);
  EXPECT_TRUE(channel->Listening());
  second->Say(8192);
  channel->Stop(std::chrono::seconds(5));
  const std::vector<Phrase> phrases = channel->TakeReady();
  ASSERT_EQ(phrases.size(), 1);
  EXPECT_EQ(phrases[0].Start, 20.0);
  EXPECT_TRUE(Log().contains(u"встреча: микрофон не сменился — нет способа открыть микрофон"_s));
  channel->Dispose();
}

}  // namespace
