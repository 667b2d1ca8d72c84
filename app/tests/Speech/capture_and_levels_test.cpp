// What stands between a capture and the recogniser: the early buffer, the level measures, the
// audio tail and the last dictations kept for a report.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <cmath>

#include "Foundation/SystemFailureException.h"
#include "Speech/BufferedCapture.h"
#include "Speech/CaptureTailFrames.h"
#include "Speech/InputGain.h"
#include "Speech/LastDictationKeeper.h"
#include "Speech/MicrophoneMonitors.h"

namespace {

using namespace Qt::StringLiterals;

// A capture that delivers what the test hands it, on the test's thread.
class ScriptedCapture : public SampleCapture {
 public:
  // Deliver and Fail call what is stored here, so they can be used only after Start has run.
  void Start(OnSamples onSamples, OnFailed onFailed) override {
    deliver_ = std::move(onSamples);
    fail_ = std::move(onFailed);
  }
  void Stop() override { ++stops; }
  void Deliver(std::vector<float> chunk) { deliver_(std::move(chunk)); }
  void Fail() { fail_(std::make_exception_ptr(std::runtime_error("device gone"))); }
  int stops = 0;

 private:
  OnSamples deliver_;
  OnFailed fail_;
};

TEST(BufferedCapture, KeepsTheWarmUpInOrderThenForwards) {
  auto inner = std::make_shared<ScriptedCapture>();
  BufferedCapture buffered(inner, 16000);
  // Each chunk is one second at 16000 samples a second, filled with its own index to show the
  // order later. They arrive before buffered.Start, so the buffer must have started the inner
  // capture when it was constructed. Twelve chunks make the 192000 samples held; the thirteenth,
  // with value 12, is dropped.
  for (int i = 0; i < 13; ++i) inner->Deliver(std::vector<float>(16000, static_cast<float>(i)));
  EXPECT_EQ(buffered.Buffered(), (std::pair<std::int64_t, bool>{192000, true})) << "twelve seconds, then dropped";
  std::vector<float> firsts;
  std::exception_ptr failure;
  // The failure comes while nobody listens yet, so it has to be held until Start brings a callback
  // for it.
  inner->Fail();
  buffered.Start([&](std::vector<float> chunk) { firsts.push_back(chunk.front()); },
                 [&](std::exception_ptr f) { failure = f; });
  inner->Deliver({99});
  // The chunks keep their boundaries, one call for each, so there is one first sample per chunk.
  // The missing 12 is the dropped chunk, and 99 came straight through after the replay.
  EXPECT_EQ(firsts, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99}));
  EXPECT_TRUE(failure) << "a failure before the consumer came is handed over too";
  // The buffered audio can be handed over once only; a second consumer gets a Busy failure instead
  // of a partial recording.
  try {
    buffered.Start([](std::vector<float>) {}, {});
    ADD_FAILURE() << "a second start";
  } catch (const SystemFailureException& busy) {
    EXPECT_EQ(busy.Kind(), SystemFailureKind::Busy);
    EXPECT_EQ(busy.Reason(), u"буфер захвата уже разобран"_s);
  }
  buffered.Stop();
  // Exactly one stop reaches the inner capture: neither the failure nor the refused second start
  // caused one.
  EXPECT_EQ(inner->stops, 1);
}

TEST(InputGain, LevelsAndAttenuation) {
  const std::vector<float> zeros(16000, 0.0f);
  // Digital silence has a finite floor of -180, whereas no samples at all give an infinite level.
  EXPECT_DOUBLE_EQ(InputGain::ActiveSpeechLevelDBFS(zeros, 16000), -180);
  EXPECT_EQ(InputGain::Attenuated(zeros, 16000), zeros);
  EXPECT_TRUE(std::isinf(InputGain::ActiveSpeechLevelDBFS({}, 16000)));
  // Shorter than one frame: the level of all samples.
  EXPECT_NEAR(InputGain::ActiveSpeechLevelDBFS({0.5f, -0.5f}, 16000), 10 * std::log10(0.25), 1e-9);
  // Every frame equally loud: no frame stands out of the noise, so the loudest frame's level.
  const std::vector<float> hot(16000, 0.9f);
  EXPECT_NEAR(InputGain::ActiveSpeechLevelDBFS(hot, 16000), 10 * std::log10(0.81), 1e-6);
  const auto quieter = InputGain::Attenuated(hot, 16000);
  ASSERT_EQ(quieter.size(), hot.size());
  // The rule's decibels are a positive amount to take off, hence the division by -20 for an
  // amplitude. A rule of 6 dB, for example, would multiply by about 0.501 and turn 0.9 into about
  // 0.451.
  EXPECT_NEAR(quieter[0], 0.9 * std::pow(10.0, InputGain::Rule().decibels / -20), 1e-6);
  // These samples lie at about -60 dB, and quiet input comes back unchanged.
  EXPECT_EQ(InputGain::Attenuated({0.001f, 0.001f}, 16000), (std::vector<float>{0.001f, 0.001f}));
}

TEST(MicrophoneMonitors, OverloadNeedsFiveOfTheLastEightBlocks) {
  MicrophoneOverloadMonitor monitor(16000);
  const std::vector<float> clipping(16000, 0.99f);
  const std::vector<float> clean(16000, 0.1f);
  // Each Observe call counts as one block here. Five clipping blocks are enough in number, but no
  // verdict is given until the window of eight is full.
  for (int i = 0; i < 5; ++i) monitor.Observe(clipping);
  EXPECT_FALSE(monitor.IsOverloaded()) << "fewer than eight blocks heard";
  for (int i = 0; i < 3; ++i) monitor.Observe(clean);
  EXPECT_TRUE(monitor.IsOverloaded());
  // The ninth block pushes out the oldest clipping one, which leaves four of eight. The peak below
  // is that of the newest block, not the highest in the window.
  monitor.Observe(clean);
  EXPECT_FALSE(monitor.IsOverloaded()) << "four of the last eight";
  EXPECT_FLOAT_EQ(monitor.LastPeak(), 0.1f);
}

TEST(MicrophoneMonitors, FirstSoundAndTheQuietCheck) {
  DictationMicrophoneMonitor monitor(16000);
  int firstSounds = 0;
  std::vector<CoreBridge::QuietMicVerdict> verdicts;
  // A connection to a lambda without a context object runs in the emitting thread at once, so the
  // counters can be read as soon as Feed returns.
  QObject::connect(&monitor, &DictationMicrophoneMonitor::FirstSound, [&] { ++firstSounds; });
  QObject::connect(&monitor, &DictationMicrophoneMonitor::Checked,
                   [&](const CoreBridge::QuietMicVerdict& verdict) { verdicts.push_back(verdict); });
  const std::vector<float> zeros(1600, 0.0f);
  monitor.Feed(zeros.data(), 1600, false);
  EXPECT_EQ(firstSounds, 0) << "exact zeros are no sound";
  const std::vector<float> quiet(16000 * 10, 0.001f);
  // The last argument tells whether the detector hears speech. Ten seconds of faint signal count
  // as a first sound, but without speech they lead to no microphone verdict.
  monitor.Feed(quiet.data(), static_cast<std::int32_t>(quiet.size()), false);
  EXPECT_EQ(firstSounds, 1);
  EXPECT_TRUE(verdicts.empty()) << "the detector never heard speech";
  monitor.Feed(quiet.data(), static_cast<std::int32_t>(quiet.size()), true);
  monitor.Feed(quiet.data(), static_cast<std::int32_t>(quiet.size()), true);
  ASSERT_EQ(verdicts.size(), 1u) << "checked once per dictation";
  EXPECT_TRUE(verdicts[0].Quiet);
  EXPECT_EQ(firstSounds, 1);
}

TEST(CaptureTailFrames, SilentFramesHaveNoValueAndTheWaitEnds) {
  const auto constants = CoreBridge::CaptureTailConstants();
  CaptureTailFrames frames(16000);
  const auto frameLength = static_cast<std::size_t>(16000 * constants.FrameSeconds);
  // Two frames: the first stays at exact zero, the second is filled with 0.1. Zero power has no
  // finite logarithm, so the first frame has no value; the second has a mean square of 0.01, which
  // is -20 dB.
  std::vector<float> audio(frameLength * 2, 0.0f);
  std::fill(audio.begin() + static_cast<std::ptrdiff_t>(frameLength), audio.end(), 0.1f);
  frames.Feed(audio.data(), static_cast<std::int64_t>(audio.size()));
  const auto decibels = frames.FrameDecibels();
  ASSERT_EQ(decibels.size(), 2u);
  EXPECT_FALSE(decibels[0].has_value());
  EXPECT_NEAR(*decibels[1], 10 * std::log10(0.01), 1e-4);

  double waited = 0;
  const auto delay = [&](double seconds) -> QCoro::Task<void> {
    waited += seconds;
    co_return;
  };
  // The first callback reports speech every time, so only the upper limit ends the wait. The
  // second never does, and the wait lasts just the grace period.
  QCoro::waitFor(CaptureTailFrames::WaitAsync([] { return true; }, delay));
  EXPECT_NEAR(waited, constants.ExtraMaxSeconds, 1e-9) << "a speaker who never stops";
  waited = 0;
  QCoro::waitFor(CaptureTailFrames::WaitAsync([] { return false; }, delay));
  EXPECT_NEAR(waited, constants.GraceSeconds, 1e-9);
}

TEST(LastDictationKeeper, KeepsThreeAndOnlyShortAudio) {
  LastDictationKeeper keeper;
  // Four dictations for three places: "one" falls out, and the snapshot lists the newest first.
  for (const QString& text : {u"one"_s, u"two"_s, u"three"_s, u"four"_s}) {
    keeper.Begin();
    keeper.Hear({0.1f, 0.2f});
    keeper.Finish(text, std::nullopt, std::nullopt);
  }
  auto kept = keeper.Snapshot();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].Recognized, u"four"_s);
  EXPECT_EQ(kept[2].Recognized, u"two"_s);
  EXPECT_EQ(kept[0].Samples, (std::vector<float>{0.1f, 0.2f}));

  keeper.Begin();
  // One sample more than 600 seconds. The audio is then given up as a whole, the short chunk that
  // follows does not start it again, and the texts are still kept.
  keeper.Hear(std::vector<float>(600 * 16000 + 1, 0.1f));  // past the core's limit
  keeper.Hear({0.1f});
  keeper.Finish(u"long"_s, u"lang"_s, u"de"_s);
  kept = keeper.Snapshot();
  EXPECT_EQ(kept[0].Recognized, u"long"_s);
  EXPECT_EQ(kept[0].Translated, u"lang"_s);
  EXPECT_FALSE(kept[0].Samples.has_value());

  // The snapshot now holds "long", "four" and "three", so this removes "four" by its id and leaves
  // two.
  keeper.Remove(kept[1].Id);
  EXPECT_EQ(keeper.Snapshot().size(), 2u);
  keeper.Clear();
  // No Begin came after Clear, so these samples are ignored, yet Finish still adds an entry with
  // its text.
  keeper.Hear({0.5f});
  keeper.Finish(u"after clear"_s, std::nullopt, std::nullopt);
  EXPECT_FALSE(keeper.Snapshot()[0].Samples.has_value()) << "nothing kept until the next Begin";
}

}  // namespace
