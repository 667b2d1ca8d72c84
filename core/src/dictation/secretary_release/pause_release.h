#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko::secretary_release {

struct PauseReleaseRequest {
  std::vector<std::string> grown;     // words added to the stable text since the previous call
  std::vector<std::string> released;  // words released early, not yet matched by the stable text
  std::string confirmed;              // the window's confirmed text
  std::string latest;                 // the window's newest parse
  std::vector<std::uint64_t> word_starts;  // start sample of each word of `latest`
  std::vector<std::uint64_t> silences;     // sample positions of silences in the window
  std::uint64_t window_samples = 0;
  double sample_rate = 16000;
};

struct PauseRelease {
  std::vector<std::string> append;  // words to release now, in order
  std::uint64_t released = 0;       // early-released words still ahead of the stable text
  std::uint64_t revisions = 0;      // early-released words that the stable text heard differently
  std::uint64_t released_now = 0;   // words released early in this call
};

// Which words secretary mode hands on: stable words not yet released, and, after a pause, the
// words of the window's tail heard before it.
PauseRelease pause_release(const PauseReleaseRequest& request);

}  // namespace pelko::secretary_release
