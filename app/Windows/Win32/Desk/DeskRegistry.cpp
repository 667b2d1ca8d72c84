/*
 * Answers the program's registry calls, and the driver's direct ones, from hives held in memory. A
 * root or an open handle plus a subkey is resolved to a profile and a normalized path; the path is
 * then looked up in that profile's hive, which is loaded on first use. Opening checks refusals and
 * machine rights and hands out a handle; reading, writing and deleting values work through that
 * handle. The driver's calls skip those checks but share the same hives, lock and saving. Helpers
 * that touch the shared maps expect the lock to be held already.
 */
#include <sys/stat.h>

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Win32Constants.h"
#include "Foundation/JsonReader.h"

// The registry of the desk user: the user's hive read-write, the machine's read-only to the
// program (the driver sets its values). One JSON file per profile, rewritten whole and atomically
// after each change, under the registry's own lock. Key and value names compare ignoring case.

namespace desk {

namespace {

struct Value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Paths are kept flat, not as a tree: a key exists when its full path is in the map, so parents
// need entries of their own. The refusals live in memory only and are not saved.
struct Hive {
  std::filesystem::path file;
  bool loaded = false;
  // Key path ("hkcu\software\…", lower case) → value name (lower case) → value.
  std::map<std::u16string, std::map<std::u16string, Value>> keys;
  std::vector<std::u16string> refused;
};

// The profile is fixed when the key is opened, so a handle stays with its hive even if the desk's
// profile is changed later.
struct OpenKey {
  std::filesystem::path profile;
  std::u16string path;
  REGSAM access = 0;
};

// Not recursive: a function that holds it must not call another that locks it.
std::mutex mu;
std::map<std::filesystem::path, Hive> hives;
std::map<HKEY, OpenKey> openKeys;
std::uintptr_t nextKey = 0x7F000000;

std::u16string Lower(const std::u16string& text) {
  return QString::fromStdU16String(text).toLower().toStdU16String();
}

// "A\\\\B\\" → "a\\b": empty parts dropped, lower case.
std::u16string Normal(LPCWSTR subKey) {
  std::u16string result;
  for (QStringView part : QString::fromUtf16(subKey == nullptr ? u"" : subKey).split(u'\\', Qt::SkipEmptyParts)) {
    if (!result.empty()) result += u'\\';
    result += part.toString().toLower().toStdU16String();
  }
  return result;
}

// Resolve calls this with the registry's lock held, so the desk's lock nests inside it. Code that
// holds the desk's lock must not call into the registry, or two threads could wait for each other.
std::filesystem::path Profile() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return desk.shell.profile;
}

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }
std::u16string Utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

// The hive of a profile, read from its file at first use (mu held). An unreadable file starts empty.
Hive& HiveOf(const std::filesystem::path& profile) {
  Hive& hive = hives[profile];
  if (hive.loaded) return hive;
  // Set before reading, so a missing or malformed file is tried once and not again at each call.
  hive.loaded = true;
  // Without a profile (no home folder) the hive lives in memory only.
  if (profile.empty()) return hive;
  hive.file = profile / "registry.json";
  std::ifstream in(hive.file);
  if (!in) return hive;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json json = JsonReader::Parse(text);
  if (!json.is_object()) return hive;
  for (const auto& [path, values] : json.items()) {
    // The entry is made before the values are looked at, so a key without values still exists
    // after a reload. Names are taken as stored, which works because they were lower case when
    // saved.
    auto& key = hive.keys[Utf16(path)];
    if (!values.is_object()) continue;
    for (const auto& [name, value] : values.items()) {
      if (!value.is_object() || !value.contains("type") || !value.contains("data")) continue;
      key[Utf16(name)] = Value{value["type"].get<DWORD>(), value["data"].get<std::vector<BYTE>>()};
    }
  }
  return hive;
}

void Save(const Hive& hive) {
  if (hive.file.empty()) return;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [path, values] : hive.keys) {
    nlohmann::json& key = json[Utf8(path)] = nlohmann::json::object();
    // The bytes become a JSON array of numbers: a value holding bytes 1 and 255 is written with
    // data [1,255].
    for (const auto& [name, value] : values) key[Utf8(name)] = {{"type", value.type}, {"data", value.data}};
  }
  std::error_code error;
  std::filesystem::path folder = hive.file.parent_path();
  if (!std::filesystem::is_directory(folder, error) && std::filesystem::create_directories(folder, error)) {
    chmod(folder.c_str(), 0700);
  }
  std::filesystem::path temporary = hive.file;
  // The temporary file sits in the same folder, so the rename stays within one file system and can
  // replace the old file in one step.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << json.dump();
    if (!out) return;
  }
  std::filesystem::rename(temporary, hive.file, error);
}

bool Refused(const Hive& hive, const std::u16string& path) {
  return std::any_of(hive.refused.begin(), hive.refused.end(), [&](const std::u16string& prefix) {
    // The backslash keeps the match to whole parts: refusing "hkcu\soft" covers "hkcu\soft\app"
    // but not "hkcu\software".
    return path == prefix || path.starts_with(prefix + u'\\');
  });
}

bool IsMachine(const std::u16string& path) { return path == u"hklm" || path.starts_with(u"hklm\\"); }

// The full path of `subKey` under a root or an open key; none for an unknown handle (mu held).
std::optional<std::pair<std::filesystem::path, std::u16string>> Resolve(HKEY key, LPCWSTR subKey) {
  std::u16string base;
  std::filesystem::path profile;
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    base = key == HKEY_CURRENT_USER ? u"hkcu" : u"hklm";
    profile = Profile();
  } else {
    // An open key supplies both its path and its profile: a handle on "hkcu\software" with subkey
    // "App\" gives "hkcu\software\app". A subkey with no parts left names the base key itself.
    auto found = openKeys.find(key);
    if (found == openKeys.end()) return std::nullopt;
    base = found->second.path;
    profile = found->second.profile;
  }
  std::u16string sub = Normal(subKey);
  return std::make_pair(profile, sub.empty() ? base : base + u'\\' + sub);
}

// Makes the key and every missing key above it (mu held).
void Create(Hive& hive, const std::u16string& path) {
  // Both root names have four letters, so the search starts past the first backslash. For
  // "hkcu\software\app" it stops at 13 and makes "hkcu\software"; the full path is added after the
  // loop. Indexing the map leaves existing keys and their values untouched.
  for (std::size_t at = path.find(u'\\', 5); at != std::u16string::npos; at = path.find(u'\\', at + 1)) {
    hive.keys[path.substr(0, at)];
  }
  hive.keys[path];
}

bool Exists(const Hive& hive, const std::u16string& path) {
  // The roots count as existing even when the map has no entry for them, as in a fresh hive.
  return path == u"hkcu" || path == u"hklm" || hive.keys.contains(path);
}

HKEY Open(const std::filesystem::path& profile, const std::u16string& path, REGSAM access) {
  // The first handle is 0x7F000004 and each later one is four higher. Numbers of closed keys are
  // not handed out again, so a stale handle does not reach a newer key.
  HKEY handle = reinterpret_cast<HKEY>(nextKey += 4);
  openKeys[handle] = OpenKey{profile, path, access};
  return handle;
}

}  // namespace

LSTATUS DeskAdvapi32::RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard lock(mu);
  auto resolved = Resolve(key, subKey);
  if (!resolved) return ERROR_INVALID_HANDLE;
  auto& [profile, path] = *resolved;
  Hive& hive = HiveOf(profile);
  // Refusal is tested before existence, so a refused key answers access denied even when it is
  // absent. It is tested at opening only; handles already open keep working.
  if (Refused(hive, path) || (IsMachine(path) && (access & KEY_SET_VALUE) != 0)) return ERROR_ACCESS_DENIED;
  if (!Exists(hive, path)) return ERROR_FILE_NOT_FOUND;
  *result = Open(profile, path, access);
  return ERROR_SUCCESS;
}

LSTATUS DeskAdvapi32::RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*,
                                      HKEY* result, DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard lock(mu);
  auto resolved = Resolve(key, subKey);
  if (!resolved) return ERROR_INVALID_HANDLE;
  auto& [profile, path] = *resolved;
  Hive& hive = HiveOf(profile);
  bool exists = Exists(hive, path);
  // A machine key can be opened here if it exists and no write access is asked for. The test comes
  // before Create, so a denied call leaves the hive unchanged.
  if (Refused(hive, path) || (IsMachine(path) && (!exists || (access & KEY_SET_VALUE) != 0))) {
    return ERROR_ACCESS_DENIED;
  }
  if (!exists) {
    Create(hive, path);
    Save(hive);
  }
  if (disposition != nullptr) *disposition = exists ? 2 : 1;  // opened existing : created new
  *result = Open(profile, path, access);
  return ERROR_SUCCESS;
}

LSTATUS DeskAdvapi32::RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::lock_guard lock(mu);
  // Only handles from an earlier open or create are found here; a predefined root has to be opened
  // first.
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return ERROR_INVALID_HANDLE;
  Hive& hive = HiveOf(open->second.profile);
  auto values = hive.keys.find(open->second.path);
  if (values == hive.keys.end()) return ERROR_FILE_NOT_FOUND;
  auto value = values->second.find(Lower(name == nullptr ? u"" : name));
  if (value == values->second.end()) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->second.type;
  const auto needed = static_cast<DWORD>(value->second.data.size());
  // Without a buffer this is a size query: type and size are reported and nothing is copied.
  if (data == nullptr) {
    if (size != nullptr) *size = needed;
    return ERROR_SUCCESS;
  }
  if (size == nullptr) return ERROR_INVALID_PARAMETER;
  // For a 10-byte value and a 4-byte buffer, the size becomes 10 and the buffer is left untouched,
  // so the caller can retry with enough room.
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::copy(value->second.data.begin(), value->second.data.end(), data);
  *size = needed;
  return ERROR_SUCCESS;
}

LSTATUS DeskAdvapi32::RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size > 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(mu);
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return ERROR_INVALID_HANDLE;
  // Write access is judged by what was asked for at opening. The machine test stands on its own,
  // so no access mask lets the program write there.
  if ((open->second.access & KEY_SET_VALUE) == 0 || IsMachine(open->second.path)) return ERROR_ACCESS_DENIED;
  Hive& hive = HiveOf(open->second.profile);
  hive.keys[open->second.path][Lower(name == nullptr ? u"" : name)] = Value{type, std::vector<BYTE>(data, data + size)};
  Save(hive);
  return ERROR_SUCCESS;
}

LSTATUS DeskAdvapi32::RegDeleteValueW(HKEY key, LPCWSTR name) {
  std::lock_guard lock(mu);
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return ERROR_INVALID_HANDLE;
  if ((open->second.access & KEY_SET_VALUE) == 0 || IsMachine(open->second.path)) return ERROR_ACCESS_DENIED;
  Hive& hive = HiveOf(open->second.profile);
  // When no such value was there, the call returns before Save and the file is not rewritten.
  if (hive.keys[open->second.path].erase(Lower(name == nullptr ? u"" : name)) == 0) return ERROR_FILE_NOT_FOUND;
  Save(hive);
  return ERROR_SUCCESS;
}

LSTATUS DeskAdvapi32::RegCloseKey(HKEY key) {
  std::lock_guard lock(mu);
  return openKeys.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

void Driver::SetRegistryValue(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type,
                              const std::vector<BYTE>& data) {
  std::lock_guard lock(mu);
  auto resolved = Resolve(root, path.c_str());
  if (!resolved) return;
  Hive& hive = HiveOf(resolved->first);
  // Missing parents are made too, so the program can open each level of a path the driver has set.
  Create(hive, resolved->second);
  hive.keys[resolved->second][Lower(name)] = Value{type, data};
  Save(hive);
}

void Driver::SetRegistryText(HKEY root, const std::u16string& path, const std::u16string& name,
                             const std::u16string& text) {
  // The terminating zero is stored with the text, as REG_SZ readers expect: "ab" becomes 6 bytes.
  // The lock is not taken here because SetRegistryValue takes it.
  std::vector<BYTE> data(reinterpret_cast<const BYTE*>(text.c_str()),
                         reinterpret_cast<const BYTE*>(text.c_str() + text.size() + 1));
  SetRegistryValue(root, path, name, REG_SZ, data);
}

std::optional<std::pair<DWORD, std::vector<BYTE>>> Driver::RegistryValue(HKEY root, const std::u16string& path,
                                                                         const std::u16string& name) {
  std::lock_guard lock(mu);
  auto resolved = Resolve(root, path.c_str());
  if (!resolved) return std::nullopt;
  Hive& hive = HiveOf(resolved->first);
  auto values = hive.keys.find(resolved->second);
  if (values == hive.keys.end()) return std::nullopt;
  auto value = values->second.find(Lower(name));
  if (value == values->second.end()) return std::nullopt;
  return std::make_pair(value->second.type, value->second.data);
}

void Driver::RefuseRegistryKey(HKEY root, const std::u16string& path) {
  std::lock_guard lock(mu);
  auto resolved = Resolve(root, path.c_str());
  // The path need not exist. The refusal covers everything below it as well, and nothing here
  // lifts it again.
  if (resolved) HiveOf(resolved->first).refused.push_back(resolved->second);
}

}  // namespace desk
