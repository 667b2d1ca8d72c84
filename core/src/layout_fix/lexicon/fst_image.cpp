#include "layout_fix/lexicon/fst_image.h"

#include <algorithm>
#include <vector>

#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

// The bytes that one-transition nodes name by a small index instead of storing them.
constexpr std::string_view common_inputs = "te/oasripcnw.hlm-du012g=:bf3y5&_4v9678k%?xCDASFIBEjPTzRNM+LOqHG";

// Nodes with more transitions than this carry a 256-byte index by input (from version 2 on).
constexpr std::size_t index_threshold = 32;

enum class Kind { empty_final, one_next, one, any };

struct Transition {
  std::uint8_t input;
  std::uint64_t target;  // 0 is the empty final node
};

}  // namespace

// One decoded node. Nodes are written backwards: the state byte at `start`, the rest below it down to
// `end`; every position named here has been checked to lie inside the image.
struct FstImage::Node {
  Kind kind = Kind::empty_final;
  std::int64_t end = 0;
  bool is_final = true;
  std::size_t transitions = 0;
  int address_size = 0;
  std::uint8_t single_input = 0;
  std::int64_t addresses_top = 0;  // the byte above the transition addresses
  std::int64_t inputs_top = 0;     // any: the input byte of the first transition
  std::int64_t index = -1;         // any: the 256-byte index by input, when there is one
};

std::optional<FstImage::Node> FstImage::node_at(std::uint64_t address) const {
  Node node;
  if (address == 0) return node;
  if (address >= nodes_.size()) return std::nullopt;
  const auto byte = [&](std::int64_t at) { return static_cast<std::uint8_t>(nodes_[static_cast<std::size_t>(at)]); };
  std::int64_t at = static_cast<std::int64_t>(address);
  const std::uint8_t state = byte(at--);
  const auto low_bits = static_cast<std::size_t>(state & 0x3F);
  node.is_final = false;
  int output_size = 0;
  const auto read_sizes = [&] {
    if (at < 0) return false;
    const std::uint8_t sizes = byte(at--);
    node.address_size = sizes >> 4;
    output_size = sizes & 0x0F;
    return node.address_size <= 8 && output_size <= 8;
  };

  if ((state >> 6) >= 0b10) {
    node.kind = (state >> 6) == 0b11 ? Kind::one_next : Kind::one;
    node.transitions = 1;
    if (low_bits == 0) {
      if (at < 0) return std::nullopt;
      node.single_input = byte(at--);
    } else {
      node.single_input = static_cast<std::uint8_t>(common_inputs[low_bits - 1]);
    }
    if (node.kind == Kind::one) {
      if (!read_sizes()) return std::nullopt;
      node.addresses_top = at;
      at -= node.address_size + output_size;
    }
  } else {
    node.kind = Kind::any;
    node.is_final = (state & 0x40) != 0;
    node.transitions = low_bits;
    if (node.transitions == 0) {
      if (at < 0) return std::nullopt;
      node.transitions = byte(at--);
      if (node.transitions == 1) node.transitions = 256;
    }
    if (!read_sizes()) return std::nullopt;
    if (version_ >= 2 && node.transitions > index_threshold) {
      at -= 256;
      node.index = at + 1;
    }
    const auto count = static_cast<std::int64_t>(node.transitions);
    node.inputs_top = at;
    node.addresses_top = at - count;
    at -= count + count * node.address_size + count * output_size + (node.is_final ? output_size : 0);
  }
  node.end = at + 1;
  if (node.end < 0) return std::nullopt;
  return node;
}

namespace {

std::uint64_t unpack(std::string_view bytes, std::int64_t lowest, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[lowest + i]);
  return value;
}

std::optional<Transition> transition_of(std::string_view bytes, const FstImage::Node& node, std::size_t i) {
  std::uint8_t input = node.single_input;
  std::int64_t addresses_top = node.addresses_top;
  switch (node.kind) {
    case Kind::empty_final:
      return std::nullopt;
    case Kind::one_next:
      if (node.end == 0) return std::nullopt;
      return Transition{input, static_cast<std::uint64_t>(node.end - 1)};
    case Kind::one:
      break;
    case Kind::any:
      input = static_cast<std::uint8_t>(bytes[node.inputs_top - static_cast<std::int64_t>(i)]);
      addresses_top -= static_cast<std::int64_t>(i) * node.address_size;
      break;
  }
  const std::uint64_t delta = unpack(bytes, addresses_top - node.address_size + 1, node.address_size);
  if (delta == 0) return Transition{input, 0};
  if (delta > static_cast<std::uint64_t>(node.end)) return std::nullopt;
  return Transition{input, static_cast<std::uint64_t>(node.end) - delta};
}

// The transition of a node on one input byte, if any.
std::optional<Transition> find_input(std::string_view bytes, const FstImage::Node& node, std::uint8_t input) {
  if (node.kind == Kind::any && node.index >= 0) {
    const auto i = static_cast<std::uint8_t>(bytes[node.index + input]);
    if (i >= node.transitions) return std::nullopt;
    const auto found = transition_of(bytes, node, i);
    return found && found->input == input ? found : std::nullopt;
  }
  for (std::size_t i = 0; i < node.transitions; ++i) {
    const auto found = transition_of(bytes, node, i);
    if (!found) return std::nullopt;
    if (found->input == input) return found;
  }
  return std::nullopt;
}

}  // namespace

bool FstImage::contains(std::string_view word) const {
  auto node = node_at(root_);
  for (const char c : word) {
    if (!node) return false;
    const auto next = find_input(nodes_, *node, static_cast<std::uint8_t>(c));
    if (!next) return false;
    node = node_at(next->target);
  }
  return node && node->is_final;
}

// The state of a near-miss search: the rows of the edit-distance table over the characters of the
// path walked so far (restricted Damerau–Levenshtein), and the bytes of the path.
struct NearSearch {
  std::u32string_view query;
  int max_distance = 0;
  std::string path;
  std::u32string path_chars;
  // Row k (the path's first k characters against the query) at k·(query length + 1); a path can
  // hold at most query length + max_distance characters before every entry exceeds the distance.
  std::vector<int> rows;
  std::size_t row_count = 0;
  std::size_t pending = 0;     // bytes still missing from the path's last character
  std::size_t char_begin = 0;  // where the path's last character begins
  std::vector<std::pair<std::string, int>> words;

  int* row(std::size_t k) { return rows.data() + k * (query.size() + 1); }
  int last_distance() { return row(row_count - 1)[query.size()]; }
};

namespace {

// Bytes a UTF-8 sequence that starts with `lead` takes; 0 for a byte that cannot start one.
std::size_t sequence_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Adds the row of one more path character; false when every entry exceeds the allowed distance.
bool push_row(NearSearch& search, char32_t c) {
  const std::size_t n = search.query.size();
  const std::size_t k = search.row_count;  // characters in the path, this one included
  if ((k + 1) * (n + 1) > search.rows.size()) return false;
  const int* previous = search.row(k - 1);
  int* row = search.row(k);
  row[0] = static_cast<int>(k);
  int least = row[0];
  for (std::size_t j = 1; j <= n; ++j) {
    row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (search.query[j - 1] == c ? 0 : 1)});
    if (k >= 2 && j >= 2 && search.query[j - 1] == search.path_chars[k - 2] && search.query[j - 2] == c) {
      row[j] = std::min(row[j], search.row(k - 2)[j - 2] + 1);
    }
    least = std::min(least, row[j]);
  }
  if (least > search.max_distance) return false;
  ++search.row_count;
  search.path_chars.push_back(c);
  return true;
}

}  // namespace

void FstImage::walk_near(const Node& node, NearSearch& search) const {
  if (node.is_final && search.pending == 0) {
    const int distance = search.last_distance();
    if (distance <= search.max_distance) search.words.emplace_back(search.path, distance);
  }
  for (std::size_t i = 0; i < node.transitions; ++i) {
    const auto next = transition_of(nodes_, node, i);
    if (!next) return;
    const auto target = node_at(next->target);
    if (!target) continue;
    const std::size_t pending = search.pending;
    const std::size_t char_begin = search.char_begin;
    bool go_on = true;
    if (pending == 0) {
      const std::size_t length = sequence_length(next->input);
      go_on = length != 0;
      search.pending = length == 0 ? 0 : length - 1;
      search.char_begin = search.path.size();
    } else {
      go_on = (next->input & 0xC0) == 0x80;
      search.pending = pending - 1;
    }
    search.path.push_back(static_cast<char>(next->input));
    bool added_row = false;
    if (go_on && search.pending == 0) {
      const std::string_view last = std::string_view(search.path).substr(search.char_begin);
      added_row = go_on = text::is_valid_utf8(last) && push_row(search, text::first_code_point(last));
    }
    if (go_on) walk_near(*target, search);
    if (added_row) {
      --search.row_count;
      search.path_chars.pop_back();
    }
    search.path.pop_back();
    search.pending = pending;
    search.char_begin = char_begin;
  }
}

void FstImage::for_each_near(std::u32string_view query, int max_distance,
                             const std::function<void(std::string_view, int)>& found) const {
  const auto root = node_at(root_);
  if (!root) return;
  NearSearch search;
  search.query = query;
  search.max_distance = max_distance;
  search.rows.resize((query.size() + static_cast<std::size_t>(max_distance) + 2) * (query.size() + 1));
  for (std::size_t j = 0; j <= query.size(); ++j) search.row(0)[j] = static_cast<int>(j);
  search.row_count = 1;
  walk_near(*root, search);
  std::sort(search.words.begin(), search.words.end());
  for (const auto& [word, distance] : search.words) found(word, distance);
}

}  // namespace pelko::layout_fix
