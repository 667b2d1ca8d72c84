#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_request/word_request.h"

namespace pelko::layout_fix {

// A file name or technical token typed on a Cyrillic layout, read on the English one.
struct FileNameReading {
  std::string typed_core;
  std::vector<TaggedWord> checks;  // unknown English words of the name, then the typed core
  std::vector<std::string> pieces;
  std::string english_core;
  std::string english_tail;  // a final "," or "." of the English reading
  std::string typed_tail;
  std::optional<char32_t> boundary_char;
  std::uint8_t language = 0;
};

std::optional<FileNameReading> file_name_rule(const WordRequest& request);

// The name's pieces between '.', '_' and '-', and the English words among them the tables do not
// know; none when the text is not such a name.
std::optional<std::pair<std::vector<TaggedWord>, std::vector<std::string>>> file_name_parts(std::string_view text);

// "parseHTTPResponse" → "parse", "HTTP", "Response".
std::vector<std::string> camel_case_parts(std::string_view text);

// The ASCII capitals of the text made small; other bytes stay.
std::string ascii_lowered(std::string_view text);

// One of the extensions a file name commonly ends in, ASCII case ignored.
bool is_file_extension(std::string_view word);

}  // namespace pelko::layout_fix
