/*
 * Splits a repeatedly parsed text into a confirmed head and a volatile rest. The parses are first
 * aligned to the confirmed head if asked, then cut into words, and the head on which the latest
 * ones agree may extend the confirmed text. Confirmed text only grows here: less agreement than
 * before leaves it as it was.
 */
#include "sliding_window/confirm.h"

#include <algorithm>
#include <span>

#include "sliding_window/head.h"
#include "sliding_window/words.h"

namespace pelko::sliding_window {
namespace {

// How many leading words the two lists share by key.
std::size_t common_head(const WordList& a, const WordList& b) {
  // Stops at the end of the shorter list, so the lengths may differ.
  const auto mismatch = std::mismatch(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end());
  return static_cast<std::size_t>(mismatch.first - a.keys.begin());
}

// The length of the longest head of the base parse on which all of the last Y + 1 parses agree.
std::size_t agreement(const std::vector<WordList>& lists, std::uint64_t stable_rounds) {
  const std::size_t n = lists.size();
  // With 2 stable rounds, 3 parses are needed before anything agrees. The test also keeps the
  // unsigned subtraction below from wrapping.
  if (n <= stable_rounds) return 0;
  if (stable_rounds == 0) return lists.back().size();
  // For 5 parses and 2 rounds the base is index 2, compared with 3 and 4.
  const std::size_t base = n - static_cast<std::size_t>(stable_rounds) - 1;
  std::size_t agreed = lists[base].size();
  for (std::size_t later = base + 1; later < n; ++later) {
    agreed = std::min(agreed, common_head(lists[base], lists[later]));
  }
  return agreed;
}

}  // namespace

Confirmation confirm(ConfirmRequest request) {
  Confirmation answer;
  if (request.align_confirmed_head) {
    AlignedHeads aligned = align_confirmed_head(request.parses, request.confirmed, request.frozen);
    answer.parses = std::move(aligned.parses);
    answer.prepended_words = aligned.newest.prepended;
    answer.removed_words = aligned.newest.removed;
  } else {
    answer.parses = std::move(request.parses);
  }

  std::vector<WordList> lists;
  lists.reserve(answer.parses.size());
  for (const auto& parse : answer.parses) lists.emplace_back(parse);
  const std::vector<std::string_view> no_words;
  // A view into `lists`, which must stay unchanged until the volatile text is joined.
  const std::span<const std::string_view> newest = lists.empty() ? no_words : lists.back().words;

  const std::size_t confirmed_count = split_words(request.confirmed).size();
  const std::size_t agreed = agreement(lists, request.stable_rounds);
  // With 2 words confirmed and 4 agreed, only words 2 and 3 (from 0) of the newest parse are
  // appended; the earlier wording is kept.
  if (agreed > confirmed_count) {
    const std::string added = join_words(newest.subspan(confirmed_count, agreed - confirmed_count));
    answer.confirmed = request.confirmed.empty() ? added : request.confirmed + ' ' + added;
    answer.confirmed_words = agreed;
  } else {
    answer.confirmed = std::move(request.confirmed);
    answer.confirmed_words = confirmed_count;
  }
  // The newest parse can be shorter than the confirmed text; the limit then gives an empty rest
  // instead of an offset past the end.
  answer.volatile_text = join_words(newest.subspan(std::min<std::size_t>(answer.confirmed_words, newest.size())));
  return answer;
}

}  // namespace pelko::sliding_window
