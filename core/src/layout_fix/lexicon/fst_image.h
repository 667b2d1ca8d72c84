#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::layout_fix {

// A word set compiled into a finite-state-transducer image, searched in place. Every read is checked
// against the image's bounds, so a damaged image answers "not stored" and "no words", never more.
class FstImage {
 public:
  // `nodes` holds the image up to its trailer (number of words and root address).
  FstImage(std::string_view nodes, std::uint64_t version, std::uint64_t root) : nodes_(nodes), version_(version), root_(root) {}

  bool contains(std::string_view word) const;

  // Every stored word of valid UTF-8 within `max_distance` edits of `query` (insertion, deletion,
  // substitution, or the exchange of two neighbouring characters), with its distance, in ascending
  // byte order of the words.
  void for_each_near(std::u32string_view query, int max_distance,
                     const std::function<void(std::string_view word, int distance)>& found) const;

  struct Node;

 private:
  std::optional<Node> node_at(std::uint64_t address) const;
  void walk_near(const Node& node, struct NearSearch& search) const;

  std::string_view nodes_;
  std::uint64_t version_;
  std::uint64_t root_;
};

}  // namespace pelko::layout_fix
