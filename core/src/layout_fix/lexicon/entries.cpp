/*
 * C entry point for loading a lexicon: a null language or a thrown exception answers false, so no
 * exception reaches the C caller.
 */
#include <exception>

#include "layout_fix/lexicon/lexicon.h"
#include "pelko_core.h"

extern "C" bool pelko_layout_fix_lexicon_load(const char* language, const unsigned char* bytes, uint64_t length) {
  if (language == nullptr) return false;
  try {
    return pelko::layout_fix::lexicon_load(language, bytes, length);
  } catch (...) {
    return false;
  }
}
