/*
 * Screens paths for the bridge: a file-status test for plain files, and the full graph check for
 * models.
 */
#include "model_files.h"

#include <sys/stat.h>

namespace pelko::sherpa {

bool usable_file(const char* path) {
  struct stat status {};
  return path != nullptr && stat(path, &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_size > 0;
}

bool usable_model(const char* path, ModelRole role) { return check_model(path, role) == ModelFault::None; }

}  // namespace pelko::sherpa
