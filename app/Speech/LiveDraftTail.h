#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Where the tail of live speech to re-parse begins, and how its text joins the words before it.
namespace LiveDraftTail {

struct Choice {
  bool Found = false;
  std::int32_t WordIndex = 0;
  std::int64_t StartSample = 0;
  bool operator==(const Choice&) const = default;
};

// Positions are absolute samples: the starts of the last parse's words, the window's first
// sample, the end of the audio that parse covered, and the window's last sample + 1.
Choice Choose(const std::vector<std::int64_t>& wordStarts, std::int64_t windowStart, std::int64_t anchor,
              std::int64_t windowEnd, std::int32_t sampleRate, double overlapSeconds);
// The words up to where the tail's text anchors, followed by the tail's words; none when the tail
// finds no anchor.
std::optional<QString> Stitch(const QStringList& words, std::int32_t wordIndex, const QString& tailText);
QString WithoutSentenceCapital(const QString& word);
bool EndsSentence(const QString& word);
QString Letters(const QString& word);

}  // namespace LiveDraftTail
