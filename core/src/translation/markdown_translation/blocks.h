#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::markdown_translation {

// One non-empty line: its block marker (heading, bullet or list number), and the text to translate.
struct Block {
  std::string prefix;
  std::string text;
};

std::vector<Block> markdown_blocks(std::string_view markdown);

}  // namespace pelko::markdown_translation
