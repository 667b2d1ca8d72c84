#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "Windows/Win32/Win32Types.h"

// Small readers of the registry for the platform classes; every failure (no key, no value, no
// access) is none.
namespace Registry {

// A value's type and bytes.
struct Value {
  DWORD Type = 0;
  QByteArray Data;
};

std::optional<Value> Read(HKEY key, const QString& name);
// A REG_SZ value's text without its terminating NULs; none for any other type.
std::optional<QString> ReadText(HKEY key, const QString& name);
// A key opened for reading, closed when the holder goes.
class OpenKey {
 public:
  OpenKey(HKEY root, const QString& path);
  ~OpenKey();
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace Registry
