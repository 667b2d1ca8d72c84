#include "Shell/ShellHotkeys.h"

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Hud/VoicePromptVisibility.h"
#include "Shell/Hover/HoverServices.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"

namespace {

using Json = nlohmann::json;

// The dictation settings as an object; anything unreadable counts as an empty one.
Json DictationSettings() {
  Json settings = Json::parse(DictationSettingsStore().Load().toStdString(), nullptr, false);
  return settings.is_object() ? settings : Json::object();
}

const Json* Member(const Json& object, const QString& key) {
  const auto found = object.find(key.toStdString());
  return found == object.end() ? nullptr : &*found;
}

// An integer member; none when absent, null or not a number.
std::optional<std::int64_t> Integer(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return std::nullopt;
  return found->get<std::int64_t>();
}

// The hover settings as an object; a file that cannot be read or parsed fails with its message.
Json HoverSettings() {
  const Json settings = Json::parse(HoverSettingsStore().Load().toStdString());
  return settings.is_object() ? settings : Json::object();
}

// The meeting key: the default one until the user stores another, none once the user switched it
// off or when the settings cannot be read.
std::optional<Json> MeetingHotkey() {
  try {
    return MeetingSettingsStore().Hotkey();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

const Json* HoldOf(const PressActionComboStore::Combos& combos, bool translated) {
  return (translated ? combos.PushToTalkTranslated : combos.PushToTalk).get();
}

const Json* ToggleOf(const PressActionComboStore::Combos& combos, bool translated) {
  return (translated ? combos.SecretaryTranslated : combos.Secretary).get();
}

}  // namespace

ShellHotkeys::ShellHotkeys(Wiring wiring) : with_(std::move(wiring)) {}

void ShellHotkeys::RegisterAllCombos() {
  for (const WindowsHotkeyDefaults::Entry& entry : WindowsHotkeyDefaults::All(false)) {
    if (!OwnedByPressActions(entry.Action)) RegisterCombo(entry.Action);
  }
  RegisterHoverToggle();
  RegisterStartStop();
  // Replaces whatever the defaults registered under "meeting".
  RegisterMeetingHotkey();
  RegisterHoverHold();
  if (with_.RegisterSmartKeyboard) with_.RegisterSmartKeyboard();
  RegisterPressActions();
}

bool ShellHotkeys::OwnedByPressActions(const QString& role) {
  return role == QLatin1String("plainDictation") || role == QLatin1String("translatedDictation");
}

void ShellHotkeys::RegisterCombo(const QString& role) {
  // The dictation settings' keys of these roles are only the seed of the press actions, which
  // hold the roles' keys.
  if (OwnedByPressActions(role)) {
    RegisterPressActions();
    return;
  }
  Release(role);
  if (!VoicePromptVisibility::Allows(role)) return;
  const Json settings = DictationSettings();
  const std::optional<KeyCombo> combination = ComboFrom(Member(settings, FieldFor(role)));
  if (!combination) return;
  RegisterAction(role, *combination, RoleFor(role));
  Refresh();
}

void ShellHotkeys::RegisterStored(const QString& role, const std::optional<Json>& stored, const QString& action) {
  Release(role);
  if (const std::optional<KeyCombo> combination = ComboFrom(stored ? &*stored : nullptr)) {
    RegisterAction(role, *combination, action);
  }
  Refresh();
}

void ShellHotkeys::RegisterAction(const QString& role, const KeyCombo& combination, const QString& action) {
  try {
    registered_[role] = with_.Hotkeys->Register(combination, [onAction = with_.OnAction, action] { onAction(action); });
    combinations_[role] = combination;
  } catch (const SystemFailureException& failure) {
    Refuse(role, failure);
  }
}

void ShellHotkeys::RegisterStartStop() {
  RegisterStored(QStringLiteral("startStop"), StartStopComboStore().Load(), QStringLiteral("subtitlesToggle"));
}

void ShellHotkeys::RegisterMeetingHotkey() {
  RegisterStored(QStringLiteral("meeting"), MeetingHotkey(), QStringLiteral("recordMeeting"));
}

void ShellHotkeys::RegisterHoverToggle() {
  const QString role = QStringLiteral("hoverToggle");
  Release(role);
  Json settings;
  try {
    settings = HoverSettings();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("клавиша перевода под курсором: настройки не прочитались — ") +
                 QString::fromUtf8(failure.what()));
    return;
  }
  const std::optional<KeyCombo> combination = ComboFrom(Member(settings, QStringLiteral("comboForToggle")));
  if (!combination || combination->KeyCode.value_or(0) == 0) return;
  RegisterAction(role, *combination, role);
}

void ShellHotkeys::RegisterHoverHold() {
  const QString role = QStringLiteral("hover");
  Release(role);
  if (with_.HoverReleased) with_.HoverReleased();
  const int modifiers = HoverModifiers();
  if (modifiers <= 0 || !HoverServices::HoverEnabled()) return;
  auto held = [held = with_.HoverHeld] {
    if (held) held();
  };
  auto released = [released = with_.HoverReleased] {
    if (released) released();
  };
  try {
    registered_[role] = with_.Hotkeys->WatchHeld(static_cast<std::uint32_t>(modifiers), held, released);
    combinations_[role] = KeyCombo{std::nullopt, static_cast<std::uint32_t>(modifiers)};
  } catch (const SystemFailureException& failure) {
    Refuse(role, failure);
  }
}

int ShellHotkeys::HoverModifiers() {
  try {
    return static_cast<int>(Integer(HoverSettings(), "modifiers").value_or(0));
  } catch (const std::exception&) {
    return 0;
  }
}

void ShellHotkeys::RegisterPressActions() {
  const Json settings = DictationSettings();
  auto objectAt = [&settings](const char* key) -> std::optional<Json> {
    const auto found = settings.find(key);
    return found != settings.end() && found->is_object() ? std::optional<Json>(*found) : std::nullopt;
  };
  pressActions_.MigrateFrom(objectAt("comboForPlainDictation"), objectAt("comboForTranslatedDictation"));
  const PressActionComboStore::Combos combos = pressActions_.Load();
  RegisterPressActionPair(QStringLiteral("plainDictation"), QStringLiteral("pushToTalk"), HoldOf(combos, false),
                          QStringLiteral("secretary"), ToggleOf(combos, false));
  RegisterPressActionPair(QStringLiteral("translatedDictation"), QStringLiteral("pushToTalkTranslated"),
                          HoldOf(combos, true), QStringLiteral("secretaryTranslated"), ToggleOf(combos, true));
  // A file that cannot be read is left as it is, and its keys are dead for this run: told as
  // combinations that could not be registered.
  if (pressActions_.Unreadable()) {
    const SystemFailureException unread = SystemFailureException::Refused(QStringLiteral("press-actions.json не читается"));
    Refuse(QStringLiteral("pushToTalk"), unread);
    Refuse(QStringLiteral("pushToTalkTranslated"), unread);
    Refresh();
  }
}

void ShellHotkeys::RegisterPressActionPair(const QString& role, const QString& holdSlot, const Json* hold,
                                           const QString& toggleSlot, const Json* toggle) {
  Release(holdSlot);
  Release(toggleSlot);
  const std::optional<KeyCombo> holdCombo = PressActionComboFrom(hold);
  const std::optional<KeyCombo> toggleCombo = PressActionComboFrom(toggle);
  if (holdCombo && toggleCombo && *holdCombo == *toggleCombo) {
    // One key for both: with modifiers the session's rule tells a tap from a hold; a lone key
    // only holds.
    const bool shared = SharesKey(hold, toggle);
    RegisterPressActionSlot(holdSlot, role, hold, shared ? std::nullopt : std::optional(PressMode::HoldToTalk));
    if (shared) {
      if (auto failure = refused_.find(holdSlot); failure != refused_.end()) {
        refused_.insert_or_assign(toggleSlot, failure->second);
      }
    }
    Refresh();
    return;
  }
  RegisterPressActionSlot(holdSlot, role, hold, PressMode::HoldToTalk);
  RegisterPressActionSlot(toggleSlot, role, toggle, PressMode::Secretary);
}

void ShellHotkeys::RegisterPressActionSlot(const QString& slot, const QString& role, const Json* stored,
                                           std::optional<PressMode> mode) {
  Release(slot);
  if (const std::optional<KeyCombo> combination = PressActionComboFrom(stored)) {
    try {
      if (RegistrationPtr handle = RegisterPressAction(role, *combination, mode)) registered_[slot] = std::move(handle);
    } catch (const SystemFailureException& failure) {
      Refuse(slot, failure);
    }
  }
  Refresh();
}

RegistrationPtr ShellHotkeys::RegisterPressAction(const QString& role, const KeyCombo& combination,
                                                  std::optional<PressMode> mode) {
  if (combination.IsEmpty()) return nullptr;
  const bool bare = !combination.KeyCode || combination.Modifiers == ComboNone;
  const bool hook = bare || (combination.Modifiers & ComboWin) != 0;
  WindowsHotkeys::KeyCallback delivery = with_.PressDelivery(role, combination, hook, mode, bare);
  if (bare) return with_.Hotkeys->RegisterBareTrigger(combination, std::move(delivery));
  return with_.Hotkeys->RegisterDictation(combination, std::move(delivery)).first;
}

void ShellHotkeys::DisposeAll() {
  for (auto& [role, handle] : registered_) handle->Dispose();
  registered_.clear();
  combinations_.clear();
}

void ShellHotkeys::Release(const QString& role) {
  if (auto found = registered_.find(role); found != registered_.end()) {
    found->second->Dispose();
    registered_.erase(found);
  }
  combinations_.erase(role);
  refused_.erase(role);
}

void ShellHotkeys::Refuse(const QString& role, const SystemFailureException& failure) {
  refused_.insert_or_assign(role, failure);
  AppLog::Note(QStringLiteral("клавиша «") + role + QStringLiteral("» не встала: ") + failure.Message());
}

void ShellHotkeys::Refresh() const {
  if (with_.RefreshMenu) with_.RefreshMenu();
}

QString ShellHotkeys::FieldFor(const QString& role) {
  if (role.isEmpty()) return QStringLiteral("comboFor");
  return QStringLiteral("comboFor") + role.left(1).toUpper() + role.mid(1);
}

QString ShellHotkeys::RoleFor(const QString& role) {
  return role == QLatin1String("copyLastDictation") ? QStringLiteral("pasteLast") : role;
}

std::optional<KeyCombo> ShellHotkeys::ComboFrom(const Json* stored) {
  if (stored == nullptr || !stored->is_object()) return std::nullopt;
  const std::optional<std::int64_t> keyCode = Integer(*stored, "keyCode");
  if (!keyCode || *keyCode < 0) return std::nullopt;
  const std::int64_t modifiers = Integer(*stored, "modifiers").value_or(0);
  // A recorder's clear stores two zeros: no key and no modifiers is no combination at all.
  if (*keyCode == 0 && modifiers <= 0) return std::nullopt;
  return KeyCombo{static_cast<std::uint32_t>(*keyCode), static_cast<std::uint32_t>(std::max<std::int64_t>(0, modifiers))};
}

std::optional<KeyCombo> ShellHotkeys::PressActionComboFrom(const Json* stored) {
  if (stored == nullptr || !stored->is_object()) return std::nullopt;
  const std::int64_t keyCode = std::max<std::int64_t>(0, Integer(*stored, "keyCode").value_or(0));
  const std::int64_t modifiers = std::max<std::int64_t>(0, Integer(*stored, "modifiers").value_or(0));
  if (keyCode == 0 && modifiers == 0) return std::nullopt;
  KeyCombo combination{std::nullopt, static_cast<std::uint32_t>(modifiers)};
  if (keyCode != 0) combination.KeyCode = static_cast<std::uint32_t>(keyCode);
  return combination;
}

bool ShellHotkeys::SharesKey(const Json* hold, const Json* toggle) {
  if (!PressActionComboStore::MayShare(hold)) return false;
  const std::optional<KeyCombo> a = PressActionComboFrom(hold);
  const std::optional<KeyCombo> b = PressActionComboFrom(toggle);
  return a && b && *a == *b;
}

QString ShellHotkeys::Describe(const KeyCombo& combination, bool spelled) {
  if (combination.IsEmpty()) return {};
  const QString label = ShortcutText::Label(combination, spelled);
  return label.isEmpty() ? DescribeWithoutCore(combination, spelled) : label;
}

QString ShellHotkeys::DescribeWithoutCore(const KeyCombo& combination, bool spelled) {
  QStringList parts;
  if (combination.Modifiers & ComboControl) parts.append(QStringLiteral("Ctrl"));
  if (combination.Modifiers & ComboAlt) parts.append(QStringLiteral("Alt"));
  if (combination.Modifiers & ComboShift) parts.append(QStringLiteral("Shift"));
  if (combination.Modifiers & ComboWin) parts.append(QStringLiteral("Win"));
  if (combination.KeyCode) {
    const std::optional<QString> name = WindowsKeyCodes::NameFor(*combination.KeyCode);
    if (!name) {
      parts.append(QString(QChar(static_cast<char16_t>(*combination.KeyCode))));
    } else {
      parts.append(*name == QLatin1String("space") ? QStringLiteral("Space") : name->toUpper());
    }
  }
  return parts.join(spelled ? QStringLiteral(" + ") : QStringLiteral("+"));
}

QString ShellHotkeys::ShortcutFor(const QString& role, bool spelled) const {
  if (role == QLatin1String("autoKeyboardUndo")) return AutoKeyboardUndoLabel();
  if (PushKeyOf(role)) {
    if (std::optional<QString> label = PressActionLabel(role, spelled, true)) return *label;
  }
  const bool plain = role == QLatin1String("plainDictation");
  if (!plain && role != QLatin1String("translatedDictation")) {
    // What is registered, wherever its combination is stored (the smart keyboard's settings, the
    // keyboard report's fixed one).
    const auto registered = combinations_.find(role);
    return registered != combinations_.end() ? Describe(registered->second, spelled) : QString();
  }
  const PressActionComboStore::Combos combos = pressActions_.Load();
  const QString holdSlot = plain ? QStringLiteral("pushToTalk") : QStringLiteral("pushToTalkTranslated");
  const QString toggleSlot = plain ? QStringLiteral("secretary") : QStringLiteral("secretaryTranslated");
  if (IsRegistered(holdSlot)) {
    if (auto combination = PressActionComboFrom(HoldOf(combos, !plain))) return Describe(*combination, spelled);
  }
  if (IsRegistered(toggleSlot)) {
    if (auto combination = PressActionComboFrom(ToggleOf(combos, !plain))) return Describe(*combination, spelled);
  }
  return {};
}

std::optional<QString> ShellHotkeys::PushKeyOf(const QString& slot) {
  if (slot == QLatin1String("pushToTalk") || slot == QLatin1String("secretary")) return QStringLiteral("pushToTalk");
  if (slot == QLatin1String("pushToTalkTranslated") || slot == QLatin1String("secretaryTranslated")) {
    return QStringLiteral("pushToTalkTranslated");
  }
  return std::nullopt;
}

std::optional<QString> ShellHotkeys::PressActionLabel(const QString& slot, bool spelled, bool onlyRegistered) const {
  const std::optional<QString> pushKey = PushKeyOf(slot);
  if (!pushKey) return std::nullopt;
  const bool translated = *pushKey == QLatin1String("pushToTalkTranslated");
  const PressActionComboStore::Combos combos = pressActions_.Load();
  const bool isHold = slot == *pushKey;
  const Json* own = isHold ? HoldOf(combos, translated) : ToggleOf(combos, translated);
  const std::optional<KeyCombo> combination = PressActionComboFrom(own);
  if (!combination) return QString();
  if (!IsRegistered(slot) && onlyRegistered) {
    const bool sharedWithRegisteredHold = !isHold && IsRegistered(*pushKey) && SharesKey(HoldOf(combos, translated), own);
    if (!sharedWithRegisteredHold) return QString();
  }
  return Describe(*combination, spelled);
}

QString ShellHotkeys::HeldElsewhere(const QString& role) const {
  const auto refused = refused_.find(role);
  if (refused == refused_.end() || !WindowsHotkeys::IsSystemHotkeyConflict(refused->second)) return {};
  if (std::optional<QString> label = PressActionLabel(role, false, false)) return *label;
  const std::optional<KeyCombo> configured = ConfiguredShortcut(role);
  return configured ? Describe(*configured, false) : QString();
}

std::optional<KeyCombo> ShellHotkeys::ConfiguredShortcut(const QString& role) {
  if (role == QLatin1String("meeting")) {
    const std::optional<Json> stored = MeetingHotkey();
    return ComboFrom(stored ? &*stored : nullptr);
  }
  if (role == QLatin1String("hover")) {
    return KeyCombo{std::nullopt, static_cast<std::uint32_t>(std::max(0, HoverModifiers()))};
  }
  if (role == QLatin1String("startStop")) {
    const std::optional<Json> stored = StartStopComboStore().Load();
    return ComboFrom(stored ? &*stored : nullptr);
  }
  const Json settings = DictationSettings();
  return ComboFrom(Member(settings, FieldFor(role)));
}

QString ShellHotkeys::AutoKeyboardUndoLabel() const {
  if (IsRegistered(QStringLiteral("autoKeyboardUndo"))) {
    try {
      const Json settings = SmartKeyboardSettings::FromText(AutoKeyboardStore().Load()).Value("undo");
      const Json* combo = settings.is_object() ? Member(settings, QStringLiteral("combo")) : nullptr;
      if (const std::optional<KeyCombo> combination = ComboFrom(combo)) return Describe(*combination, true);
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("Smart Keyboard: сочетания не прочитались — ") + AppLog::Loggable(failure));
    }
  }
  const std::optional<int> modifier = with_.SmartKeyboardUndoModifier ? with_.SmartKeyboardUndoModifier() : std::nullopt;
  if (!with_.Text) return {};
  return SmartKeyboardSettings::TwiceLabel(modifier, with_.Text(QStringLiteral("keyCombo.twice")));
}

QString ShellHotkeys::PasteLastLabel() {
  const std::optional<KeyCombo> combination = ConfiguredShortcut(QStringLiteral("copyLastDictation"));
  if (!combination || (combination->KeyCode.value_or(0) == 0 && combination->Modifiers == ComboNone)) return {};
  return Describe(*combination, false);
}
