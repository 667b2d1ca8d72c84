// Feeds arbitrary bytes to every exported request entry. The first byte picks the entry, the rest
// is the request text. Every answer must be JSON that the frame reads back and writes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json/reader.h"
#include "json/writer.h"
#include "pelko_core.h"

namespace {

using Entry = char* (*)(const char*);

constexpr Entry entries[] = {
#define PELKO_ENTRY(name) name,
#include "pelko_entries.inc"
#undef PELKO_ENTRY
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Entry entry = entries[data[0] % std::size(entries)];
  const std::string request(reinterpret_cast<const char*>(data + 1), size - 1);
  char* answer = entry(request.c_str());
  if (answer != nullptr) {
    const auto value = pelko::json::parse(answer);
    if (!value || pelko::json::write(*value) != answer) std::abort();
  }
  pelko_string_free(answer);
  return 0;
}
