#include "meetings/speaker_clustering/clustering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace pelko::meetings {
namespace {

using Cluster = std::vector<std::size_t>;

constexpr std::size_t no_cluster = std::numeric_limits<std::size_t>::max();

bool eligible(const SpeakerEmbedding& embedding) {
  return embedding.seconds >= minimum_phrase_seconds && embedding.vector.size() == embedding_dimension;
}

// Embeddings are multiplied in bundles whose components lie side by side, so that the dot
// products of a few vectors with a whole bundle advance together, several lanes at a time: each
// product still sums in index order, with a rounding after every multiplication and every
// addition, but the many sums keep the processor busy, and a bundle is read from memory once for a
// whole band of vectors. Processors with wider lanes get a build of their own.
constexpr std::size_t bundle_width = 8;
constexpr std::size_t rows_at_once = 4;
constexpr std::size_t band_height = 32;

using Bundle = std::vector<double>;  // component k of member l at k * bundle_width + l
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
constexpr std::size_t lane_groups = bundle_width / (sizeof(Lanes) / sizeof(double));
using BundleDots = std::array<double, bundle_width>;

std::vector<Bundle> bundles_of(const std::vector<const SpeakerEmbedding*>& members) {
  std::vector<Bundle> bundles((members.size() + bundle_width - 1) / bundle_width,
                              Bundle(embedding_dimension * bundle_width, 0.0));
  for (std::size_t m = 0; m < members.size(); ++m) {
    Bundle& bundle = bundles[m / bundle_width];
    for (std::size_t k = 0; k < embedding_dimension; ++k) bundle[k * bundle_width + m % bundle_width] = members[m]->vector[k];
  }
  return bundles;
}

__attribute__((target_clones("avx2", "default"))) void dot_products(const double* const* rows, const double* bundle,
                                                                     BundleDots* dots) {
  Lanes sums[rows_at_once][lane_groups] = {};
  for (std::size_t k = 0; k < embedding_dimension; ++k) {
    const double* columns = bundle + k * bundle_width;
    for (std::size_t group = 0; group < lane_groups; ++group) {
      Lanes column;
      std::memcpy(&column, columns + group * (sizeof(Lanes) / sizeof(double)), sizeof column);
      for (std::size_t row = 0; row < rows_at_once; ++row) sums[row][group] += rows[row][k] * column;
    }
  }
  for (std::size_t row = 0; row < rows_at_once; ++row) std::memcpy(dots[row].data(), sums[row], sizeof sums[row]);
}

double squared_norm(const std::vector<double>& vector) {
  double squares = 0;
  for (const double component : vector) squares += component * component;
  return squares;
}

double distance_of(double dot, double norm_a, double norm_b) {
  const double norms = norm_b * norm_a;
  if (!(norms > 0)) return 1.0;
  return 1.0 - std::min(std::max(dot / norms, -1.0), 1.0);
}

// One number per unordered pair of clusters, kept as the lower half of a square only: their
// average linkage. It starts as the embeddings' cosine distance: 1 less their cosine clamped to
// [-1, 1], or 1 when either vector is all zeros, every sum running component by component in
// index order.
class PairDistances {
 public:
  explicit PairDistances(const std::vector<const SpeakerEmbedding*>& members);

  double& at(std::size_t a, std::size_t b) { return values_[index(a, b)]; }
  double at(std::size_t a, std::size_t b) const { return values_[index(a, b)]; }

 private:
  static std::size_t index(std::size_t a, std::size_t b) {
    if (a < b) std::swap(a, b);
    return a * (a - 1) / 2 + b;
  }

  void fill_band(std::size_t band, std::size_t band_end, const std::vector<const SpeakerEmbedding*>& members,
                 const std::vector<Bundle>& bundles, const std::vector<double>& norms);

  std::vector<double> values_;
};

PairDistances::PairDistances(const std::vector<const SpeakerEmbedding*>& members)
    : values_(members.size() < 2 ? 0 : members.size() * (members.size() - 1) / 2) {
  std::vector<double> norms(members.size());
  for (std::size_t m = 0; m < members.size(); ++m) norms[m] = std::sqrt(squared_norm(members[m]->vector));
  const auto bundles = bundles_of(members);
  for (std::size_t band = 0; band < members.size(); band += band_height) {
    fill_band(band, std::min(band + band_height, members.size()), members, bundles, norms);
  }
}

// The distances of the band's members to every later member.
void PairDistances::fill_band(std::size_t band, std::size_t band_end,
                              const std::vector<const SpeakerEmbedding*>& members, const std::vector<Bundle>& bundles,
                              const std::vector<double>& norms) {
  const auto store = [&](std::size_t member, std::size_t first, const BundleDots& dots) {
    for (std::size_t lane = 0; lane < bundle_width; ++lane) {
      const std::size_t other = first + lane;
      if (other > member && other < members.size()) {
        at(member, other) = distance_of(dots[lane], norms[member], norms[other]);
      }
    }
  };
  for (std::size_t b = (band + 1) / bundle_width; b < bundles.size(); ++b) {
    const std::size_t first = b * bundle_width;
    for (std::size_t a = band; a < band_end && a + 1 < first + bundle_width; a += rows_at_once) {
      // Rows past the band's end repeat its last one, whose dot products are then written once.
      std::array<const double*, rows_at_once> rows;
      for (std::size_t row = 0; row < rows_at_once; ++row) rows[row] = members[std::min(a + row, band_end - 1)]->vector.data();
      std::array<BundleDots, rows_at_once> dots;
      dot_products(rows.data(), bundles[b].data(), dots.data());
      for (std::size_t row = 0; row < rows_at_once && a + row < band_end; ++row) store(a + row, first, dots[row]);
    }
  }
}

// Average-linkage clustering by nearest-neighbour chains, in quadratic time. A cluster lives in
// the slot of its earliest member and keeps its average linkage to every other cluster, which a
// merge updates as the size-weighted mean of the two rows. Average linkage never brings a
// merged cluster nearer to a third than the nearer of its parts was; so merging a reciprocal
// nearest pair as soon as the chain finds it gives the same merges as always merging the closest
// pair, and a cluster whose nearest neighbour is not below the threshold is finished for good.
class NearestNeighbourChain {
 public:
  explicit NearestNeighbourChain(const std::vector<const SpeakerEmbedding*>& members)
      : distances_(members), sizes_(members.size(), 1), state_(members.size(), State::open), clusters_(members.size()) {
    for (std::size_t k = 0; k < members.size(); ++k) clusters_[k] = {k};
  }

  // The clusters in the order of their earliest members.
  std::vector<Cluster> run() {
    std::vector<std::size_t> chain;
    std::size_t next_start = 0;
    for (;;) {
      if (chain.empty()) {
        while (next_start < state_.size() && state_[next_start] != State::open) ++next_start;
        if (next_start == state_.size()) break;
        chain.push_back(next_start);
      }
      const std::size_t top = chain.back();
      const std::size_t previous = chain.size() > 1 ? chain[chain.size() - 2] : no_cluster;
      const auto [nearest, distance] = nearest_to(top, previous);
      if (nearest == no_cluster || !(distance < cluster_threshold)) {
        state_[top] = State::finished;
        chain.pop_back();
      } else if (nearest == previous) {
        chain.resize(chain.size() - 2);
        merge(std::min(top, previous), std::max(top, previous));
      } else {
        chain.push_back(nearest);
      }
    }
    std::vector<Cluster> clusters;
    for (std::size_t slot = 0; slot < state_.size(); ++slot) {
      if (state_[slot] != State::merged) clusters.push_back(std::move(clusters_[slot]));
    }
    return clusters;
  }

 private:
  enum class State : unsigned char { open, finished, merged };

  // The open cluster nearest to `top`; the chain's previous cluster wins a tie, then the earliest.
  std::pair<std::size_t, double> nearest_to(std::size_t top, std::size_t previous) const {
    std::size_t best = previous;
    double best_distance = previous == no_cluster ? std::numeric_limits<double>::infinity() : distances_.at(top, previous);
    for (std::size_t other = 0; other < state_.size(); ++other) {
      if (other == top || state_[other] != State::open) continue;
      const double distance = distances_.at(top, other);
      if (distance < best_distance) {
        best = other;
        best_distance = distance;
      }
    }
    return {best, best_distance};
  }

  void merge(std::size_t kept, std::size_t gone) {
    const double kept_size = static_cast<double>(sizes_[kept]);
    const double gone_size = static_cast<double>(sizes_[gone]);
    for (std::size_t other = 0; other < state_.size(); ++other) {
      if (other != kept && other != gone && state_[other] == State::open) {
        double& linkage = distances_.at(kept, other);
        linkage = (kept_size * linkage + gone_size * distances_.at(gone, other)) / (kept_size + gone_size);
      }
    }
    sizes_[kept] += sizes_[gone];
    state_[gone] = State::merged;
    auto& members = clusters_[kept];
    members.insert(members.end(), clusters_[gone].begin(), clusters_[gone].end());
    clusters_[gone].clear();
  }

  PairDistances distances_;
  std::vector<std::size_t> sizes_;
  std::vector<State> state_;
  std::vector<Cluster> clusters_;
};

double speaking_seconds(Cluster cluster, const std::vector<const SpeakerEmbedding*>& members) {
  std::sort(cluster.begin(), cluster.end());
  double seconds = 0;
  for (const auto member : cluster) seconds += members[member]->seconds;
  return seconds;
}

}  // namespace

SpeakerGroups group_speakers(const std::vector<SpeakerEmbedding>& embeddings) {
  std::vector<const SpeakerEmbedding*> members;
  for (const auto& embedding : embeddings) {
    if (eligible(embedding)) members.push_back(&embedding);
  }
  std::vector<Cluster> kept;
  for (auto& cluster : NearestNeighbourChain(members).run()) {
    if (speaking_seconds(cluster, members) >= minimum_cluster_seconds) kept.push_back(std::move(cluster));
  }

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
