#pragma once

#include <string>
#include <vector>

namespace pelko::term_encoding {

struct HotWords {
  std::vector<std::string> lines;    // one per encoded term: its tokens joined by single spaces
  std::vector<std::string> skipped;  // terms that the vocabulary cannot spell, as given
};

// Spells every term in the recogniser's tokens, greedily longest piece first; "▁" opens every
// word when the vocabulary holds it on its own. Terms without words go to neither list.
HotWords encode_hotwords(const std::vector<std::string>& tokens, const std::vector<std::string>& terms);

}  // namespace pelko::term_encoding
