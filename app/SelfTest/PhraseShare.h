#pragma once

#include <vector>

// How much of a known phrase a recorded track holds: the track's projection onto the phrase,
// <track[lag …], phrase> / <phrase, phrase>, at the lag where it is largest. A track that carries
// the phrase whole at unit gain gives about 1, whatever else sounds over it; one that lost every
// other packet of it gives about half. 0 when the phrase is silent or longer than the track.
double PhraseShare(const std::vector<float>& track, const std::vector<float>& phrase);
