/*
 * Decides whether an overlong window is cut, where, and how many words leave it. choose_cut turns
 * down windows within the limit, handles those without confirmed words, uses exact word starts
 * when there are enough of them and otherwise passes on to estimated_cut. roll then takes the
 * frozen words off the front of every parse.
 */
#include "dictation/sliding_window/roll.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "number/saturate.h"
#include "dictation/sliding_window/silences.h"
#include "dictation/sliding_window/words.h"

namespace pelko::sliding_window {
namespace {

struct Cut {
  RollReason reason;
  std::uint64_t samples = 0;
  std::uint64_t freeze = 0;
};

constexpr Cut no_cut(RollReason reason) { return {reason}; }

// The smallest silence in (after, limit].
std::optional<std::uint64_t> first_silence_within(const std::vector<std::uint64_t>& silences, std::uint64_t after,
                                                  std::uint64_t limit) {
  std::optional<std::uint64_t> found;
  for (const auto s : silences) {
    if (s > after && s <= limit && (!found || s < *found)) found = s;
  }
  return found;
}

// Word positions estimated by proportion, the words taken as evenly spread over the window.
Cut estimated_cut(const RollRequest& request) {
  const std::uint64_t w = request.window_samples;
  const std::uint64_t c = request.confirmed_words;
  // A quarter of the confirmed words, rounded up, stays in the window.
  const std::uint64_t keep = std::max<std::uint64_t>(1, c / 4 + (c % 4 != 0 ? 1 : 0));
  // choose_cut has dealt with 0, so this stops c = 1, whose one word must stay; it also keeps c -
  // keep from wrapping.
  if (c <= keep) return no_cut(RollReason::not_enough_confirmed);

  const double total = static_cast<double>(c) + static_cast<double>(request.volatile_words);
  // For a window of 160000 samples with 10 confirmed and 6 volatile words, keep is 3, lo is 7/16
  // of the window, 70000, and hi is 10/16, 100000.
  std::uint64_t lo = number::saturating_unsigned(static_cast<double>(c - keep) * w / total);
  std::uint64_t hi = number::saturating_unsigned(static_cast<double>(c) * w / total);
  if (lo == 0) return no_cut(RollReason::not_enough_confirmed);
  lo = std::min(lo, w);
  hi = std::min(hi, w);

  std::uint64_t cut = lo;
  if (!request.silences.empty()) {
    // A silence up to lo leaves all the kept words in the window; one between lo and hi leaves
    // fewer but still lies before the estimated end of the confirmed words.
    auto silence = last_silence_up_to(request.silences, lo);
    if (!silence) silence = first_silence_within(request.silences, lo, hi);
    if (!silence) return no_cut(RollReason::no_silence_boundary);
    cut = *silence;
  }
  // The count follows the actual cut: in the example above a silence at 64000 gives 6.4, so 6
  // words. w is not 0, as it exceeds the limit.
  const std::uint64_t freeze = number::saturating_unsigned(std::round(total * cut / w));
  if (freeze == 0) return no_cut(RollReason::no_silence_boundary);
  return {RollReason::rolls, cut, std::min(freeze, c)};
}

Cut choose_cut(const RollRequest& request) {
  const std::uint64_t w = request.window_samples;
  const std::uint64_t c = request.confirmed_words;
  if (w <= request.limit_samples) return no_cut(RollReason::below_limit);

  if (c == 0) {
    if (request.volatile_words > 0) return no_cut(RollReason::not_enough_confirmed);
    // With no words at all, the cut can go at the last silence and freezes nothing.
    const auto silence = last_silence_up_to(request.silences, w);
    if (!silence) return no_cut(RollReason::not_enough_confirmed);
    return {RollReason::rolls, *silence, 0};
  }

  if (request.word_starts.size() >= c) {
    // The last two confirmed words stay in the window.
    if (c < 3) return no_cut(RollReason::not_enough_confirmed);
    // With 5 confirmed words the cut is the start of the fourth, and 3 are frozen. Silences play
    // no part on this path.
    const std::uint64_t start = request.word_starts[c - 2];
    if (start < 1 || start > w) return no_cut(RollReason::not_enough_confirmed);
    return {RollReason::rolls, start, c - 2};
  }

  return estimated_cut(request);
}

}  // namespace

Roll roll(const RollRequest& request) {
  const Cut cut = choose_cut(request);
  Roll result{cut.reason, cut.samples, cut.freeze, {}};
  result.parses.reserve(request.parses.size());
  for (const auto& parse : request.parses) {
    const auto words = split_words(parse);
    // A parse shorter than the freeze count comes out empty; without a roll the count is 0 and all
    // words stay.
    const std::size_t frozen = std::min<std::uint64_t>(cut.freeze, words.size());
    result.parses.push_back(join_words(std::span(words).subspan(frozen)));
  }
  return result;
}

}  // namespace pelko::sliding_window
