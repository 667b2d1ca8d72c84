#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Win32Constants.h"

// Protected data of the desk user: libsodium's secretbox under a 32-byte key kept in the user's
// profile ("user.key", mode 0600, folder 0700), made on first use and refused when others may read
// or write it. It guards against other users
// only. A blob is "PDP1", the nonce and the box; one from another key, or damaged, fails with
// NTE_BAD_KEY_STATE. There is no fallback to plain text.

namespace desk {

namespace {

constexpr char kMagic[] = {'P', 'D', 'P', '1'};
constexpr std::size_t kHeader = sizeof(kMagic) + crypto_secretbox_NONCEBYTES;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::filesystem::path ProfileFolder() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return desk.shell.profile;
}

// Only a plain file of the user's that no one else may read or write is taken for the key; a
// link is not followed.
bool ReadKey(const std::filesystem::path& path, Key& key) {
  int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 077) != 0) {
    close(file);
    return false;
  }
  ssize_t got = read(file, key.data(), key.size());
  char extra = 0;
  bool exact = got == static_cast<ssize_t>(key.size()) && read(file, &extra, 1) == 0;
  close(file);
  return exact;
}

// The user's key, made when there is none. Two first uses at once agree: the key is written under
// a private name and linked into place, which fails for the later one, who reads the winner's key.
// A key file of the wrong size is never replaced (that would lose every secret): it fails.
std::optional<Key> UserKey() {
  static std::mutex mu;
  std::lock_guard lock(mu);
  std::filesystem::path folder = ProfileFolder();
  if (!folder.is_absolute()) return std::nullopt;  // no profile: nowhere private to keep a key
  std::filesystem::path path = folder / "user.key";
  Key key{};
  if (ReadKey(path, key)) return key;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
  if (!std::filesystem::is_directory(folder, error)) {
    if (!std::filesystem::create_directories(folder, error)) return std::nullopt;
    chmod(folder.c_str(), 0700);
  }
  std::filesystem::path fresh = folder / ("user.key." + std::to_string(getpid()) + ".new");
  unlink(fresh.c_str());  // left by a crash of this process id; a link there goes as a link
  int file = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return std::nullopt;
  randombytes_buf(key.data(), key.size());
  bool written = write(file, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(file) == 0;
  close(file);
  if (written) link(fresh.c_str(), path.c_str());
  unlink(fresh.c_str());
  sodium_memzero(key.data(), key.size());
  if (ReadKey(path, key)) return key;
  return std::nullopt;
}

BYTE* LocalBytes(std::size_t size) {
  return static_cast<BYTE*>(std::malloc(size == 0 ? 1 : size));
}

bool SecretFail(DWORD code) {
  Win32Backend::SetLastError(code);
  return false;
}

bool Ready() {
  return sodium_init() >= 0;
}

}  // namespace

std::filesystem::path DefaultProfile() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return std::filesystem::path(data) / "pelkovox-desk";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  // No home folder: no profile, rather than one in a folder every user can write to.
  if (home == nullptr || home[0] != '/') return {};
  return std::filesystem::path(home) / ".local/share/pelkovox-desk";
}

BOOL DeskCrypt32::CryptProtectData(DATA_BLOB* input, LPCWSTR, DATA_BLOB*, void*, void*, DWORD, DATA_BLOB* output) {
  if (input == nullptr || output == nullptr || (input->cbData > 0 && input->pbData == nullptr)) {
    return SecretFail(ERROR_INVALID_PARAMETER);
  }
  if (!Ready()) return SecretFail(NTE_BAD_KEY_STATE);
  std::optional<Key> key = UserKey();
  if (!key) return SecretFail(NTE_BAD_KEY_STATE);
  std::size_t size = kHeader + crypto_secretbox_MACBYTES + input->cbData;
  BYTE* blob = LocalBytes(size);
  if (blob == nullptr) return SecretFail(ERROR_NOT_ENOUGH_MEMORY);
  std::memcpy(blob, kMagic, sizeof(kMagic));
  unsigned char* nonce = blob + sizeof(kMagic);
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(blob + kHeader, input->pbData, input->cbData, nonce, key->data());
  sodium_memzero(key->data(), key->size());
  output->cbData = static_cast<DWORD>(size);
  output->pbData = blob;
  return 1;
}

BOOL DeskCrypt32::CryptUnprotectData(DATA_BLOB* input, LPWSTR* description, DATA_BLOB*, void*, void*, DWORD,
                                     DATA_BLOB* output) {
  if (input == nullptr || output == nullptr || (input->cbData > 0 && input->pbData == nullptr)) {
    return SecretFail(ERROR_INVALID_PARAMETER);
  }
  if (description != nullptr) *description = nullptr;
  if (input->cbData < kHeader + crypto_secretbox_MACBYTES ||
      std::memcmp(input->pbData, kMagic, sizeof(kMagic)) != 0 || !Ready()) {
    return SecretFail(NTE_BAD_KEY_STATE);
  }
  std::optional<Key> key = UserKey();
  if (!key) return SecretFail(NTE_BAD_KEY_STATE);
  std::size_t size = input->cbData - kHeader - crypto_secretbox_MACBYTES;
  BYTE* plain = LocalBytes(size);
  if (plain == nullptr) return SecretFail(ERROR_NOT_ENOUGH_MEMORY);
  const unsigned char* nonce = input->pbData + sizeof(kMagic);
  int opened = crypto_secretbox_open_easy(plain, input->pbData + kHeader, input->cbData - kHeader, nonce, key->data());
  sodium_memzero(key->data(), key->size());
  if (opened != 0) {
    sodium_memzero(plain, size);
    std::free(plain);
    return SecretFail(NTE_BAD_KEY_STATE);
  }
  output->cbData = static_cast<DWORD>(size);
  output->pbData = plain;
  return 1;
}

HLOCAL DeskCrypt32::LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

}  // namespace desk
