#pragma once

#include "pelko_core.h"

namespace pelko::fuzz {

using Entry = char* (*)(const char*);

// The exported request entries in the order the fuzzer's selector counts them, and their names.
inline constexpr Entry entries[] = {
#define PELKO_ENTRY(name) name,
#include "pelko_entries.inc"
#undef PELKO_ENTRY
};

inline constexpr const char* entry_names[] = {
#define PELKO_ENTRY(name) #name,
#include "pelko_entries.inc"
#undef PELKO_ENTRY
};

}  // namespace pelko::fuzz
