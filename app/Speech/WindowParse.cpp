/*
 * Words and start samples are derived separately from the same tokens, then cleaned in one call so
 * that a dropped word can take its start with it.
 */
#include "Speech/WindowParse.h"

#include "Speech/WordStarts.h"

namespace {

constexpr std::int32_t kWindowSampleRate = 16000;

}  // namespace

SlidingWindow::Heard WindowParse(SherpaRecognizer& recognizer, const std::vector<float>& samples) {
  const auto [tokens, times] =
      recognizer.TokensWithTimes(samples.data(), static_cast<std::int32_t>(samples.size()), kWindowSampleRate);
  const auto [words, starts] =
      WordStarts::CleanUnknown(WordStarts::Words(tokens), WordStarts::From(tokens, times, kWindowSampleRate));
  return {words.join(QLatin1Char(' ')), starts};
}
