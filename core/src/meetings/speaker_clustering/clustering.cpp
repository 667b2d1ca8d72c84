#include "meetings/speaker_clustering/clustering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelko::meetings {
namespace {

using Cluster = std::vector<std::size_t>;

bool eligible(const SpeakerEmbedding& embedding) {
  return embedding.seconds >= minimum_phrase_seconds && embedding.vector.size() == embedding_dimension;
}

double cosine_distance(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0, squares_a = 0, squares_b = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    dot += a[k] * b[k];
    squares_a += a[k] * a[k];
    squares_b += b[k] * b[k];
  }
  const double norms = std::sqrt(squares_b) * std::sqrt(squares_a);
  if (!(norms > 0)) return 1.0;
  return 1.0 - std::min(std::max(dot / norms, -1.0), 1.0);
}

class Distances {
 public:
  explicit Distances(const std::vector<const SpeakerEmbedding*>& members)
      : size_(members.size()), values_(size_ * size_, 0.0) {
    for (std::size_t i = 0; i < size_; ++i) {
      for (std::size_t j = i + 1; j < size_; ++j) {
        const double distance = cosine_distance(members[i]->vector, members[j]->vector);
        values_[i * size_ + j] = distance;
        values_[j * size_ + i] = distance;
      }
    }
  }

  double average_linkage(const Cluster& p, const Cluster& q) const {
    double sum = 0;
    for (const auto i : p) {
      for (const auto j : q) sum += values_[i * size_ + j];
    }
    return sum / (static_cast<double>(p.size()) * static_cast<double>(q.size()));
  }

 private:
  std::size_t size_;
  std::vector<double> values_;
};

// Merges the closest pair of clusters (the first in scan order on a tie) until none is closer
// than the threshold.
void merge_closest(std::vector<Cluster>& clusters, const Distances& distances) {
  for (;;) {
    double best = std::numeric_limits<double>::infinity();
    std::size_t best_p = 0, best_q = 0;
    for (std::size_t p = 0; p < clusters.size(); ++p) {
      for (std::size_t q = p + 1; q < clusters.size(); ++q) {
        const double average = distances.average_linkage(clusters[p], clusters[q]);
        if (average < best) {
          best = average;
          best_p = p;
          best_q = q;
        }
      }
    }
    if (clusters.size() < 2 || !(best < cluster_threshold)) return;
    auto& target = clusters[best_p];
    target.insert(target.end(), clusters[best_q].begin(), clusters[best_q].end());
    clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(best_q));
  }
}

}  // namespace

SpeakerGroups group_speakers(const std::vector<SpeakerEmbedding>& embeddings) {
  std::vector<const SpeakerEmbedding*> members;
  for (const auto& embedding : embeddings) {
    if (eligible(embedding)) members.push_back(&embedding);
  }
  std::vector<Cluster> clusters;
  for (std::size_t k = 0; k < members.size(); ++k) clusters.push_back({k});
  merge_closest(clusters, Distances(members));

  std::vector<Cluster> kept;
  for (auto& cluster : clusters) {
    double seconds = 0;
    for (const auto member : cluster) seconds += members[member]->seconds;
    if (seconds >= minimum_cluster_seconds) kept.push_back(std::move(cluster));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Cluster& a, const Cluster& b) {
    return *std::min_element(a.begin(), a.end()) < *std::min_element(b.begin(), b.end());
  });

  SpeakerGroups groups{{}, kept.size()};
  if (kept.size() < 2) return groups;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    for (const auto member : kept[k]) groups.labels.push_back({members[member]->line_id, k + 1});
  }
  return groups;
}

json::Value speaker_groups_answer(const SpeakerGroups& groups) {
  json::Value labels = json::Value::object();
  for (const auto& label : groups.labels) labels[label.line_id] = label.speaker;
  return {{"labels", labels}, {"speakerCount", groups.speaker_count}};
}

}  // namespace pelko::meetings
