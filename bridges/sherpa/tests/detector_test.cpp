/*
 * Drives the voice detector through its C functions, on recorded speech whose phrase bounds are
 * listed in a layout file. The fixture opens a new detector for each test and model, and
 * feed_speech pushes the audio through it while noting whether speech is heard. After a flush,
 * take_all drains the queued segments, which are compared with the layout and the input samples.
 * Further tests cover short takes, reset, refused arguments and null handles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "pelko_sherpa.h"

namespace pelko::sherpa::test {
namespace {

// The bounds of one phrase, as sample positions in the speech audio.
struct Phrase {
  int32_t start;
  int32_t end;
};

std::vector<Phrase> spoken_phrases() {
  std::ifstream layout(fixture("speech.layout"));
  std::vector<Phrase> phrases;
  // A phrase is stored only once both its numbers were read, so a missing file gives an empty list
  // and an odd last number is dropped.
  for (Phrase phrase{}; layout >> phrase.start >> phrase.end;) phrases.push_back(phrase);
  return phrases;
}

// The program's detector settings, with the minimum silence of 0.5 s.
void* open_detector(const std::string& model) {
  return pelko_vad_open(fixture(model).c_str(), 0.5f, 0.5f, 0.25f, 20.0f, 512, kRate, 60.0f);
}

struct Segment {
  int32_t start;
  std::vector<float> samples;
};

std::vector<Segment> take_all(void* detector) {
  std::vector<Segment> segments;
  // The loop ends at size 0, the answer for an empty queue. It relies on each take removing the
  // segment it returns.
  while (const int32_t size = pelko_vad_segment_size(detector)) {
    // The start begins at -1, a value no real position has, so a take that fails to set it shows
    // up.
    Segment segment{-1, std::vector<float>(size)};
    EXPECT_EQ(pelko_vad_take_segment(detector, segment.samples.data(), size, &segment.start), size);
    segments.push_back(std::move(segment));
  }
  return segments;
}

class DetectorTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    detector_ = open_detector(GetParam());
    // When this fails, the test body is skipped but TearDown still runs, so closing a null
    // detector has to be harmless.
    ASSERT_NE(detector_, nullptr);
  }
  void TearDown() override { pelko_vad_close(detector_); }

  // Feeds the spoken audio in windows; tells whether speech was heard mid-way into each phrase.
  std::vector<bool> feed_speech() {
    std::vector<bool> heard;
    std::vector<Phrase> phrases = spoken_phrases();
    for (size_t at = 0; at < speech_.size(); at += 512) {
      // The last window may be short: 1000 samples go in as 512 and then 488.
      pelko_vad_accept(detector_, speech_.data() + at,
                       static_cast<int32_t>(std::min<size_t>(512, speech_.size() - at)));
      for (const Phrase& phrase : phrases) {
        const size_t middle = (phrase.start + phrase.end) / 2;
        // Just one window holds a phrase's middle, so each phrase adds one answer. A phrase from
        // 1000 to 3000 has its middle at 2000 and is asked about after the window that starts at
        // 1536.
        if (at <= middle && middle < at + 512) heard.push_back(pelko_vad_speaking(detector_) == 1);
      }
    }
    return heard;
  }

  void* detector_ = nullptr;
  std::vector<float> speech_ = read_samples("speech.f32");
};

TEST_P(DetectorTest, FindsEachSpokenPhraseBetweenTheSilences) {
  EXPECT_EQ(feed_speech(), std::vector<bool>({true, true}));
  // Flushed before the segments are taken, so that speech still open when the audio ends is queued
  // too.
  pelko_vad_flush(detector_);
  EXPECT_EQ(pelko_vad_speaking(detector_), 0);

  std::vector<Segment> segments = take_all(detector_);
  std::vector<Phrase> phrases = spoken_phrases();
  ASSERT_EQ(segments.size(), phrases.size());
  for (size_t i = 0; i < phrases.size(); ++i) {
    const int32_t end = segments[i].start + static_cast<int32_t>(segments[i].samples.size());
    // At 16000 samples a second the start may be off by 4800 samples and the end by 9600.
    EXPECT_NEAR(segments[i].start, phrases[i].start, 0.3 * kRate);
    EXPECT_NEAR(end, phrases[i].end, 0.6 * kRate);
    // The segment carries the input's own samples from its start on.
    EXPECT_EQ(segments[i].samples[1000], speech_[segments[i].start + 1000]);
  }
  EXPECT_EQ(pelko_vad_has_segment(detector_), 0);
}

TEST_P(DetectorTest, ShortTakeLosesTheRestOfTheSegment) {
  feed_speech();
  pelko_vad_flush(detector_);
  ASSERT_EQ(pelko_vad_has_segment(detector_), 1);
  std::vector<float> room(100, -7.0f);
  // One guard value beyond the 100 slots offered, to show that the take stops at its capacity.
  room.push_back(-7.0f);
  int32_t start = -1;
  EXPECT_EQ(pelko_vad_take_segment(detector_, room.data(), 100, &start), 100);
  EXPECT_EQ(room[100], -7.0f);
  EXPECT_EQ(room[99], speech_[start + 99]);

  // The first segment is gone although only 100 of its samples were taken; what is left is the
  // second phrase.
  std::vector<Segment> rest = take_all(detector_);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_NEAR(rest[0].start, spoken_phrases()[1].start, 0.3 * kRate);
}

TEST_P(DetectorTest, ResetDropsQueuedSegmentsAndStartsFresh) {
  feed_speech();
  pelko_vad_flush(detector_);
  ASSERT_EQ(pelko_vad_has_segment(detector_), 1);
  pelko_vad_reset(detector_);
  EXPECT_EQ(pelko_vad_has_segment(detector_), 0);
  EXPECT_EQ(pelko_vad_segment_size(detector_), 0);
  EXPECT_EQ(pelko_vad_speaking(detector_), 0);

  feed_speech();
  pelko_vad_flush(detector_);
  // Two segments, not more, show that nothing from before the reset came back.
  EXPECT_EQ(take_all(detector_).size(), 2u);
}

TEST_P(DetectorTest, EmptyQueueAndRefusedArgumentsGiveZero) {
  EXPECT_EQ(pelko_vad_has_segment(detector_), 0);
  EXPECT_EQ(pelko_vad_segment_size(detector_), 0);
  std::vector<float> room(10);
  int32_t start = -1;
  EXPECT_EQ(pelko_vad_take_segment(detector_, room.data(), 10, &start), 0);
  // An untouched -1 shows that a take from an empty queue leaves the start alone.
  EXPECT_EQ(start, -1);

  feed_speech();
  // Null samples and a zero count must neither fail nor disturb the speech already fed.
  pelko_vad_accept(detector_, nullptr, 10);
  pelko_vad_accept(detector_, speech_.data(), 0);
  pelko_vad_flush(detector_);
  // Refused takes must not use up a segment: both are still there for take_all below.
  EXPECT_EQ(pelko_vad_take_segment(detector_, nullptr, 10, &start), 0);
  EXPECT_EQ(pelko_vad_take_segment(detector_, room.data(), 0, &start), 0);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(take_all(detector_).size(), 2u);
}

// Runs every DetectorTest case once for each of the two models.
INSTANTIATE_TEST_SUITE_P(SileroModels, DetectorTest,
                         testing::Values("silero_vad_legacy.onnx", "silero_vad_v5.onnx"));

TEST(Detector, NullHandleAndUnusableModel) {
  EXPECT_EQ(pelko_vad_open(nullptr, 0.5f, 0.5f, 0.25f, 20.0f, 512, kRate, 60.0f), nullptr);
  EXPECT_EQ(open_detector("absent.onnx"), nullptr);
  EXPECT_EQ(open_detector("empty.onnx"), nullptr);
  // This path is the fixture directory itself, which exists but is not a regular file.
  EXPECT_EQ(open_detector("."), nullptr);

  EXPECT_EQ(pelko_vad_speaking(nullptr), 0);
  EXPECT_EQ(pelko_vad_has_segment(nullptr), 0);
  EXPECT_EQ(pelko_vad_segment_size(nullptr), 0);
  float sample = 0;
  EXPECT_EQ(pelko_vad_take_segment(nullptr, &sample, 1, nullptr), 0);
  pelko_vad_accept(nullptr, &sample, 1);
  pelko_vad_flush(nullptr);
  pelko_vad_reset(nullptr);
  pelko_vad_close(nullptr);
}

}  // namespace
}  // namespace pelko::sherpa::test
