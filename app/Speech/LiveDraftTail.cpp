/*
 * Picks a place between words where re-parsing can begin, then splices the new text onto the old
 * words. `Choose` yields a word index and a start sample; `Stitch` treats the index as a guess and
 * searches around it for a word both texts share. Words are compared by letters and digits,
 * ignoring case. No state is kept between calls.
 */
#include "Speech/LiveDraftTail.h"

#include <algorithm>

namespace LiveDraftTail {

namespace {

// The re-parsed tail starts a little before its first word and is never longer than this.
constexpr double kLeadSeconds = 0.2;
constexpr double kLastWordSeconds = 0.8;
constexpr double kLongestTailSeconds = 4.2;

// A token of punctuation alone matches nothing; otherwise any two of them would count as equal.
bool SameLetters(const QString& a, const QString& b) {
  const QString left = Letters(a);
  return !left.isEmpty() && left.compare(Letters(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

Choice Choose(const std::vector<std::int64_t>& wordStarts, std::int64_t windowStart, std::int64_t anchor,
              std::int64_t windowEnd, std::int32_t sampleRate, double overlapSeconds) {
  // Written as a negation so that a NaN overlap is refused too.
  if (!(overlapSeconds > 0) || wordStarts.size() < 2 || sampleRate <= 0 || anchor >= windowEnd) return {};
  const std::int64_t from = anchor - static_cast<std::int64_t>(overlapSeconds * sampleRate);
  // The overlap would reach back to the window's start, so a tail would save nothing over the
  // whole window.
  if (windowStart >= from) return {};
  const auto first = std::find_if(wordStarts.begin(), wordStarts.end(), [&](std::int64_t s) { return s >= from; });
  const auto i = static_cast<std::size_t>(first - wordStarts.begin());
  // At least one word that begins inside the window must stay in front of the tail.
  if (i == 0 || wordStarts[i - 1] <= windowStart) return {};
  // At 16 kHz with an anchor of 160,000 and 2 s of overlap, `from` is 128,000; a word at 130,000
  // gives a start of 126,800. If no word begins that late, the start is set 0.8 s after the last
  // word's beginning, but not before `from`.
  std::int64_t start = i < wordStarts.size()
                           ? wordStarts[i] - static_cast<std::int64_t>(sampleRate * kLeadSeconds)
                           : std::max(from, wordStarts.back() + static_cast<std::int64_t>(sampleRate * kLastWordSeconds));
  // The lead could otherwise reach back to the window's first sample or beyond.
  start = std::max(start, windowStart + 1);
  // A tail over 4.2 s is refused, not shortened.
  if (start >= windowEnd || static_cast<std::int64_t>(sampleRate * kLongestTailSeconds) < windowEnd - start) return {};
  return {true, static_cast<std::int32_t>(i), start};
}

std::optional<QString> Stitch(const QStringList& words, std::int32_t wordIndex, const QString& tailText) {
  QStringList tail = tailText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto count = static_cast<std::int32_t>(words.size());
  wordIndex = std::clamp(wordIndex, 0, count);
  if (wordIndex == count) {
    // The tail follows every word: a new sentence has not begun unless the last word ended one.
    if (!tail.isEmpty() && wordIndex > 0 && !EndsSentence(words.last())) tail[0] = WithoutSentenceCapital(tail[0]);
    return (words + tail).join(QLatin1Char(' '));
  }
  if (tail.isEmpty()) return std::nullopt;
  // With fewer than two words on either side there may be no neighbour to confirm a match, so one
  // equal word is enough.
  const bool loose = count - wordIndex < 2 || tail.size() < 2;
  // Nearest first, so the guessed position wins over one that is a word or two off.
  static constexpr std::int32_t kOffsets[] = {0, 1, -1, 2, -2};
  // Up to two words at the front of the tail may be dropped as misheard before a match is found.
  for (qsizetype j = 0; j < 3 && j < tail.size(); ++j) {
    for (const std::int32_t offset : kOffsets) {
      const std::int32_t c = wordIndex + offset;
      if (c < 0 || c >= count) continue;
      if (!SameLetters(tail[j], words[c])) continue;
      if (!loose && !(j + 1 < tail.size() && c + 1 < count && SameLetters(tail[j + 1], words[c + 1]))) continue;
      // The old spelling of the shared word stays: "we went home today" at index 2 with the tail
      // "Home today again" gives "we went home today again".
      return (words.mid(0, c + 1) + tail.mid(j + 1)).join(QLatin1Char(' '));
    }
  }
  return std::nullopt;
}

QString WithoutSentenceCapital(const QString& word) {
  if (word.isEmpty() || !word[0].isUpper()) return word;
  const QString rest = word.mid(1);
  const bool hasLetters = std::any_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
  // Characters that are not letters do not count against an abbreviation, so "USB-2" keeps its
  // capitals while "Then" becomes "then".
  const bool allUpper = std::all_of(rest.begin(), rest.end(), [](QChar c) { return !c.isLetter() || c.isUpper(); });
  if (hasLetters && allUpper) return word;  // an abbreviation
  return word[0].toLower() + rest;
}

bool EndsSentence(const QString& word) {
  if (word.isEmpty()) return false;
  const QChar last = word.back();
  return last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?') || last == QChar(0x2026);
}

// "Home," and "home" thus differ only in case, which `SameLetters` ignores.
QString Letters(const QString& word) {
  QString letters;
  for (const QChar c : word) {
    if (c.isLetter() || c.isDigit()) letters += c;
  }
  return letters;
}

}  // namespace LiveDraftTail
