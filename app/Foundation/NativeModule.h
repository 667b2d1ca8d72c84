#pragma once

#include <QtCore/QString>

#include <mutex>
#include <stdexcept>

// The platform's failure to load a library or to find an entry in it.
class NativeLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One of the program's libraries, named by its module name ("pelko_core.dll", "pelko_llama") and
// loaded lazily from one folder only: a library of that name anywhere else is never loaded.
class NativeModule {
 public:
  NativeModule(QString module, QString folder);
  NativeModule(const NativeModule&) = delete;
  NativeModule& operator=(const NativeModule&) = delete;

  // The library file that stands for a module name: "pelko_core.dll" and "pelko_core" both give
  // "libpelko_core.so".
  static QString FileName(const QString& module);

  // The address of an entry; loads the library on first use. A failure throws and the next call
  // tries again.
  void* Entry(const char* name);
  // Whether the library loads (loading it when it was not yet).
  bool Loads();

 private:
  void* Handle();

  QString path_;
  std::mutex lock_;
  void* handle_ = nullptr;
};
