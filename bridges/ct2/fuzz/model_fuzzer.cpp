// Reads arbitrary bytes as a "model.bin" (and builds the network it describes) and as a model
// directory's "config.json": a damaged file must give a readable error, never a read outside its
// bytes or a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "model_config.h"
#include "model_file.h"
#include "transformer.h"

namespace {

// A folder of the run's own under the temporary folder (TMPDIR), removed when the run ends (an
// interrupted or crashed run leaves it).
class ConfigFolder {
 public:
  ConfigFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "pelko_ct2_fuzzXXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
      std::perror(("cannot make the folder " + name).c_str());
      std::exit(1);
    }
    path_ = name;
  }
  ~ConfigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ConfigFolder(const ConfigFolder&) = delete;
  ConfigFolder& operator=(const ConfigFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& config_folder() {
  static const ConfigFolder folder;
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto model = pelko::ct2::ModelFile::parse(bytes);
    pelko::ct2::Transformer::load(model, 1e-5f);
  } catch (const std::exception&) {
  }
  std::ofstream(config_folder() + "/config.json", std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  try {
    pelko::ct2::read_config(config_folder());
  } catch (const std::exception&) {
  }
  return 0;
}
