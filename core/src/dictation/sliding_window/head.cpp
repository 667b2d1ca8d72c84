/*
 * Repairs the start of parses that no longer open with the confirmed text. align_confirmed_head
 * builds one HeadAligner over all parses, then for each parse asks correction for a pair of counts
 * and has add_corrected write out the result. correction gathers possible pairs through collect,
 * which admits a pair only if another parse supports it, and changes nothing when the pairs
 * disagree. Comparisons are made on word keys, not on spelling.
 */
#include "dictation/sliding_window/head.h"

#include <algorithm>

#include "dictation/sliding_window/words.h"

namespace pelko::sliding_window {
namespace {

using KeySpan = std::span<const std::string>;

// The keys of a word list from position `from` on (empty past its end).
KeySpan keys_from(const WordList& list, std::size_t from) {
  // subspan past the end is undefined, hence the clamp.
  return KeySpan(list.keys).subspan(std::min(from, list.size()));
}

bool begins_with(KeySpan list, KeySpan head) {
  return list.size() >= head.size() && std::equal(head.begin(), head.end(), list.begin());
}

// Whether the first three positions of both lists agree.
bool share_three(KeySpan a, KeySpan b) {
  // Shorter lists never agree, so a parse of fewer than three words is never corrected.
  return a.size() >= 3 && b.size() >= 3 && std::equal(a.begin(), a.begin() + 3, b.begin());
}

struct Candidate {
  std::size_t prepended;
  std::size_t removed;
};

// The word lists hold views into the caller's strings, so an aligner must not outlive the parses,
// the confirmed text or the frozen text.
class HeadAligner {
 public:
  HeadAligner(std::span<const std::string> parses, std::string_view confirmed, std::string_view frozen)
      : confirmed_(confirmed), frozen_(frozen) {
    parses_.reserve(parses.size());
    for (const auto& parse : parses) parses_.emplace_back(parse);
  }

  std::size_t parse_count() const { return parses_.size(); }

  HeadCorrection correction(std::size_t index) const {
    const WordList& parse = parses_[index];
    const KeySpan all_confirmed = keys_from(confirmed_, 0);
    // An empty confirmed text is the head of any parse, so it ends here as well.
    if (begins_with(keys_from(parse, 0), all_confirmed)) return {};

    const auto candidates = collect(parse);
    if (candidates.empty()) return {};
    const auto& first = candidates.front();
    // Different pairs can describe one result. With "a b c d" confirmed, the parse "b c d e" and
    // another parse "a b c d e", both {1, 0} and {2, 1} give "a b c d e", so the correction
    // stands.
    const bool unanimous = std::all_of(candidates.begin() + 1, candidates.end(), [&](const Candidate& other) {
      return same_words(parse, first, other);
    });
    if (!unanimous) return {};
    // The pairs agree by key but may differ in spelling; the first has the smallest sum and so
    // keeps the most of the parse's own words.
    return {first.prepended, first.removed};
  }

  // The corrected parse: the confirmed text's first words followed by the parse's later words.
  void add_corrected(std::size_t index, HeadCorrection correction, AlignedHeads& aligned) const {
    const WordList& parse = parses_[index];
    const auto prepended = static_cast<std::ptrdiff_t>(correction.prepended);
    const auto removed = static_cast<std::ptrdiff_t>(correction.removed);
    // Words and keys are cut at the same positions, so each key still belongs to the word at its
    // index in the joined parse.
    std::vector<std::string_view> words(confirmed_.words.begin(), confirmed_.words.begin() + prepended);
    words.insert(words.end(), parse.words.begin() + removed, parse.words.end());
    std::vector<std::string> keys(confirmed_.keys.begin(), confirmed_.keys.begin() + prepended);
    keys.insert(keys.end(), parse.keys.begin() + removed, parse.keys.end());
    aligned.parses.push_back(join_words(words));
    aligned.keys.push_back(std::move(keys));
  }

 private:
  std::vector<WordList> parses_;
  WordList confirmed_;
  WordList frozen_;

  // Whether some parse begins with the confirmed text and passes `test`.
  template <class Test>
  bool corroborated(Test test) const {
    const KeySpan all_confirmed = keys_from(confirmed_, 0);
    // The parse under correction cannot support itself: it failed this same begins_with test
    // before collect was called.
    return std::any_of(parses_.begin(), parses_.end(), [&](const WordList& other) {
      return begins_with(keys_from(other, 0), all_confirmed) && test(other);
    });
  }

  // Candidates ordered by prepended + removed, ties in the order found.
  std::vector<Candidate> collect(const WordList& parse) const {
    std::vector<Candidate> candidates;
    const std::size_t n = confirmed_.size();
    const std::size_t p = parse.size();
    const KeySpan whole_parse = keys_from(parse, 0);

    // A confirmed word dropped at the start.
    for (std::size_t e = 1; e <= std::min<std::size_t>(n, 2); ++e) {
      // With a single confirmed word and e = 1 the remaining head is empty and matches any parse,
      // so the supporting parse decides alone.
      if (!begins_with(whole_parse, keys_from(confirmed_, e))) continue;
      if (corroborated([&](const WordList& other) {
            return other.size() >= e + 3 && share_three(keys_from(other, e), whole_parse);
          })) {
        candidates.push_back({e, 0});
      }
    }

    // The end of the frozen text heard again at the start.
    const std::size_t f = frozen_.size();
    for (std::size_t h = 1; h <= std::min<std::size_t>({f, p, 2}); ++h) {
      // With "x y z" frozen, "a b c" confirmed and the parse "z a b c", h = 1 finds the repeated
      // "z" and the pair {0, 1} takes it off. The bound of h by p keeps std::equal inside the
      // parse.
      const KeySpan frozen_tail = keys_from(frozen_, f - h);
      if (!std::equal(frozen_tail.begin(), frozen_tail.end(), whole_parse.begin())) continue;
      if (p <= h || !begins_with(keys_from(parse, h), keys_from(confirmed_, 0))) continue;
      if (corroborated([&](const WordList& other) { return share_three(keys_from(other, 0), keys_from(parse, h)); })) {
        candidates.push_back({0, h});
      }
    }

    // The first confirmed words heard differently.
    for (std::size_t h = 1; h <= std::min<std::size_t>(n, 2); ++h) {
      for (std::size_t i = 1; i <= std::min<std::size_t>(p, 2); ++i) {
        // The counts may differ, as one word can be heard as two. With "their car is" confirmed,
        // the parse "there car is red" fits at h = 1, i = 1, and {1, 1} gives "their car is red".
        if (!begins_with(keys_from(parse, i), keys_from(confirmed_, h))) continue;
        if (corroborated([&](const WordList& other) {
              return share_three(keys_from(other, h), keys_from(parse, i));
            })) {
          candidates.push_back({h, i});
        }
      }
    }

    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
      return a.prepended + a.removed < b.prepended + b.removed;
    });
    return candidates;
  }

  // Whether two candidates give the same key sequence.
  bool same_words(const WordList& parse, const Candidate& a, const Candidate& b) const {
    // Reads a key of the corrected list without building it: positions below prepended come from
    // the confirmed text, later ones from the parse, shifted past the removed words.
    const auto key_at = [&](const Candidate& c, std::size_t position) -> const std::string& {
      return position < c.prepended ? confirmed_.keys[position] : parse.keys[c.removed + position - c.prepended];
    };
    const std::size_t length = a.prepended + parse.size() - a.removed;
    if (b.prepended + parse.size() - b.removed != length) return false;
    for (std::size_t position = 0; position < length; ++position) {
      if (key_at(a, position) != key_at(b, position)) return false;
    }
    return true;
  }
};

}  // namespace

AlignedHeads align_confirmed_head(std::span<const std::string> parses, std::string_view confirmed,
                                  std::string_view frozen) {
  const HeadAligner aligner(parses, confirmed, frozen);
  AlignedHeads aligned;
  aligned.parses.reserve(parses.size());
  aligned.keys.reserve(parses.size());
  for (std::size_t index = 0; index < aligner.parse_count(); ++index) {
    const HeadCorrection correction = aligner.correction(index);
    aligner.add_corrected(index, correction, aligned);
    // Overwritten on each pass, so the last parse's correction remains; without parses it stays at
    // zero.
    aligned.newest = correction;
  }
  return aligned;
}

}  // namespace pelko::sliding_window
