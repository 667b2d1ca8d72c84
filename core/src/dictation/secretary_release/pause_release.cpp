#include "dictation/secretary_release/pause_release.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "number/saturate.h"
#include "dictation/sliding_window/silences.h"
#include "dictation/sliding_window/words.h"

namespace pelko::secretary_release {
namespace {

using sliding_window::word_key;

// A word released early counts as heard at a pause when it starts this long before the silence.
constexpr double pad_seconds = 0.1;

template <class A, class B>
bool agree(const A& a, const B& b) {
  return word_key(a) == word_key(b);
}

// Positions at which the lists disagree, plus the difference of their lengths.
std::uint64_t distance(std::span<const std::string> a, std::span<const std::string> b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::uint64_t d = std::max(a.size(), b.size()) - common;
  for (std::size_t i = 0; i < common; ++i) {
    if (!agree(a[i], b[i])) ++d;
  }
  return d;
}

struct Match {
  std::size_t caught_up = 0;  // words of `grown` that stand in place of early-released words
  std::uint64_t revisions = 0;
  std::size_t ahead = 0;      // early-released words the stable text has not reached
};

Match match_released(std::span<const std::string> grown, std::span<const std::string> released) {
  if (released.empty()) return {};
  for (std::size_t j = grown.size(); j-- > 0;) {
    if (agree(grown[j], released.back())) return {j + 1, distance(grown.first(j + 1), released), 0};
  }
  const std::size_t q = std::min(released.size(), grown.size());
  return {q, distance(grown.first(q), released.first(q)), released.size() - q};
}

struct Tail {
  std::vector<std::string_view> words;
  std::span<const std::uint64_t> starts;
};

// The newest parse's words after the confirmed ones, when their starts are known and the parse
// still begins with the confirmed words.
std::optional<Tail> window_tail(const PauseReleaseRequest& request) {
  const auto confirmed = sliding_window::split_words(request.confirmed);
  auto latest = sliding_window::split_words(request.latest);
  if (request.word_starts.size() != latest.size() || latest.size() < confirmed.size()) return std::nullopt;
  for (std::size_t i = 0; i < confirmed.size(); ++i) {
    if (!agree(latest[i], confirmed[i])) return std::nullopt;
  }
  latest.erase(latest.begin(), latest.begin() + static_cast<std::ptrdiff_t>(confirmed.size()));
  return Tail{std::move(latest), std::span(request.word_starts).subspan(confirmed.size())};
}

}  // namespace

PauseRelease pause_release(const PauseReleaseRequest& request) {
  const std::span<const std::string> released(request.released);
  const Match match = match_released(request.grown, released);

  PauseRelease result;
  result.append.assign(request.grown.begin() + static_cast<std::ptrdiff_t>(match.caught_up), request.grown.end());
  result.revisions = match.revisions;
  result.released = match.ahead;

  const std::size_t m = match.ahead;
  const auto tail = window_tail(request);
  if (!tail || tail->words.empty() || tail->words.size() < m) return result;
  // The words released early last time must still be heard the same way.
  for (std::size_t i = 0; i < m; ++i) {
    if (!agree(tail->words[i], released[released.size() - m + i])) return result;
  }
  const auto silence = sliding_window::last_silence_up_to(request.silences, request.window_samples);
  if (!silence) return result;

  const std::uint64_t pad = number::saturating_unsigned(std::round(request.sample_rate * pad_seconds));
  std::size_t k = 0;
  while (k < tail->words.size()) {
    const std::uint64_t start = tail->starts[k];
    const std::uint64_t padded = start > std::numeric_limits<std::uint64_t>::max() - pad
                                     ? std::numeric_limits<std::uint64_t>::max()
                                     : start + pad;
    if (padded > *silence) break;
    ++k;
  }
  if (k <= m) return result;
  for (std::size_t i = m; i < k; ++i) result.append.emplace_back(tail->words[i]);
  result.released = k;
  result.released_now = k - m;
  return result;
}

}  // namespace pelko::secretary_release
