/*
 * Compares the library's speaker grouping with a slow but simple reference on random meetings.
 * Each meeting is grouped twice, once directly by the reference and once through the JSON entry
 * point, and both answers must be equal. The reference takes its limits from the library's own
 * constants, so a change to a threshold moves both sides together and only a difference in method
 * shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "entry_call.h"
#include "meetings/speaker_clustering/clustering.h"

namespace pelko::testing {
namespace {

using json::Value;
using meetings::SpeakerEmbedding;

// The grouping in its plainest form: the full distance matrix, and at every step the closest pair
// of clusters found afresh, the first in scan order on a tie. Cubic, so kept here only to check the
// library's chains against it.
namespace reference {

using Cluster = std::vector<std::size_t>;

// Gives 0 for the same direction, 1 for unrelated and 2 for opposite vectors. Both must have the
// same length, since only the first one's size bounds the loop.
double cosine_distance(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0, squares_a = 0, squares_b = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    dot += a[k] * b[k];
    squares_a += a[k] * a[k];
    squares_b += b[k] * b[k];
  }
  const double norms = std::sqrt(squares_b) * std::sqrt(squares_a);
  // An all-zero vector has no direction, so it counts as unrelated, at 1.0, instead of dividing by
  // zero. The negated test also catches a NaN.
  if (!(norms > 0)) return 1.0;
  // Rounding can push the quotient slightly past 1 or -1, and clamping keeps the distance within 0
  // to 2.
  return 1.0 - std::min(std::max(dot / norms, -1.0), 1.0);
}

meetings::SpeakerGroups group_speakers(const std::vector<SpeakerEmbedding>& embeddings) {
  // These pointers lead into the caller's vector, which must stay unchanged while the grouping
  // runs. From here on every index counts the accepted members, not the original embeddings.
  std::vector<const SpeakerEmbedding*> members;
  for (const auto& embedding : embeddings) {
    if (embedding.seconds >= meetings::minimum_phrase_seconds &&
        embedding.vector.size() == meetings::embedding_dimension) {
      members.push_back(&embedding);
    }
  }
  const std::size_t n = members.size();
  std::vector<double> distances(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      distances[i * n + j] = distances[j * n + i] = cosine_distance(members[i]->vector, members[j]->vector);
    }
  }
  // Takes the mean over all pairs across the two clusters, always from the original distances. If
  // the one member of q is 0.2 and 0.4 away from the two members of p, the linkage is 0.3.
  const auto average = [&](const Cluster& p, const Cluster& q) {
    double sum = 0;
    for (const auto i : p) {
      for (const auto j : q) sum += distances[i * n + j];
    }
    return sum / (static_cast<double>(p.size()) * static_cast<double>(q.size()));
  };
  std::vector<Cluster> clusters;
  for (std::size_t k = 0; k < n; ++k) clusters.push_back({k});
  // Each pass either joins two clusters or stops, so there are at most n - 1 joins.
  for (;;) {
    double best = std::numeric_limits<double>::infinity();
    std::size_t best_p = 0, best_q = 0;
    for (std::size_t p = 0; p < clusters.size(); ++p) {
      for (std::size_t q = p + 1; q < clusters.size(); ++q) {
        // The strict comparison keeps the first pair found when a later one is equally close.
        if (const double linkage = average(clusters[p], clusters[q]); linkage < best) {
          best = linkage;
          best_p = p;
          best_q = q;
        }
      }
    }
    // A linkage exactly at the threshold no longer joins. With fewer than two clusters there is no
    // pair to join.
    if (clusters.size() < 2 || !(best < meetings::cluster_threshold)) break;
    clusters[best_p].insert(clusters[best_p].end(), clusters[best_q].begin(), clusters[best_q].end());
    // best_q is always greater than best_p, so erasing it does not shift the cluster that has just
    // grown.
    clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(best_q));
  }
  std::vector<Cluster> kept;
  for (auto& cluster : clusters) {
    double seconds = 0;
    // The minimum applies to the speech of the whole cluster, so several short phrases can reach
    // it together.
    for (const auto member : cluster) seconds += members[member]->seconds;
    if (seconds >= meetings::minimum_cluster_seconds) kept.push_back(std::move(cluster));
  }
  // Speakers are numbered by their earliest accepted line, not by size or by the order of joining.
  std::stable_sort(kept.begin(), kept.end(), [](const Cluster& a, const Cluster& b) {
    return *std::min_element(a.begin(), a.end()) < *std::min_element(b.begin(), b.end());
  });
  meetings::SpeakerGroups groups{{}, kept.size()};
  // A single speaker needs no labels, but the count of 0 or 1 is still reported.
  if (kept.size() < 2) return groups;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    for (const auto member : kept[k]) groups.labels.push_back({members[member]->line_id, k + 1});
  }
  return groups;
}

}  // namespace reference

// Voices around a few random centres, near enough to one another that some groups join below the
// threshold and some do not; a few lines too short or of the wrong width, and some all-zero and
// repeated vectors.
std::vector<SpeakerEmbedding> random_meeting(std::mt19937_64& random, std::size_t lines) {
  // Needs more than three lines, because lines - 3 is the divisor for the ids below.
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> uniform;
  const std::size_t voices = 2 + random() % 6;
  std::vector<std::vector<double>> centres(voices, std::vector<double>(meetings::embedding_dimension));
  for (auto& centre : centres) {
    for (auto& component : centre) component = normal(random);
  }
  const double spread = 0.6 + uniform(random) * 0.8;
  std::vector<SpeakerEmbedding> embeddings;
  for (std::size_t line = 0; line < lines; ++line) {
    const auto& centre = centres[random() % voices];
    SpeakerEmbedding embedding{"line" + std::to_string(line % (lines - 3)), 2.0 + uniform(random) * 12.0, centre};
    for (auto& component : embedding.vector) component += spread * normal(random);
    // One draw picks at most one oddity: below 0.03 the vector loses a component, above 0.97 it
    // becomes zero, and between 0.94 and 0.97 it copies the previous one. Equal vectors produce
    // tied distances, which put the order of joining to the test.
    const double kind = uniform(random);
    if (kind < 0.03) embedding.vector.pop_back();
    if (kind > 0.97) std::fill(embedding.vector.begin(), embedding.vector.end(), 0.0);
    if (kind > 0.94 && kind <= 0.97 && !embeddings.empty()) embedding.vector = embeddings.back().vector;
    embeddings.push_back(std::move(embedding));
  }
  return embeddings;
}

Value request_of(const std::vector<SpeakerEmbedding>& embeddings) {
  Value listed = Value::array();
  for (const auto& embedding : embeddings) {
    listed.push_back({{"lineID", embedding.line_id}, {"seconds", embedding.seconds}, {"vector", embedding.vector}});
  }
  return {{"embeddings", listed}};
}

TEST(MeetingSpeakers, ChainsGroupAsTheClosestPairFirst) {
  // The fixed seed repeats the same meetings on every run with the same standard library, so a
  // reported meeting number can be reproduced.
  std::mt19937_64 random(20261219);
  std::size_t labelled = 0;
  for (int meeting = 0; meeting < 40; ++meeting) {
    // Gives 8 to 97 lines, always above the minimum that random_meeting needs.
    const auto embeddings = random_meeting(random, 8 + random() % 90);
    const Value expected = meetings::speaker_groups_answer(reference::group_speakers(embeddings));
    EXPECT_EQ(call_json(pelko_meeting_speakers, request_of(embeddings)), expected) << "meeting " << meeting;
    labelled += expected["labels"].size();
  }
  // Two empty answers are equal too, so the comparison alone could pass without any grouping. At
  // least one meeting must have produced labels.
  EXPECT_GT(labelled, 0u) << "the inputs must reach several speakers";
}

}  // namespace
}  // namespace pelko::testing
