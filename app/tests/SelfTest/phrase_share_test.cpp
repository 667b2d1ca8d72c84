#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "SelfTest/PhraseShare.h"

namespace {

// A second of a voice-like sound: a few tones under a slow swell, at 16 kHz.
std::vector<float> Phrase() {
  std::vector<float> phrase(16000);
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    const double t = static_cast<double>(i) / 16000;
    phrase[i] = static_cast<float>(std::sin(3.1 * t) * (0.3 * std::sin(2 * M_PI * 180 * t) + 0.2 * std::sin(2 * M_PI * 430 * t) +
                                                        0.1 * std::sin(2 * M_PI * 1210 * t)));
  }
  return phrase;
}

// Three seconds of another sound, with the phrase added at `at` samples in, scaled by `gain`,
// every other 160-sample packet of it dropped when `chopped`.
std::vector<float> Track(std::size_t at, float gain, bool chopped) {
  std::vector<float> track(48000);
  for (std::size_t i = 0; i < track.size(); ++i) track[i] = static_cast<float>(0.2 * std::sin(2 * M_PI * 310 * i / 16000.0 + 0.7));
  const std::vector<float> phrase = Phrase();
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    if (chopped && (i / 160) % 2 == 1) continue;
    track[at + i] += gain * phrase[i];
  }
  return track;
}

TEST(PhraseShare, TellsAWholePhraseFromAChoppedOneAtAnyLag) {
  struct Case {
    const char* name;
    std::vector<float> track;
    double low, high;
  };
  const Case cases[] = {
      {"whole, at a lag off the coarse search's step", Track(12'345, 1.0f, false), 0.97, 1.03},
      {"whole and quieter", Track(20'001, 0.5f, false), 0.47, 0.53},
      {"every other packet lost", Track(12'345, 1.0f, true), 0.45, 0.55},
      {"absent", Track(0, 0.0f, false), -1.0, 0.1},
  };
  for (const Case& c : cases) {
    const double share = PhraseShare(c.track, Phrase());
    EXPECT_GE(share, c.low) << c.name;
    EXPECT_LE(share, c.high) << c.name;
  }
}

TEST(PhraseShare, IsNoneForASilentPhraseOrOneLongerThanTheTrack) {
  EXPECT_EQ(PhraseShare(Track(0, 1.0f, false), std::vector<float>(1600, 0.0f)), 0);
  EXPECT_EQ(PhraseShare(std::vector<float>(100, 0.5f), Phrase()), 0);
}

}  // namespace
