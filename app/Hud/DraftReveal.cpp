/*
 * Offer stores a draft with the pace of its reveal, and Current works out from the clock how many
 * words to show and cuts the draft after the last of them. No state advances between calls, so a
 * late call simply shows more words. Current also remembers the count it reported, so its Changed
 * answer suits a single reader.
 */
#include "Hud/DraftReveal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Hud/DraftChips.h"

namespace {

constexpr double kBurstMilliseconds = 350;
constexpr double kLongestInterval = 120;

// Parallel lists: Ends[i] is the offset just past Words[i] in the text that was split.
struct Split {
  QStringList Words;
  std::vector<qsizetype> Ends;
};

Split SplitWords(const QString& text) {
  Split split;
  for (const DraftChipWord& word : DraftChips::Tokens(text, QString())) {
    split.Words.append(word.Text);
    split.Ends.push_back(word.Start + word.Text.size());
  }
  return split;
}

// How many of the new words are already on screen: a common start, or the old words' end that
// became the new start when the draft dropped words at its front.
int AlreadyShown(const QStringList& before, const QStringList& after) {
  // With "a b c d" before and "c d e" after, s = 2 matches two words and reaches the old end, so 2
  // are known. A match in the middle that stops short of the old end is ignored.
  for (qsizetype s = 0; s < before.size(); ++s) {
    qsizetype count = 0;
    while (s + count < before.size() && count < after.size() && before[s + count] == after[count]) ++count;
    const bool counts = s == 0 || s + count == before.size();
    if (counts && count > 0) return static_cast<int>(count);
  }
  return 0;
}

}  // namespace

void DraftReveal::Offer(const std::optional<DraftLine>& line, std::int64_t now, bool instant) {
  if (HudDraftLine::IsHidden(line)) {
    line_.reset();
    words_.clear();
    ends_.clear();
    // No count equals -1, so the next Current reports a change even if the count is the same as
    // before.
    lastReported_ = -1;
    return;
  }
  Split split = SplitWords(line->Confirmed + line->Tail);
  const int known = AlreadyShown(words_, split.Words);
  line_ = line;
  words_ = std::move(split.Words);
  ends_ = std::move(split.Ends);
  start_ = now;
  const int total = static_cast<int>(words_.size());
  if (instant || total <= known) {
    interval_ = 0;
    shownAtStart_ = total;
  } else {
    shownAtStart_ = known + 1;
    // The divisor is at least 1 here. Five new words come 70 ms apart, the last at 280 ms; two
    // would be 175 ms apart but are held to 120.
    interval_ = std::min(kLongestInterval, kBurstMilliseconds / (total - known));
  }
  lastReported_ = -1;
}

DraftReveal::Shown DraftReveal::Current(std::int64_t now) {
  if (!line_) {
    const bool changed = lastReported_ != 0;
    lastReported_ = 0;
    return {changed, std::nullopt};
  }
  const int total = static_cast<int>(words_.size());
  int count = total;
  if (interval_ > 0) {
    const double revealed = std::max(0.0, std::floor((now - start_) / interval_));
    // Capped as a double before the cast, since a long wait could give a number that does not fit
    // an int.
    count = static_cast<int>(std::min<double>(total, shownAtStart_ + std::min(revealed, static_cast<double>(std::numeric_limits<int>::max()))));
  }
  DraftLine cut = *line_;
  if (count < total) {
    // The end counts across both texts: "one two" with the tail " three four" cut to three words
    // ends at 13, which leaves the 7 confirmed characters and 6 of the tail, " three".
    const qsizetype end = count == 0 ? 0 : ends_[count - 1];
    const qsizetype confirmedLength = line_->Confirmed.size();
    if (end <= confirmedLength) {
      cut = {line_->Confirmed.left(end), QString()};
    } else {
      cut = {line_->Confirmed, line_->Tail.left(end - confirmedLength)};
    }
  }
  const bool changed = count != lastReported_;
  lastReported_ = count;
  return {changed, cut};
}
