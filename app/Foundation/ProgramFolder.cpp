#include "Foundation/ProgramFolder.h"

#include <filesystem>

QString ProgramFolder() {
  static const QString folder = [] {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(program.parent_path().string());
  }();
  return folder;
}
