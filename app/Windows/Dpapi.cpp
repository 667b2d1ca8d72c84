#include "Windows/Dpapi.h"

#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

QByteArray Run(decltype(&NativeMethods::CryptProtectData) protect, const QByteArray& bytes, const QString& reason) {
  DATA_BLOB input{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()))};
  DATA_BLOB output{0, nullptr};
  if (protect(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output) == 0) {
    throw SystemFailureException::RefusedByWindows(reason, static_cast<std::int32_t>(NativeMethods::GetLastError()));
  }
  // The answer may be a secret in the clear: it is wiped before its memory goes back.
  struct Release {
    BYTE* memory;
    DWORD size;
    ~Release() {
      volatile BYTE* bytes = memory;
      for (DWORD i = 0; i < size; ++i) bytes[i] = 0;
      NativeMethods::LocalFree(memory);
    }
  } release{output.pbData, output.cbData};
  return QByteArray(reinterpret_cast<const char*>(output.pbData), static_cast<qsizetype>(output.cbData));
}

BOOL Unprotect(DATA_BLOB* input, LPCWSTR, DATA_BLOB* entropy, void* reserved, void* prompt, DWORD flags,
               DATA_BLOB* output) {
  return NativeMethods::CryptUnprotectData(input, nullptr, entropy, reserved, prompt, flags, output);
}

}  // namespace

namespace Dpapi {

QByteArray Protect(const QByteArray& bytes, const QString& what) {
  return Run(&NativeMethods::CryptProtectData, bytes, QStringLiteral("DPAPI не зашифровал «%1»").arg(what));
}

QByteArray Unprotect(const QByteArray& protectedBytes, const QString& what) {
  return Run(&::Unprotect, protectedBytes, QStringLiteral("DPAPI не расшифровал «%1»").arg(what));
}

}  // namespace Dpapi
