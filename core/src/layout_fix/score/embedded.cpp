#include "layout_fix/score/embedded.h"

// The data's digest stands in this file's preprocessed text, so a compiler cache tells two
// versions of the data apart although the assembler reads the files themselves.
#define PELKO_TEXT(x) #x
#define PELKO_DIGEST_TEXT(x) PELKO_TEXT(x)
static_assert(sizeof(PELKO_DIGEST_TEXT(PELKO_LAYOUT_FIX_DATA_DIGEST)) > 1, "the layout-fix data has a digest");

// Each file of the data folder is assembled into the read-only data between two labels.
#define PELKO_EMBED(name, file)                                                                          \
  asm(".pushsection .rodata\n.balign 16\n" #name "_begin:\n.incbin \"" PELKO_LAYOUT_FIX_DATA "/" file "\"\n" \
      #name "_end:\n.popsection\n");                                                                     \
  extern "C" const char name##_begin[];                                                                  \
  extern "C" const char name##_end[];

#define PELKO_EMBED_LANGUAGE(code)                                    \
  PELKO_EMBED(pelko_lf_freq_##code, "freq-" #code ".tsv")            \
  PELKO_EMBED(pelko_lf_short_##code, "short-" #code ".txt")          \
  PELKO_EMBED(pelko_lf_scores_##code, "scores-" #code ".bin")

PELKO_EMBED_LANGUAGE(en)
PELKO_EMBED_LANGUAGE(ru)
PELKO_EMBED_LANGUAGE(uk)
PELKO_EMBED_LANGUAGE(de)
PELKO_EMBED_LANGUAGE(es)
PELKO_EMBED_LANGUAGE(fr)
PELKO_EMBED_LANGUAGE(it)
PELKO_EMBED(pelko_lf_abbreviations_en, "abbreviations-en.txt")
PELKO_EMBED(pelko_lf_abbreviations_ru, "abbreviations-ru.txt")
PELKO_EMBED(pelko_lf_abbreviations_uk, "abbreviations-uk.txt")
PELKO_EMBED(pelko_lf_technical_en, "technical-en.txt")

namespace pelko::layout_fix {
namespace {

#define PELKO_BLOCK(name) std::string_view(name##_begin, static_cast<std::size_t>(name##_end - name##_begin))
#define PELKO_LANGUAGES(kind)                                                                            \
  {PELKO_BLOCK(pelko_lf_##kind##_en), PELKO_BLOCK(pelko_lf_##kind##_ru), PELKO_BLOCK(pelko_lf_##kind##_uk), \
   PELKO_BLOCK(pelko_lf_##kind##_de), PELKO_BLOCK(pelko_lf_##kind##_es), PELKO_BLOCK(pelko_lf_##kind##_fr), \
   PELKO_BLOCK(pelko_lf_##kind##_it)}

}  // namespace

std::string_view embedded_frequencies(std::uint8_t language) {
  static const std::string_view blocks[] = PELKO_LANGUAGES(freq);
  return blocks[language];
}

std::string_view embedded_short_words(std::uint8_t language) {
  static const std::string_view blocks[] = PELKO_LANGUAGES(short);
  return blocks[language];
}

std::string_view embedded_scores(std::uint8_t language) {
  static const std::string_view blocks[] = PELKO_LANGUAGES(scores);
  return blocks[language];
}

std::string_view embedded_abbreviations(std::uint8_t language) {
  static const std::string_view blocks[] = {PELKO_BLOCK(pelko_lf_abbreviations_en),
                                            PELKO_BLOCK(pelko_lf_abbreviations_ru),
                                            PELKO_BLOCK(pelko_lf_abbreviations_uk)};
  return blocks[language];
}

std::string_view embedded_technical_words() { return PELKO_BLOCK(pelko_lf_technical_en); }

}  // namespace pelko::layout_fix
