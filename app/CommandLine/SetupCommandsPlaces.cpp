/*
 * Measures and removes the places that hold the program's data, which are files, folders or
 * registry values, and builds the uninstall plan and the uninstall on that. Exists, SizeOf and
 * Erase each branch on InRegistry first. Both commands walk the core's kinds and, for each kind,
 * the places AppFolders gives for it. In the plan one failed measurement ends the command; the
 * uninstall counts a failure, goes on to the next place and tries to remove emptied folders last.
 */
#include <QtCore/QDir>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "CommandLine/CommandReport.h"
#include "CommandLine/SetupCommands.h"
#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Web/InstallKeyStore.h"
#include "Windows/Registry.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"

namespace fs = std::filesystem;

namespace {

const QString kProgramKey = QStringLiteral("Software\\Pelkovox");
constexpr int kSummaryWidth = 16;

fs::path PathOf(const DataPlace& place) { return fs::path(place.Where.toStdString()); }

[[noreturn]] void Fail(const std::error_code& error) { throw std::runtime_error(error.message()); }

[[noreturn]] void FailInRegistry(LSTATUS status) {
  throw std::runtime_error(QStringLiteral("реестр ответил кодом %1").arg(status).toStdString());
}

std::optional<Registry::Value> RegistryValue(const DataPlace& place) {
  const Registry::OpenKey key(HKEY_CURRENT_USER, kProgramKey);
  return key ? Registry::Read(key.get(), place.Where) : std::nullopt;
}

// Points into the text's own zero-terminated buffer, so it holds only while that string lives
// unchanged; do not pass a temporary and keep the result.
LPCWSTR Wide(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }

void EraseRegistryValue(const DataPlace& place) {
  HKEY key = nullptr;
  const LSTATUS opened = NativeMethods::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(kProgramKey), 0, KEY_SET_VALUE, &key);
  // A missing key, like a missing value below, means there is nothing left to erase and counts as
  // success.
  if (opened == ERROR_FILE_NOT_FOUND) return;
  if (opened != ERROR_SUCCESS) FailInRegistry(opened);
  const LSTATUS deleted = NativeMethods::RegDeleteValueW(key, Wide(place.Where));
  // Closed before the result is judged, because FailInRegistry throws and would leave the key
  // open.
  NativeMethods::RegCloseKey(key);
  if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
    FailInRegistry(deleted);
  }
}

// Whether the core's action for a kind removes it, given the user's choice for the model folders.
bool Removes(const QString& action, const QString& modelsChoice) {
  // Any other action keeps the kind, and so does "ask" with any choice but "remove".
  return action == QStringLiteral("remove") || (action == QStringLiteral("ask") && modelsChoice == QStringLiteral("remove"));
}

}  // namespace

QString SetupCommands::Show(const DataPlace& place) {
  return place.InRegistry ? QStringLiteral("HKCU\\Software\\Pelkovox\\") + place.Where : place.Where;
}

bool SetupCommands::Exists(const DataPlace& place) {
  if (place.InRegistry) return RegistryValue(place).has_value();
  std::error_code error;
  // Looks at a link itself, not at its target: a link that leads nowhere still exists and can be
  // erased. A missing path may come back as an error code, which is an answer here and not a
  // failure.
  const fs::file_status status = fs::symlink_status(PathOf(place), error);
  if (error && error != std::errc::no_such_file_or_directory) Fail(error);
  return fs::exists(status);
}

std::int64_t SetupCommands::SizeOf(const DataPlace& place) {
  if (place.InRegistry) {
    const std::optional<Registry::Value> value = RegistryValue(place);
    // Only binary data is measured; a value of another type exists but counts as 0 bytes.
    return value && value->Type == REG_BINARY ? value->Data.size() : 0;
  }
  if (!Exists(place)) return 0;
  std::error_code error;
  const fs::path path = PathOf(place);
  // A link to a folder is not taken for a folder, so its target is never walked. The link, like
  // anything else that is not a regular file, measures 0.
  if (!fs::is_directory(fs::symlink_status(path, error))) {
    const std::uintmax_t length = fs::is_regular_file(fs::symlink_status(path, error)) ? fs::file_size(path, error) : 0;
    if (error) Fail(error);
    return static_cast<std::int64_t>(length);
  }
  std::int64_t total = 0;
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    // is_regular_file follows links, so the second test is what keeps a linked file's size out of
    // the total.
    if (it->is_regular_file(error) && !it->is_symlink(error)) total += static_cast<std::int64_t>(it->file_size(error));
  }
  if (error) Fail(error);
  return total;
}

void SetupCommands::Erase(const DataPlace& place) {
  if (place.InRegistry) return EraseRegistryValue(place);
  std::error_code error;
  // Removes a folder with its contents but a link without its target; a path that is already gone
  // is no error.
  fs::remove_all(PathOf(place), error);
  if (error) Fail(error);
}

void SetupCommands::TryRemoveEmpty(const QString& folder) {
  QDir().rmdir(folder);  // refuses a folder that is missing or holds anything
}

int SetupCommands::UninstallPlan(const QStringList& arguments) {
  CommandReport out(Arg(arguments, QStringLiteral("--out")), CommandReport::Delivery::AtTheEnd);
  const std::vector<CoreBridge::UninstallKind> kinds = CoreBridge::UninstallKinds();
  std::int64_t askPaths = 0, askBytes = 0;
  for (const CoreBridge::UninstallKind& kind : kinds) {
    for (const DataPlace& place : AppFolders::PlacesFor(kind.Kind)) {
      std::int64_t size = 0;
      try {
        size = SizeOf(place);
      } catch (const std::exception& failure) {
        // Thrown again with the place's name, which the file system's message alone would lack.
        throw std::runtime_error(QStringLiteral("%1 не измерено: %2").arg(Show(place), QString::fromUtf8(failure.what())).toStdString());
      }
      out.Line(QStringList{kind.Action, kind.Kind, QString::number(size), Show(place)}.join(QLatin1Char('\t')));
      // Empty or absent places get a line but are not counted: "ask" places of 500, 0 and 200
      // bytes give askPaths=2 and askBytes=700.
      if (kind.Action == QStringLiteral("ask") && size > 0) {
        ++askPaths;
        askBytes += size;
      }
    }
  }
  out.Line(QStringLiteral("kinds=") + QString::number(kinds.size()));
  out.Line(QStringLiteral("askPaths=") + QString::number(askPaths));
  out.Line(QStringLiteral("askBytes=") + QString::number(askBytes));
  out.Finish();
  return 0;
}

int SetupCommands::Uninstall(const QStringList& arguments) {
  CommandReport out(Arg(arguments, QStringLiteral("--out")), CommandReport::Delivery::AtTheEnd);
  out.Check();
  const QString modelsChoice = Arg(arguments, QStringLiteral("--models")).value_or(QStringLiteral("keep"));
  int removed = 0, kept = 0, failed = 0;
  for (const CoreBridge::UninstallKind& kind : CoreBridge::UninstallKinds()) {
    const bool removes = Removes(kind.Action, modelsChoice);
    for (const DataPlace& place : AppFolders::PlacesFor(kind.Kind)) {
      // The try stands inside the loop so that one stubborn place does not keep the others from
      // being removed.
      try {
        if (!Exists(place)) continue;
        if (removes) Erase(place);
        // Counted after Erase has returned, so a place that throws adds to failed alone. Places
        // that do not exist were skipped and appear in no count.
        ++(removes ? removed : kept);
      } catch (const std::exception& failure) {
        ++failed;
        out.Line(QStringLiteral("не удалось удалить %1: %2").arg(Show(place), QString::fromUtf8(failure.what())));
      }
    }
  }
  // Read after the loop, so the report tells whether the key is there once the removal is over.
  const bool keyInPlace = InstallKeyStore::Program().Read().State == InstallKeyState::Present;
  out.Labelled(QStringLiteral("удалено"), kSummaryWidth, QString::number(removed));
  out.Labelled(QStringLiteral("оставлено"), kSummaryWidth, QString::number(kept));
  out.Labelled(QStringLiteral("не удалось"), kSummaryWidth, QString::number(failed));
  out.Labelled(QStringLiteral("ключ установки"), kSummaryWidth, keyInPlace ? QStringLiteral("на месте") : QStringLiteral("его нет"));
  // The inner folders go before the root, which can only be removed once they are gone. A folder
  // that still holds something stays, and that does not change the exit code.
  TryRemoveEmpty(AppFolders::InRoot(QStringLiteral("secrets")));
  TryRemoveEmpty(AppFolders::InRoot(QStringLiteral("models")));
  TryRemoveEmpty(AppFolders::Root());
  out.Finish();
  return failed > 0 ? 1 : 0;
}
