/*
 * Cuts a draft into a confirmed part and a tail, and lays both out for display. `From` lets the
 * core compare the draft with the one before it and leaves out words already confirmed; the other
 * methods join the pieces so that words stay apart by a space.
 */
#include "Speech/LiveDraftSnapshot.h"

#include <algorithm>

#include "Foundation/CoreBridge/LiveTextAndInputGain.h"

// `Confirmed` and `Tail` are neighbouring cuts of one draft and carry their own spaces, so they
// are joined without one.
QString LiveDraftSnapshot::Text() const { return Join(Settled, (Confirmed + Tail).trimmed()); }

LiveDraftSnapshot LiveDraftSnapshot::From(const QString& settled, std::int32_t confirmedWords,
                                          const std::optional<QString>& previousDraft, const QString& draft) {
  const QString stable = CoreBridge::LiveTextSplit(previousDraft.value_or(QString()), draft).first;
  // The draft repeats the window's confirmed words first; those are not shown twice.
  const qsizetype start = WordStart(draft, confirmedWords);
  // For "one two three" with one confirmed word and "one two" stable, `start` is 4 and `n` is 7:
  // "two" is confirmed and " three" is the tail. If the stable part ends before `start`, nothing
  // is confirmed.
  const qsizetype n = std::max(start, std::min(draft.size(), stable.size()));
  return {settled, draft.mid(start, n - start), draft.mid(n)};
}

LiveDraftSnapshot::DraftLine LiveDraftSnapshot::Line(bool holding) const {
  // Only when holding does the settled text become part of the line.
  const auto [first, second] = holding ? Holding(Settled, Confirmed, Tail) : std::pair{Confirmed, Tail};
  if (first.trimmed().isEmpty() && second.trimmed().isEmpty()) return {};
  return {true, first, second};
}

std::pair<QString, QString> LiveDraftSnapshot::Holding(const QString& settled, const QString& confirmed,
                                                       const QString& tail) {
  const QString first = Join(settled, confirmed.trimmed());
  // Trimming took any space at the end of the confirmed part, so one is put back unless the tail
  // brings its own.
  if (!first.isEmpty() && !tail.isEmpty() && !tail[0].isSpace()) return {first, QLatin1Char(' ') + tail};
  return {first, tail};
}

QString LiveDraftSnapshot::Join(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return a + QLatin1Char(' ') + b;
}

qsizetype LiveDraftSnapshot::WordStart(const QString& text, std::int32_t count) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  // A count of 0 or less stops at the first character that is not a space.
  for (std::int32_t word = 0; word < count && i < text.size(); ++word) {
    while (i < text.size() && !text[i].isSpace()) ++i;
    while (i < text.size() && text[i].isSpace()) ++i;
  }
  return i;
}
