/*
 * Groups recogniser tokens into words and finds the sample where each begins. Words and From apply
 * the same rule, a leading space opens a word, so their results normally pair up by index.
 * CleanUnknown then filters both lists together.
 */
#include "Speech/WordStarts.h"

#include <cmath>
#include <limits>

#include "Foundation/CoreBridge/SpeechAndDictation.h"

namespace WordStarts {

namespace {

bool BeginsWord(const QString& token) { return token.startsWith(QLatin1Char(' ')); }

QString WithoutLeadingSpaces(const QString& token) {
  qsizetype i = 0;
  while (i < token.size() && token[i] == QLatin1Char(' ')) ++i;
  return token.mid(i);
}

// The product stays in single precision on purpose: positions must match what the recogniser's
// own float times give (0.52 s at 16 kHz is sample 8320, not 8319).
std::int64_t Position(float seconds, std::int32_t sampleRate) {
  const float product = seconds * static_cast<float>(sampleRate);
  if (std::isnan(product)) return 0;
  // Casting an out-of-range float to an integer is undefined, hence the limits. This literal
  // rounds to 2^63 as a float, one past the largest integer, so equality must be caught too.
  if (product >= 9223372036854775807.0f) return std::numeric_limits<std::int64_t>::max();
  if (product <= -9223372036854775808.0f) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(product);
}

}  // namespace

// Example: " he", "llo", " wor", "ld" become "hello" and "world". A word left empty is not added.
QStringList Words(const QStringList& tokens) {
  QStringList words;
  QString current;
  const auto close = [&] {
    if (!current.isEmpty()) words.append(current);
    current.clear();
  };
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (i > 0 && BeginsWord(tokens[i])) close();
    current += WithoutLeadingSpaces(tokens[i]);
  }
  close();
  return words;
}

std::vector<std::int64_t> From(const QStringList& tokens, const std::vector<float>& times, std::int32_t sampleRate) {
  std::vector<std::int64_t> starts;
  // With fewer times than tokens no start is returned at all, rather than a partial list; surplus
  // times are ignored.
  if (tokens.isEmpty() || times.size() < static_cast<std::size_t>(tokens.size())) return starts;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (i == 0 || BeginsWord(tokens[i])) starts.push_back(Position(times[static_cast<std::size_t>(i)], sampleRate));
  }
  return starts;
}

std::pair<QStringList, std::vector<std::int64_t>> CleanUnknown(const QStringList& words,
                                                              const std::vector<std::int64_t>& starts) {
  // Counts differ when times were short, or when a token of spaces alone gave a start but no word.
  // The starts then come back unchanged, since none can be matched to a dropped word.
  const bool aligned = static_cast<std::size_t>(words.size()) == starts.size();
  QStringList cleanWords;
  std::vector<std::int64_t> cleanStarts;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString word = CoreBridge::UnknownTokenClean(words[i], QStringLiteral(""));
    if (word.isEmpty()) continue;
    cleanWords.append(word);
    if (aligned) cleanStarts.push_back(starts[static_cast<std::size_t>(i)]);
  }
  return {cleanWords, aligned ? cleanStarts : starts};
}

}  // namespace WordStarts
