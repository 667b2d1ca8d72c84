#include "SelfTest/PhraseShare.h"

#include <algorithm>
#include <cstddef>

namespace {

// The lags are first searched on means of this many samples, then sample by sample around the
// best one: a whole search at the full rate over a long meeting would take minutes.
constexpr std::size_t Step = 4;

std::vector<double> Means(const std::vector<float>& samples) {
  std::vector<double> means(samples.size() / Step, 0.0);
  for (std::size_t i = 0; i < means.size() * Step; ++i) means[i / Step] += samples[i] / static_cast<double>(Step);
  return means;
}

template <typename Track, typename Phrase>
double Dot(const Track& track, std::size_t lag, const Phrase& phrase, std::size_t length) {
  double sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += static_cast<double>(track[lag + i]) * phrase[i];
  return sum;
}

}  // namespace

double PhraseShare(const std::vector<float>& track, const std::vector<float>& phrase) {
  if (phrase.size() < Step || phrase.size() > track.size()) return 0;
  const double energy = Dot(phrase, 0, phrase, phrase.size());
  if (energy <= 0) return 0;

  const std::vector<double> coarseTrack = Means(track);
  const std::vector<double> coarsePhrase = Means(phrase);
  std::size_t coarseLag = 0;
  double coarseBest = -1;
  for (std::size_t lag = 0; lag + coarsePhrase.size() <= coarseTrack.size(); ++lag) {
    const double dot = Dot(coarseTrack, lag, coarsePhrase, coarsePhrase.size());
    if (dot > coarseBest) coarseBest = dot, coarseLag = lag;
  }

  const std::size_t last = track.size() - phrase.size();
  const std::size_t from = coarseLag * Step >= Step ? coarseLag * Step - Step : 0;
  const std::size_t to = std::min(last, coarseLag * Step + Step);
  double best = 0;
  for (std::size_t lag = from; lag <= to; ++lag) best = std::max(best, Dot(track, lag, phrase, phrase.size()) / energy);
  return best;
}
