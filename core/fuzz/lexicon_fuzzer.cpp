// Loads arbitrary bytes as a lexicon image and searches it: a damaged image must answer "not
// stored" and "no words" without reading outside itself.
#include <cstddef>
#include <cstdint>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/lexicon/lexicon.h"
#include "pelko_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!pelko_layout_fix_lexicon_load("en", data, size)) return 0;
  using namespace pelko::layout_fix;
  for (const char* word : {"a", "the", "hello", "\xD0\xB4\xD0\xBE\xD0\xBC"}) {
    lexicon_contains(en, word);
    lexicon_fuzzy_matches(en, word);
  }
  lexicon_has_close_word(en, "house");
  return 0;
}
