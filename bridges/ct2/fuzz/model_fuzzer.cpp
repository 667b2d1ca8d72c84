// Reads arbitrary bytes as a "model.bin" (and builds the network it describes) and as a model
// directory's "config.json": a damaged file must give a readable error, never a read outside its
// bytes or a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model_config.h"
#include "model_file.h"
#include "transformer.h"

namespace {

const std::string& ConfigFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/pelko_ct2_fuzzXXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto model = pelko::ct2::ModelFile::parse(bytes);
    pelko::ct2::Transformer::load(model, 1e-5f);
  } catch (const std::exception&) {
  }
  std::ofstream(ConfigFolder() + "/config.json", std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  try {
    pelko::ct2::read_config(ConfigFolder());
  } catch (const std::exception&) {
  }
  return 0;
}
