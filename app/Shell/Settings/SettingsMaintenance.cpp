/*
 * Resets the settings stores one after another, carrying a few user-owned members across. The
 * constructor takes supplied stores or makes default ones, and ResetToDefaults drives them. Stores
 * with nothing to keep are reset directly; for the mixed ones a helper takes one JSON object as
 * the base, overlays chosen members from another and saves the result. Text that does not parse as
 * an object counts as an empty one, so it adds nothing to the defaults.
 */
#include "Shell/Settings/SettingsMaintenance.h"

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/FirstRunLanguageDefaults.h"
#include "Windows/LaunchAtLogin.h"
#include "Windows/MachineFacts.h"

namespace {

using Json = nlohmann::json;

// The settings text as an object; an empty one when it is not.
Json ObjectOf(const QString& settings) {
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which is
  // not an object. Valid JSON of another kind, such as [1], also ends as {}.
  Json parsed = Json::parse(settings.toStdString(), nullptr, false);
  return parsed.is_object() ? parsed : Json::object();
}

// Copies the member from the current settings into the new ones when it is there.
void PutBack(Json& settings, const Json& current, const char* member) {
  // A null member counts as absent, so the value already in settings stays. On a value that is not
  // an object, find returns end() and nothing is copied.
  const auto kept = current.find(member);
  if (kept != current.end() && !kept->is_null()) settings[member] = *kept;
}

QString TextOf(const Json& settings) { return QString::fromStdString(settings.dump()); }

// The Win+Space consent of the current dictation settings; false when absent.
bool WinSpaceConsent(const QString& settings) {
  const Json parsed = ObjectOf(settings);
  const auto consent = parsed.find("winSpaceConsent");
  // The type is checked first because get<bool>() throws on other types; a stored 1 or "true"
  // therefore reads as false.
  return consent != parsed.end() && consent->is_boolean() && consent->get<bool>();
}

QString SystemInterfaceLanguage() { return CoreBridge::InterfaceLanguage(SystemUiLanguages::Preferred(), QString()); }

// Moves the store out, or default-constructs one when none was given. The optional keeps a
// moved-from store, so take each one just once.
template <class Store>
Store Given(std::optional<Store>& store) {
  return store ? std::move(*store) : Store();
}

}  // namespace

// An empty std::function throws when called, so both hooks get a system default here and the
// methods call them unchecked.
SettingsMaintenance::SettingsMaintenance(Stores stores)
    : dictation_(Given(stores.Dictation)),
      microphone_(Given(stores.Microphone)),
      improveRecognition_(Given(stores.ImproveRecognition)),
      hover_(Given(stores.Hover)),
      subtitleAppearance_(Given(stores.SubtitleAppearance)),
      subtitlesCombination_(Given(stores.SubtitlesCombination)),
      localModelKeep_(Given(stores.LocalModelKeep)),
      historyFont_(Given(stores.HistoryFont)),
      historyFilter_(Given(stores.HistoryFilter)),
      pinnedFont_(Given(stores.PinnedFont)),
      recognitionThreads_(Given(stores.RecognitionThreads)),
      translationStyle_(Given(stores.TranslationStyle)),
      autoKeyboard_(Given(stores.AutoKeyboard)),
      meetings_(Given(stores.Meetings)),
      interfaceLanguage_(Given(stores.InterfaceLanguage)),
      appUpdate_(Given(stores.AppUpdate)),
      resetLaunchAtLogin_(stores.ResetLaunchAtLogin ? std::move(stores.ResetLaunchAtLogin)
                                                    : std::function<bool()>(&LaunchAtLogin::ResetToDefault)),
      systemInterfaceLanguage_(stores.SystemInterfaceLanguage ? std::move(stores.SystemInterfaceLanguage)
                                                              : std::function<QString()>(&SystemInterfaceLanguage)) {}

bool SettingsMaintenance::ResetToDefaults() {
  // The argument is evaluated before Save runs, so the consent is read from the old settings
  // before they are overwritten.
  dictation_.Save(DictationSettingsStore::Defaults(WinSpaceConsent(dictation_.Load())));
  // The store's change event tells the running shell about the microphone.
  microphone_.ResetToDefault();
  improveRecognition_.ResetToDefault();
  ResetHover();
  ResetSubtitleAppearance();
  subtitlesCombination_.ResetToDefault();
  localModelKeep_.ResetToDefault();
  historyFont_.ResetToDefault();
  historyFilter_.ResetToDefault();
  pinnedFont_.ResetToDefault();
  recognitionThreads_.ResetToDefault();
  ResetTranslationStyle();
  ResetAutoKeyboard();
  ResetMeetings();
  // Without a stored choice the interface follows the system again.
  interfaceLanguage_.Save(QString());
  appUpdate_.SetAutomaticallyChecks(true);
  return resetLaunchAtLogin_();
}

void SettingsMaintenance::ResetHover() {
  Json settings = ObjectOf(CoreBridge::HoverSettingsDefault());
  PutBack(settings, ObjectOf(hover_.Load()), "direction");
  hover_.Save(TextOf(settings));
}

void SettingsMaintenance::ResetSubtitleAppearance() {
  // The defaults follow the system's language, not the stored choice, so it does not matter that
  // the stored choice is cleared only later in the run.
  Json appearance = ObjectOf(FirstRunLanguageDefaults::SubtitleAppearance(systemInterfaceLanguage_()));
  const Json current = ObjectOf(subtitleAppearance_.Load());
  PutBack(appearance, current, "frame");
  PutBack(appearance, current, "translationTarget");
  subtitleAppearance_.Save(TextOf(appearance));
}

// The style goes back to the default one; the translation target stays.
void SettingsMaintenance::ResetTranslationStyle() {
  // The roles are swapped here: the current settings are the base and only "preset" comes from the
  // defaults, so every other stored member survives.
  Json style = ObjectOf(translationStyle_.Load());
  PutBack(style, ObjectOf(CoreBridge::TranslationStyleDefault()), "preset");
  translationStyle_.Save(TextOf(style));
}

void SettingsMaintenance::ResetAutoKeyboard() {
  Json settings = ObjectOf(CoreBridge::LayoutFixSettingsDefault(AutoKeyboardStore::DefaultExcludedApps()));
  PutBack(settings, ObjectOf(autoKeyboard_.Load()), "neverWords");
  autoKeyboard_.Save(TextOf(settings));
}

void SettingsMaintenance::ResetMeetings() {
  // Decoding an empty object gives a base with nothing stored in it; just the two members below
  // are then carried over.
  Json settings = ObjectOf(CoreBridge::MeetingSettingsDecode(QStringLiteral("{}")));
  const Json current = meetings_.Load();
  PutBack(settings, current, "ownerName");
  PutBack(settings, current, "audioFolderBookmark");
  meetings_.Save(settings);
}
