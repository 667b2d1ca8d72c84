/*
 * Passes the settings text through the core's default, decode, clamp and encode functions, with
 * CoreSettingsFile doing the file work. A hook given to that object appends the virtual-machine
 * names to an untouched list, and a marker file records that this is settled. Saving stores the
 * text, writes the marker and only then tells the process-wide listeners, so a listener hears of
 * settings that are already stored.
 */
#include "Foundation/Stores/AutoKeyboardStore.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

using Json = nlohmann::json;

// The names as a set compared without regard to case; a JSON null counts as the empty name, any
// other kind than a text fails as WrongKind.
QSet<QString> CaselessSet(const Json& names) {
  QSet<QString> set;
  for (const Json& name : names) {
    if (name.is_null()) {
      // The default names hold no empty one, so a null makes the list differ from them and count
      // as changed by the user.
      set.insert(QString());
    } else if (name.is_string()) {
      set.insert(QString::fromStdString(name.get<std::string>()).toLower());
    } else {
      throw StoreException(StoreFailure::WrongKind, "«excludedApps»: не текст");
    }
  }
  return set;
}

QSet<QString> CaselessSet(const QStringList& names) {
  QSet<QString> set;
  for (const QString& name : names) set.insert(name.toLower());
  return set;
}

QString MarkerPath(const QString& path) { return path + QStringLiteral(".vm-exclusions"); }

void MarkVirtualMachinesHandledAt(const QString& path) {
  if (!StoreFile::Exists(MarkerPath(path))) StoreFile::Write(MarkerPath(path), QString());
}

void WriteFileAt(const QString& path, const QString& text) {
  StoreFile::WriteThrough(path, path + QStringLiteral(".tmp"), text);
}

// The settings with the virtual-machine applications appended (and stored) when the marker is
// missing and the excluded list holds exactly the other default applications; then the marker is
// written. A failure answers the settings unchanged and leaves the marker for the next try.
QString AddVirtualMachinesOnceAt(const QString& path, const QString& settings) {
  if (StoreFile::Exists(MarkerPath(path))) return settings;
  try {
    QString answer = settings;
    Json object = Json::parse(settings.toStdString(), nullptr, false);
    if (object.is_discarded()) throw StoreException(StoreFailure::Malformed, "настройки AutoKeyboard: не JSON");
    if (object.is_object() && object.contains("excludedApps") && object["excludedApps"].is_array()) {
      // Of the 25 default names 3 are virtual machines. A list holding exactly the other 22, in
      // whatever order or case, counts as untouched and grows to 25; with one name missing or a
      // new one added it is left as it is.
      QStringList untouched = AutoKeyboardStore::DefaultExcludedApps();
      for (const QString& name : AutoKeyboardStore::VirtualMachineApps()) untouched.removeAll(name);
      if (CaselessSet(object["excludedApps"]) == CaselessSet(untouched)) {
        for (const QString& name : AutoKeyboardStore::VirtualMachineApps()) {
          object["excludedApps"].push_back(name.toStdString());
        }
        const QString text = CoreBridge::LayoutFixSettingsEncode(
            CoreBridge::LayoutFixSettingsClamp(QString::fromStdString(object.dump())));
        // The settings go first and the marker second: if the process stops between them, the next
        // try finds 25 names, sees no match and only writes the marker. The other order could lose
        // the step for good.
        WriteFileAt(path, text);
        answer = CoreBridge::LayoutFixSettingsDecode(text);
      }
    }
    // Also reached when the list was changed or is absent, so one look settles the question.
    MarkVirtualMachinesHandledAt(path);
    return answer;
  } catch (const StoreException&) {
  } catch (const CoreRefusedException&) {
  }
  return settings;
}

}  // namespace

AutoKeyboardStore::AutoKeyboardStore() : AutoKeyboardStore(AppFolders::InRoot(QStringLiteral("autokeyboard.json"))) {}

// The hook captures a copy of `path` and not `this`, so it does not depend on where the store
// object lives.
AutoKeyboardStore::AutoKeyboardStore(QString path)
    : path_(path),
      file_(path, {{[] { return CoreBridge::LayoutFixSettingsDefault(DefaultExcludedApps()); },
                               CoreBridge::LayoutFixSettingsDecode, CoreBridge::LayoutFixSettingsClamp,
                               CoreBridge::LayoutFixSettingsEncode},
                              QStringLiteral(".tmp"),
                              CoreSettingsFile::Refused::SetAside,
                              QStringLiteral("настройки AutoKeyboard «%1» не читаются: "),
                              true,
                              [path](const QString& settings) { return AddVirtualMachinesOnceAt(path, settings); }}) {}

AutoKeyboardEvents& AutoKeyboardStore::Events() {
  static AutoKeyboardEvents events;
  return events;
}

const QStringList& AutoKeyboardStore::DefaultExcludedApps() {
  static const QStringList names = {
      QStringLiteral("WindowsTerminal"), QStringLiteral("cmd"),       QStringLiteral("powershell"),
      QStringLiteral("pwsh"),            QStringLiteral("ConEmu64"),  QStringLiteral("ConEmu"),
      QStringLiteral("mintty"),          QStringLiteral("mstsc"),     QStringLiteral("mRemoteNG"),
      QStringLiteral("RoyalTS"),         QStringLiteral("AnyDesk"),   QStringLiteral("TeamViewer"),
      QStringLiteral("RemoteDesktopManager"), QStringLiteral("VirtualBoxVM"), QStringLiteral("vmware"),
      QStringLiteral("vmconnect"),       QStringLiteral("KeePass"),   QStringLiteral("KeePassXC"),
      QStringLiteral("1Password"),       QStringLiteral("Bitwarden"), QStringLiteral("Dashlane"),
      QStringLiteral("LastPass"),        QStringLiteral("NordPass"),  QStringLiteral("RoboForm"),
      QStringLiteral("Keeper"),
  };
  return names;
}

const QStringList& AutoKeyboardStore::VirtualMachineApps() {
  // Spell these exactly as in DefaultExcludedApps: removeAll above compares with case, and a name
  // it missed would stay in the list taken as untouched.
  static const QStringList names = {QStringLiteral("VirtualBoxVM"), QStringLiteral("vmware"), QStringLiteral("vmconnect")};
  return names;
}

QString AutoKeyboardStore::Load() { return file_.Load(); }

// A user who takes the three virtual machines off the default list leaves exactly the 22 names
// that AddVirtualMachinesOnceAt looks for; the marker is what keeps them from being added back.
void AutoKeyboardStore::Save(const QString& canonicalJson) const {
  const QString text = file_.Save(canonicalJson);
  try {
    MarkVirtualMachinesHandled();
  } catch (const StoreException&) {
    // The user's own list is never extended later; a missing marker only costs a harmless check.
  }
  // Decoded from the text the save answered and not from the argument, so listeners get the values
  // after clamping.
  const QString decoded = CoreBridge::LayoutFixSettingsDecode(text);
  Q_EMIT Events().Changed(decoded);
  Q_EMIT Events().FileChanged(path_, decoded);
}

void AutoKeyboardStore::MarkVirtualMachinesHandled() const { MarkVirtualMachinesHandledAt(path_); }

bool AutoKeyboardStore::IsFile(const QString& path) const {
  // Relative paths count from the current folder, and ".." is folded in the text alone, without
  // following links: "/a/x/../s.json" equals "/A/s.json".
  const auto full = [](const QString& place) { return QDir::cleanPath(QFileInfo(place).absoluteFilePath()); };
  return full(path).compare(full(path_), Qt::CaseInsensitive) == 0;
}
