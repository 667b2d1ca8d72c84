// Feeds arbitrary bytes to every exported request entry, in the form that fuzz_input.h reads; the
// seeds in corpus/ are real requests in that form. Every answer must be JSON that the frame reads
// back and writes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "entry_table.h"
#include "fuzz_input.h"
#include "json/reader.h"
#include "json/writer.h"
#include "pelko_core.h"

// Points the crash files at the crash folder unless the command line names a place of its own.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::string_view((*argv)[i]).starts_with("-artifact_prefix=")) return 0;
  }
  static std::vector<char*> arguments((*argv), (*argv) + *argc);
  static std::string prefix = std::string("-artifact_prefix=") + PELKO_FUZZ_CRASHES;
  arguments.insert(arguments.begin() + 1, prefix.data());
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelko::fuzz;
  const auto input = read_request_input(data, size, std::size(entries));
  if (!input) return 0;
  char* answer = entries[input->entry](input->request ? input->request->c_str() : nullptr);
  if (answer != nullptr) {
    const auto value = pelko::json::parse(answer);
    if (!value || pelko::json::write(*value) != answer) std::abort();
  }
  pelko_string_free(answer);
  return 0;
}
