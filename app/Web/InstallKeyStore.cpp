/*
 * Keeps a 32-byte seed in the registry, encrypted through DPAPI. Read tells three cases apart:
 * present, missing and broken. EnsureCreated relies on that difference, making a new seed through
 * Write only when none is stored. Registry handles are closed by a small owner class on every
 * path.
 */
#include "Web/InstallKeyStore.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

#include "Foundation/SystemFailureException.h"
#include "Windows/Dpapi.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"

namespace {

const QString kWhat = QStringLiteral("ключ установки");

constexpr LSTATUS kDone = static_cast<LSTATUS>(ERROR_SUCCESS);
constexpr LSTATUS kAbsent = static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);

// The pointer borrows the string's own buffer, so the string must outlive the call and stay
// unchanged.
LPCWSTR Wide(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }

QString ErrorText(LSTATUS code) { return QStringLiteral("Windows ответил кодом %1").arg(code); }

// Serialises the first creation between the signers of this process.
std::mutex& CreationLock() {
  static std::mutex lock;
  return lock;
}

class Key {
 public:
  // A failed open leaves the handle null, and then there is nothing to close.
  ~Key() {
    if (key_ != nullptr) NativeMethods::RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

InstallKeyStore::ReadResult Broken(const QString& problem) {
  return {InstallKeyState::Broken, {}, problem};
}

}  // namespace

InstallKeyStore::InstallKeyStore(QString keyPath, QString valueName)
    : keyPath_(std::move(keyPath)), valueName_(std::move(valueName)) {}

InstallKeyStore InstallKeyStore::Program() {
  // Changing either name would make an existing seed look missing, and EnsureCreated would then
  // create a different one.
  return InstallKeyStore(QStringLiteral("Software\\Pelkovox"), QStringLiteral("InstallKey"));
}

InstallKeyStore::ReadResult InstallKeyStore::Read() const {
  Key key;
  LSTATUS opened = NativeMethods::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(keyPath_), 0, KEY_READ, key.out());
  // No key, like no value below, is the default result, Missing, and not an error.
  if (opened == kAbsent) return {};
  if (opened != kDone) return Broken(QStringLiteral("реестр не открылся: ") + ErrorText(opened));
  DWORD type = 0, size = 0;
  // The first query asks only for the size, the second fetches the bytes. A value that grows in
  // between fails the second query and is reported as Broken.
  LSTATUS asked = NativeMethods::RegQueryValueExW(key.get(), Wide(valueName_), nullptr, &type, nullptr, &size);
  if (asked == kAbsent) return {};
  QByteArray stored(static_cast<qsizetype>(size), '\0');
  if (asked == kDone) {
    asked = NativeMethods::RegQueryValueExW(key.get(), Wide(valueName_), nullptr, &type,
                                            reinterpret_cast<BYTE*>(stored.data()), &size);
  }
  if (asked != kDone) return Broken(QStringLiteral("реестр не открылся: ") + ErrorText(asked));
  // The second query sets the size again, so a value that has shrunk leaves no padding behind.
  stored.truncate(static_cast<qsizetype>(size));
  if (type != REG_BINARY || stored.isEmpty()) {
    return Broken(QStringLiteral("значение «%1» есть, но это не двоичные данные").arg(valueName_));
  }
  QByteArray seed;
  try {
    seed = Dpapi::Unprotect(stored, kWhat);
  } catch (const SystemFailureException& failure) {
    return Broken(QStringLiteral("DPAPI не расшифровал: ") + failure.Message());
  }
  if (seed.size() != kSeedBytes) {
    const qsizetype length = seed.size();
    // The decrypted bytes are wiped even though their length is wrong; only the length goes into
    // the message.
    sodium_memzero(seed.data(), static_cast<std::size_t>(seed.size()));
    return Broken(QStringLiteral("ключ длиной %1, а нужно %2").arg(length).arg(kSeedBytes));
  }
  return {InstallKeyState::Present, seed, {}};
}

QByteArray InstallKeyStore::EnsureCreated() const {
  // The lock covers both the read and the write, so a second caller in this process finds the
  // first one's seed.
  std::lock_guard creating(CreationLock());
  ReadResult found = Read();
  if (found.State == InstallKeyState::Present) return found.Seed;
  // Broken must not be treated as Missing: writing a new seed would overwrite a value that may
  // become readable again.
  if (found.State == InstallKeyState::Broken) {
    throw SystemFailureException::Refused(QStringLiteral("ключ установки не прочитался, новый не заводим: ") +
                                          found.Problem);
  }
  QByteArray seed(kSeedBytes, '\0');
  randombytes_buf(seed.data(), static_cast<std::size_t>(seed.size()));
  try {
    Write(seed);
  } catch (...) {
    // A seed that could not be stored is wiped and never returned, so the caller gets no key that
    // would be lost after a restart.
    sodium_memzero(seed.data(), static_cast<std::size_t>(seed.size()));
    throw;
  }
  return seed;
}

void InstallKeyStore::Write(const QByteArray& seed) const {
  if (seed.isNull()) throw std::invalid_argument("seed");
  if (seed.size() != kSeedBytes) throw std::invalid_argument("seed: ключ обязан быть 32 байт");
  // Encryption comes before the registry is touched, so a failure here leaves the stored value as
  // it was.
  const QByteArray protectedSeed = Dpapi::Protect(seed, kWhat);
  Key key;
  // Opens the key when it exists and creates it otherwise, so a first write needs no preparation.
  LSTATUS status = NativeMethods::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(keyPath_), 0, nullptr, 0, KEY_WRITE, nullptr,
                                                  key.out(), nullptr);
  if (status == kDone) {
    status = NativeMethods::RegSetValueExW(key.get(), Wide(valueName_), 0, REG_BINARY,
                                           reinterpret_cast<const BYTE*>(protectedSeed.constData()),
                                           static_cast<DWORD>(protectedSeed.size()));
  }
  if (status != kDone) {
    throw SystemFailureException::Refused(QStringLiteral("ключ установки не записался: ") + ErrorText(status));
  }
}
