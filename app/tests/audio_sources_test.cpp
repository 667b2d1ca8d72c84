/*
 * Checks how audio sources are compared, remembered as JSON and found again, then two small
 * wrappers over the core and the transcript's timing marks. The remembered-source tests share one
 * idea: a stored memory is matched against the sources present now, and only some memories may be
 * dropped when nothing matches. Most cases are plain tables of input and expected result. The last
 * test uses state shared by the whole process, a sink and a writer thread, so it clears the sink
 * before it starts and again before its local variables go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "Foundation/CoreBridge/AudioFade.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/RememberedSource.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/AudioSource.h"

namespace {

using Json = nlohmann::json;
using Device = AudioSource::InputDevice;
using App = AudioSource::Application;

TEST(AudioSourceRecords, EqualOnlyWithTheSameKindAndFields) {
  const AudioSource mic = Device{QStringLiteral("{0.0.1}"), QStringLiteral("USB")};
  EXPECT_EQ(mic, AudioSource(Device{QStringLiteral("{0.0.1}"), QStringLiteral("USB")}));
  EXPECT_NE(mic, AudioSource(Device{QStringLiteral("{0.0.1}"), QStringLiteral("USB Mic")}));
  // The same two strings in another kind must not be equal.
  EXPECT_NE(AudioSource(Device{QStringLiteral("a"), QStringLiteral("b")}), AudioSource(App{QStringLiteral("a"), QStringLiteral("b")}));
  // The kind alone decides: this id names a system output, yet as an input device it counts as a
  // microphone.
  EXPECT_TRUE(AudioSource(Device{QStringLiteral("pelko:system-output"), QStringLiteral("Звук")}).IsMicrophone());
  EXPECT_FALSE(AudioSource(App{QStringLiteral("zoom.exe"), QStringLiteral("zoom")}).IsMicrophone());
  EXPECT_EQ(AudioSource(App{QStringLiteral("zoom.exe"), QStringLiteral("zoom")}).Name(), QStringLiteral("zoom"));
  // 32-bit float, one channel: 4 bytes a sample at 16000 Hz gives 64000 bytes a second.
  EXPECT_EQ(AudioInterop::Mono16kFloat(), (AudioInterop::WAVEFORMATEX{3, 1, 16000, 64000, 4, 32, 0}));
}

TEST(RememberedSourceMatch, FindsTheFirstPresentSourceTheMemoryNames) {
  // The two applications differ only in letter case, so a match that ignores case fits both, and
  // the first in the list has to win.
  const std::vector<AudioSource> present = {
      Device{QStringLiteral("{mic}"), QStringLiteral("Mic")},
      App{QStringLiteral("Zoom.exe"), QStringLiteral("Zoom")},
      App{QStringLiteral("zoom.exe"), QStringLiteral("zoom (2)")},
  };
  // Application paths ignore letter case, device ids do not. An application object settles the
  // search even when its path is null, with no falling back to the device beside it.
  const struct {
    const char* name;
    const char* memory;
    std::optional<AudioSource> match;
  } cases[] = {
      {"an application in another letter case", R"({"application":{"bundlePath":"ZOOM.EXE"}})", present[1]},
      {"an input device by its exact id", R"({"inputDevice":{"uid":"{mic}"}})", present[0]},
      {"an input device id in another case", R"({"inputDevice":{"uid":"{MIC}"}})", std::nullopt},
      {"an application without its path", R"({"application":{"name":"Zoom"}})", std::nullopt},
      {"an application object wins over a device", R"({"application":{"bundlePath":null},"inputDevice":{"uid":"{mic}"}})",
       std::nullopt},
      {"not an object", R"(["{mic}"])", std::nullopt},
      {"an absent application", R"({"application":{"bundlePath":"teams.exe"}})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RememberedSource::Match(Json::parse(c.memory), present), c.match) << c.name;
}

TEST(RememberedSourceEncode, WritesEachKindSoThatMatchFindsItAgain) {
  const AudioSource zoom = App{QStringLiteral("C:\\Apps\\Zoom.exe"), QStringLiteral("Zoom")};
  const AudioSource mic = Device{QStringLiteral("{0.0.1.00000000}.{9f}"), QStringLiteral("Микрофон")};
  EXPECT_EQ(RememberedSource::Encode(zoom),
            Json::parse(R"({"application":{"bundlePath":"C:\\Apps\\Zoom.exe","name":"Zoom"}})"));
  EXPECT_EQ(RememberedSource::Encode(mic),
            Json::parse(R"({"inputDevice":{"uid":"{0.0.1.00000000}.{9f}","name":"Микрофон"}})"));
  const std::vector<AudioSource> present = {mic, zoom};
  // A round trip through both functions catches a key renamed in one of them alone.
  EXPECT_EQ(RememberedSource::Match(RememberedSource::Encode(zoom), present), zoom);
  EXPECT_EQ(RememberedSource::Match(RememberedSource::Encode(mic), present), mic);
}

TEST(RememberedSourceForgetWhenAbsent, DropsOnlyADeviceMemory) {
  // The device entry has to be an object: a bare string under the same key is not a device memory
  // and is kept.
  const struct {
    const char* memory;
    bool forget;
  } cases[] = {
      {R"({"inputDevice":{"uid":"{mic}","name":"Mic"}})", true},
      {R"({"application":{"bundlePath":"zoom.exe","name":"Zoom"}})", false},
      // Match reads the application first, so a memory holding both is an application's.
      {R"({"application":{"bundlePath":"zoom.exe"},"inputDevice":{"uid":"{mic}"}})", false},
      {R"({"inputDevice":"{mic}"})", false},
      {R"(["inputDevice"])", false},
      {"null", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RememberedSource::ForgetWhenAbsent(Json::parse(c.memory)), c.forget) << c.memory;
}

TEST(AudioWrappers, OrderSourcesAndFadeThroughTheCore) {
  const std::vector<AudioSource> mics = {Device{QStringLiteral("a"), QStringLiteral("Микрофон A")},
                                         Device{QStringLiteral("b"), QStringLiteral("Микрофон B")}};
  auto ordered = CoreBridge::OrderAudioSources(mics, false);
  ASSERT_EQ(ordered.size(), 2u);
  // Only the set of sources is checked here, not the order the core picks.
  EXPECT_TRUE(std::is_permutation(ordered.begin(), ordered.end(), mics.begin()));
  EXPECT_TRUE(CoreBridge::OrderAudioSources({}, true).empty());

  // The second argument is the percentage taken away: 0.8 times 0.3 is 0.24.
  EXPECT_NEAR(CoreBridge::AttenuatedVolume(0.8, 70), 0.24, 1e-9);
  // From 0.2 to 1.0 in four steps of 0.2 gives 0.4, 0.6, 0.8 and 1.0. The starting volume is not
  // among them, and the last step must hit the target exactly, without rounding error.
  const auto steps = CoreBridge::FadeSteps(0.2, 1.0, 4);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_NEAR(steps[0], 0.4, 1e-9);
  EXPECT_EQ(steps[3], 1.0);
}

TEST(TranscriptTimelineMarks, AreFormattedAndOnlyRecordedWithASink) {
  EXPECT_EQ(TranscriptTimeline::Line(12, QStringLiteral("pump"), QStringLiteral("late")),
            QStringLiteral("⏱ t=       12 pump: late"));
  // The time is rounded to a whole number and right-aligned in nine characters, so 1234567.6
  // becomes 1234568 after two spaces.
  EXPECT_EQ(TranscriptTimeline::Line(1234567.6, QStringLiteral("a"), QStringLiteral("b")),
            QStringLiteral("⏱ t=  1234568 a: b"));

  // The sink can run on the writer's thread, so the list is shared and needs a lock.
  std::mutex mu;
  QStringList written;
  // Whatever sink an earlier test's shell set goes first.
  TranscriptTimeline::SetSink(nullptr);
  // With no sink the mark is dropped, not queued: it must be missing from the final list although
  // a sink is set right after.
  TranscriptTimeline::Mark(QStringLiteral("early"), QStringLiteral("dropped"));
  TranscriptTimeline::SetSink([&](const QString& line) {
    std::lock_guard lock(mu);
    written.append(line);
  });
  {
    // The writer that goes last hands the sink every queued line before its thread is joined.
    const TranscriptTimeline::Writer writer;
    {
      // Writers may overlap. When this inner one ends, the outer one must keep the thread going,
      // or the mark "two" would be lost.
      const TranscriptTimeline::Writer second;
      TranscriptTimeline::Mark(5, QStringLiteral("one"), QStringLiteral("x"));
    }
    TranscriptTimeline::Mark(6, QStringLiteral("two"), QStringLiteral("y"));
  }
  // The sink refers to the local mutex and list, so it has to be removed before they are
  // destroyed.
  TranscriptTimeline::SetSink(nullptr);
  std::lock_guard lock(mu);
  EXPECT_EQ(written, QStringList({TranscriptTimeline::Line(5, QStringLiteral("one"), QStringLiteral("x")),
                                  TranscriptTimeline::Line(6, QStringLiteral("two"), QStringLiteral("y"))}));
}

}  // namespace
