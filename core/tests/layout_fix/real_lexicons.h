#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "pelko_core.h"

namespace pelko::testing {

// Loads the built English, Russian and Ukrainian lexicon images once per process, as the host does
// at start.
inline void load_real_lexicons() {
  static const bool loaded = [] {
    for (const char* code : {"en", "ru", "uk"}) {
      std::string path = PELKO_LEXICON_DIR "/";
      path.append(code).append(".fst");
      std::ifstream in(path, std::ios::binary);
      const std::string image{std::istreambuf_iterator<char>(in), {}};
      pelko_layout_fix_lexicon_load(code, reinterpret_cast<const unsigned char*>(image.data()), image.size());
    }
    return true;
  }();
  (void)loaded;
}

}  // namespace pelko::testing
