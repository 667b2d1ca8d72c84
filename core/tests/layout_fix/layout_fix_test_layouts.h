#pragma once

#include "json/value.h"

namespace pelko::testing {

// A few keys of the English and Russian layouts as the host sends them.
inline json::Value english_layout(const char* id = "us") {
  return {{"id", id},
          {"language", "en-US"},
          {"table",
           {{"16", "q"}, {"16s", "Q"}, {"51", ","}, {"51s", "<"}, {"52", "."}, {"52s", ">"}, {"2", "1"}, {"2s", "!"},
            {"41", "`"}, {"47", "["}, {"99", "z"}}}};
}

inline json::Value russian_layout(const char* id = "ru") {
  return {{"id", id},
          {"language", "ru"},
          {"table",
           {{"16", "й"}, {"16s", "Й"}, {"51", "б"}, {"51s", "Б"}, {"52", "ю"}, {"52s", "Ю"}, {"2", "1"}, {"2s", "!"},
            {"41", "ё"}, {"47", "х"}, {"53", ","}}}};
}

}  // namespace pelko::testing
