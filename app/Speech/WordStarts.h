#pragma once

#include <QtCore/QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// Words and their start positions from the recogniser's tokens and token times.
namespace WordStarts {

QStringList Words(const QStringList& tokens);
// The sample position of each word's start: token 0 and every token that begins with a space.
std::vector<std::int64_t> From(const QStringList& tokens, const std::vector<float>& times, std::int32_t sampleRate);
// The words without unknown-token marks; a word cleaned to nothing loses its start too, when
// words and starts line up.
std::pair<QStringList, std::vector<std::int64_t>> CleanUnknown(const QStringList& words,
                                                              const std::vector<std::int64_t>& starts);

}  // namespace WordStarts
