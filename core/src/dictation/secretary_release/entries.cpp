/*
 * Exposes pause_release as a C function. The request carries all the state: the answer's
 * "released" count tells how many early-released words are still ahead of the stable text, and
 * nothing is kept here between calls.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/secretary_release/pause_release.h"

namespace pelko::secretary_release {
namespace {

using json::Keys;
using json::Value;

Value pause_release_answer(const Keys& keys) {
  PauseReleaseRequest request;
  request.grown = keys.optional<json::TextList>("grown", {});
  request.released = keys.optional<json::TextList>("released", {});
  request.confirmed = keys.optional<json::Text>("confirmed", "");
  request.latest = keys.optional<json::Text>("latest", "");
  request.word_starts = keys.optional<json::UnsignedList>("wordStarts", {});
  request.silences = keys.optional<json::UnsignedList>("silences", {});
  request.window_samples = keys.optional<json::Unsigned>("windowSamples", 0);
  // The struct's own default, 16000, stands in when the key is absent.
  request.sample_rate = keys.optional<json::Number>("sampleRate", request.sample_rate);
  // Written as a negated comparison so that NaN is refused along with zero and negative rates;
  // pause_release turns the rate into a padding in samples.
  if (!(request.sample_rate > 0)) throw json::Refused{};

  const PauseRelease release = pause_release(request);
  return {
      {"append", release.append},
      {"released", release.released},
      {"revisions", release.revisions},
      {"releasedNow", release.released_now},
  };
}

}  // namespace
}  // namespace pelko::secretary_release

extern "C" char* pelko_secretary_pause_release(const char* request) {
  return pelko::json::answer_keys(request, pelko::secretary_release::pause_release_answer);
}
