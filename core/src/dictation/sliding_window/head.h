#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::sliding_window {

// How one parse's head is corrected: the confirmed text's first `prepended` words put in front of
// the parse's words from position `removed` on.
struct HeadCorrection {
  std::size_t prepended = 0;
  std::size_t removed = 0;
};

struct AlignedHeads {
  std::vector<std::string> parses;             // every parse re-joined, corrected where corroborated
  std::vector<std::vector<std::string>> keys;  // the word keys of each corrected parse
  HeadCorrection newest;                       // the correction of the last parse
};

// Corrects the heads of parses that stopped matching the confirmed text (a confirmed word
// dropped, a frozen word heard again, the first words heard differently), but only where another
// parse corroborates the correction and every possible correction gives the same words.
AlignedHeads align_confirmed_head(std::span<const std::string> parses, std::string_view confirmed,
                                  std::string_view frozen);

}  // namespace pelko::sliding_window
