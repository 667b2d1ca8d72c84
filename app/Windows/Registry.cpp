#include "Windows/Registry.h"

#include "Windows/Win32/NativeMethods.h"

namespace Registry {

namespace {

LPCWSTR Wide(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }

}  // namespace

OpenKey::OpenKey(HKEY root, const QString& path) {
  if (NativeMethods::RegOpenKeyExW(root, Wide(path), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
}

OpenKey::~OpenKey() {
  if (key_ != nullptr) NativeMethods::RegCloseKey(key_);
}

std::optional<Value> Read(HKEY key, const QString& name) {
  DWORD type = 0, size = 0;
  if (NativeMethods::RegQueryValueExW(key, Wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  QByteArray data(static_cast<qsizetype>(size), '\0');
  if (NativeMethods::RegQueryValueExW(key, Wide(name), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  data.truncate(static_cast<qsizetype>(size));
  return Value{type, data};
}

std::optional<QString> ReadText(HKEY key, const QString& name) {
  std::optional<Value> value = Read(key, name);
  if (!value || value->Type != REG_SZ) return std::nullopt;
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(value->Data.constData()),
                                    value->Data.size() / 2);
  while (text.endsWith(QChar(u'\0'))) text.chop(1);
  return text;
}

}  // namespace Registry
