#include "Foundation/Stores/DictationSettingsStore.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/WindowsHotkeyDefaults.h"
#include "Foundation/WindowsKeyCodes.h"

namespace {

using Json = nlohmann::json;

Json ParsedObject(const QString& text) {
  Json value = Json::parse(text.toStdString(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    throw StoreException(StoreFailure::Malformed, "настройки должны быть объектом");
  }
  return value;
}

QString Compact(const Json& object) { return QString::fromStdString(object.dump()); }

// The core's own default for the report combination, which gives way to the program's.
bool IsCoreReportDefault(const Json& value) {
  return value.is_object() && StoreFile::Read<std::int32_t>(value, "keyCode") == 11 &&
         StoreFile::Read<std::int32_t>(value, "modifiers") == 7;
}

// The stored combination of a field; absent or JSON null is none.
const Json* Stored(const Json& input, const char* field) {
  const auto found = input.find(field);
  return found == input.end() || found->is_null() ? nullptr : &*found;
}

// A text without a consent takes the stored file's (JSON null when it has none); a damaged stored
// file (one that is not JSON among them) is set aside and passed over.
QString WithStoredConsent(const QString& path, const QString& text) {
  Json settings = ParsedObject(text);
  if (!settings.contains("winSpaceConsent") && StoreFile::Exists(path)) {
    try {
      const Json stored = StoreFile::ReadObject(path);
      settings["winSpaceConsent"] = stored.value("winSpaceConsent", Json(nullptr));
    } catch (const StoreException& failure) {
      if (failure.Kind() != StoreFailure::Damaged) throw;
    }
  }
  return Compact(settings);
}

}  // namespace

DictationSettingsStore::DictationSettingsStore()
    : DictationSettingsStore(AppFolders::InRoot(QStringLiteral("dictation-settings.json"))) {}

DictationSettingsStore::DictationSettingsStore(QString path)
    : file_(path,
            {{[] { return Defaults(false); }, Normalize,
              [path](const QString& text) { return Normalize(WithStoredConsent(path, text)); },
              CoreBridge::DictationSettingsEncode},
             QStringLiteral(".new"),
             CoreSettingsFile::Refused::KeepInPlace}) {}

QString DictationSettingsStore::Load() { return file_.Load(); }

void DictationSettingsStore::Save(const QString& canonicalJson) const { file_.Save(canonicalJson); }

QString DictationSettingsStore::Defaults(bool consent) { return Normalize(Compact(Json{{"winSpaceConsent", consent}})); }

std::optional<QString> DictationSettingsStore::FieldFor(const QString& action) {
  static const std::pair<QString, QString> fields[] = {
      {QStringLiteral("plainDictation"), QStringLiteral("comboForPlainDictation")},
      {QStringLiteral("translatedDictation"), QStringLiteral("comboForTranslatedDictation")},
      {QStringLiteral("reportLastDictation"), QStringLiteral("comboForReportLastDictation")},
      {QStringLiteral("copyLastDictation"), QStringLiteral("comboForCopyLastDictation")},
      {QStringLiteral("promptDictation"), QStringLiteral("comboForPromptDictation")},
  };
  for (const auto& [name, field] : fields) {
    if (name == action) return field;
  }
  return std::nullopt;
}

QString DictationSettingsStore::Normalize(const QString& text) {
  const Json input = ParsedObject(text);
  const auto consentValue = input.find("winSpaceConsent");
  const bool consent = consentValue != input.end() && consentValue->is_boolean() && consentValue->get<bool>();

  Json copy = input;
  copy.erase("winSpaceConsent");
  copy.erase("comboForSecretary");
  // A stored record without the switch keeps the control hidden, whatever the core's default.
  if (!copy.contains("showsSecretaryPauseControl")) copy["showsSecretaryPauseControl"] = false;
  Json record = ParsedObject(CoreBridge::DictationSettingsDecode(Compact(copy)));

  for (const auto& entry : WindowsHotkeyDefaults::All(consent)) {
    const auto field = FieldFor(entry.Action);
    if (!field) continue;
    const std::string key = field->toStdString();
    const Json* value = Stored(input, key.c_str());
    if (value == nullptr && key == "comboForPlainDictation") value = Stored(input, "comboForToggle");
    if (value != nullptr && key == "comboForReportLastDictation" && IsCoreReportDefault(*value)) value = nullptr;
    // A stored combination goes on unchecked: the clamp below refuses an invalid one.
    record[key] = value != nullptr ? *value
                                   : Json{{"keyCode", WindowsKeyCodes::CodeFor(entry.Key)}, {"modifiers", entry.Modifiers}};
  }

  Json clamped = ParsedObject(CoreBridge::DictationSettingsClamp(Compact(record)));
  clamped["winSpaceConsent"] = consent;
  clamped.erase("comboForSecretary");
  return Compact(clamped);
}

