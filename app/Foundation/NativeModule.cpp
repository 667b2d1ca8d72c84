/*
 * Maps a module name to a library file in one folder, opens it on first need and looks up entries
 * in it. Entry and Loads both go through Handle, which takes the lock and keeps the handle once an
 * open succeeds.
 */
#include "Foundation/NativeModule.h"

#include <dlfcn.h>

#include <string>

NativeModule::NativeModule(QString module, QString folder) : path_(folder + QLatin1Char('/') + FileName(module)) {}

QString NativeModule::FileName(const QString& module) {
  QString base = module;
  if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) base.chop(4);
  return QStringLiteral("lib") + base + QStringLiteral(".so");
}

void* NativeModule::Handle() {
  const std::lock_guard guard(lock_);
  if (handle_ == nullptr) {
    // A path with a slash is opened as it is; the system's library search is never consulted.
    const std::string path = path_.toStdString();
    // RTLD_NOW resolves the library's symbols during the load, so an unresolved one fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols out of the lookups of libraries
    // loaded afterwards.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw NativeLoadError(std::string("не загрузилась библиотека: ") + dlerror());
  }
  return handle_;
}

void* NativeModule::Entry(const char* name) {
  void* handle = Handle();
  dlerror();
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    throw NativeLoadError(std::string("в библиотеке ") + path_.toStdString() + " нет точки входа " + name);
  }
  return address;
}

bool NativeModule::Loads() {
  try {
    Handle();
    return true;
  } catch (const NativeLoadError&) {
    return false;
  }
}
