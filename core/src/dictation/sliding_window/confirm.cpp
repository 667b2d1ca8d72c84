/*
 * Settles the leading words of a window once enough successive parses agree on them. confirm turns
 * the parses into word keys, through align_confirmed_head when asked and directly otherwise;
 * agreement measures the shared head on those keys, and the words beyond the confirmed count are
 * then taken from the newest parse.
 */
#include "dictation/sliding_window/confirm.h"

#include <algorithm>
#include <span>

#include "dictation/sliding_window/head.h"
#include "dictation/sliding_window/words.h"

namespace pelko::sliding_window {
namespace {

using KeyList = std::vector<std::string>;

// How many leading words the two lists share by key.
std::size_t common_head(const KeyList& a, const KeyList& b) {
  const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(mismatch.first - a.begin());
}

// The length of the longest head of the base parse on which all of the last Y + 1 parses agree.
std::size_t agreement(const std::vector<KeyList>& parses, std::uint64_t stable_rounds) {
  const std::size_t n = parses.size();
  // An empty list ends here too, so back() below has an element and the subtraction for base
  // cannot wrap.
  if (n <= stable_rounds) return 0;
  if (stable_rounds == 0) return parses.back().size();
  // With 5 parses and stable_rounds 2 the base is index 2, and parses 3 and 4 are compared with
  // it.
  const std::size_t base = n - static_cast<std::size_t>(stable_rounds) - 1;
  std::size_t agreed = parses[base].size();
  for (std::size_t later = base + 1; later < n; ++later) {
    agreed = std::min(agreed, common_head(parses[base], parses[later]));
  }
  return agreed;
}

}  // namespace

Confirmation confirm(ConfirmRequest request) {
  Confirmation answer;
  std::vector<KeyList> keys;
  if (request.align_confirmed_head) {
    AlignedHeads aligned = align_confirmed_head(request.parses, request.confirmed, request.frozen);
    answer.parses = std::move(aligned.parses);
    keys = std::move(aligned.keys);
    answer.prepended_words = aligned.newest.prepended;
    answer.removed_words = aligned.newest.removed;
  } else {
    answer.parses = std::move(request.parses);
    keys.reserve(answer.parses.size());
    for (const auto& parse : answer.parses) keys.push_back(WordList(parse).keys);
  }
  // These views point into answer.parses, which must stay unchanged until the last join below.
  const std::vector<std::string_view> newest =
      answer.parses.empty() ? std::vector<std::string_view>{} : split_words(answer.parses.back());

  const std::size_t confirmed_count = split_words(request.confirmed).size();
  const std::size_t agreed = agreement(keys, request.stable_rounds);
  // Confirmed text never shrinks: a shorter agreement leaves it as it was. With 3 words confirmed
  // and 5 agreed, the newest parse's words at positions 3 and 4 are appended.
  if (agreed > confirmed_count) {
    const std::string added = join_words(std::span(newest).subspan(confirmed_count, agreed - confirmed_count));
    answer.confirmed = request.confirmed.empty() ? added : request.confirmed + ' ' + added;
    answer.confirmed_words = agreed;
  } else {
    answer.confirmed = std::move(request.confirmed);
    answer.confirmed_words = confirmed_count;
  }
  // The newest parse may be shorter than the confirmed text; the clamp then gives an empty
  // volatile text.
  answer.volatile_text =
      join_words(std::span(newest).subspan(std::min<std::size_t>(answer.confirmed_words, newest.size())));
  return answer;
}

}  // namespace pelko::sliding_window
