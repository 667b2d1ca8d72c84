// The recorders of the window's combinations: each reads its store, saves through it and raises
// the event that makes the shell register the combination again.
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsCombos.h"
#include "Settings/SettingsWindow.h"

using nlohmann::json;

// The setup is moved into a recorder that the window owns through `recorders_`, so its Load and
// Save callbacks live as long as that entry. The returned block carries just the role, not the
// recorder.
QVariantMap SettingsWindow::AddRecorder(ComboRecorder::Setup setup) {
  // Copied before the move on the next line, which may leave `setup.Role` empty.
  const QString role = setup.Role;
  recorders_.push_back(std::make_unique<ComboRecorder>(std::move(setup), recorderHost_));
  return SettingsBlocks::Recorder(role);
}

// The settings key says where the combination is stored and the role is what `ComboChanged`
// reports; the two are passed separately and need not match.
QVariantMap SettingsWindow::KeyRecorder(const QString& settingsKey, const QString& role) {
  ComboRecorder::Setup setup;
  setup.Role = role;
  setup.Load = [this, settingsKey]() -> std::optional<json> {
    std::optional<json> value = DictationValue(settingsKey);
    // A stored value of another type, such as a string or a number, reads as no combination.
    if (value && !value->is_object()) return std::nullopt;
    return value;
  };
  setup.Save = [this, settingsKey, role](std::uint32_t keyCode, std::uint32_t modifiers) {
    RememberCombo(settingsKey, keyCode, modifiers);
    Q_EMIT ComboChanged(role);
  };
  return AddRecorder(std::move(setup));
}

QVariantMap SettingsWindow::PressActionRecorder(const QString& role) {
  ComboRecorder::Setup setup;
  setup.Role = role;
  setup.BareAllowed = true;
  setup.Load = [this, role]() -> std::optional<json> {
    const PressActionComboStore::Combos press = pressActions_.Load();
    // Ties each role to its member of the loaded combinations. A role outside these four finds no
    // entry and reads as unset.
    const std::map<QString, PressActionComboStore::Combination> members = {
        {QStringLiteral("pushToTalk"), press.PushToTalk},
        {QStringLiteral("pushToTalkTranslated"), press.PushToTalkTranslated},
        {QStringLiteral("secretary"), press.Secretary},
        {QStringLiteral("secretaryTranslated"), press.SecretaryTranslated}};
    const auto found = members.find(role);
    if (found == members.end() || !found->second) return std::nullopt;
    return *found->second;
  };
  setup.Save = [this, role](std::uint32_t keyCode, std::uint32_t modifiers) {
    std::optional<json> value;
    // Both parts must be zero to clear the action, so modifiers held without a key (key code 0,
    // modifiers not 0) are still saved as a combination.
    if (keyCode != 0 || modifiers != 0) value = SettingsCombos::Json(keyCode, modifiers);
    pressActions_.Save(role, value);
    Q_EMIT PressActionsChanged();
  };
  return AddRecorder(std::move(setup));
}

QVariantMap SettingsWindow::StartStopRecorder() {
  ComboRecorder::Setup setup;
  setup.Role = QStringLiteral("startStop");
  setup.Load = [this] { return startStop_.Load(); };
  setup.Save = [this](std::uint32_t keyCode, std::uint32_t modifiers) {
    // Here the key code alone decides: modifiers without a key store nothing and clear the
    // combination.
    startStop_.Save(keyCode != 0 ? std::optional<json>(SettingsCombos::Json(keyCode, modifiers)) : std::nullopt);
    Q_EMIT StartStopChanged();
  };
  return AddRecorder(std::move(setup));
}

QVariantMap SettingsWindow::MeetingHotkeyRecorder() {
  ComboRecorder::Setup setup;
  setup.Role = QStringLiteral("meeting");
  setup.Load = [this] { return meetings_.Hotkey(); };
  setup.Save = [this](std::uint32_t keyCode, std::uint32_t modifiers) {
    // The store's own setter refuses to replace a file it cannot read; that failure reaches the
    // key handler and the file stays as it was.
    meetings_.SetHotkey(keyCode != 0 ? std::optional<json>(SettingsCombos::Json(keyCode, modifiers)) : std::nullopt);
    Q_EMIT MeetingHotkeyChanged();
  };
  return AddRecorder(std::move(setup));
}

QVariantMap SettingsWindow::HoverKeyRecorder() {
  ComboRecorder::Setup setup;
  setup.Role = QStringLiteral("hoverToggle");
  setup.Load = [this]() -> std::optional<json> {
    // Kept in a local because `found` points into it; the returned optional holds its own copy.
    const json hover = HoverLook();
    const auto found = hover.find("comboForToggle");
    if (found == hover.end() || !found->is_object()) return std::nullopt;
    return *found;
  };
  setup.Save = [this](std::uint32_t keyCode, std::uint32_t modifiers) {
    // A cleared combination is written through the same call, zeros included, rather than as an
    // empty value.
    RememberHover(QStringLiteral("comboForToggle"), SettingsCombos::Json(keyCode, modifiers));
    Q_EMIT HoverChanged();
  };
  return AddRecorder(std::move(setup));
}

QVariantMap SettingsWindow::HoverHoldRecorder() {
  ComboRecorder::Setup setup;
  setup.Role = QStringLiteral("hover");
  setup.ModifiersOnly = true;
  setup.Load = [this]() -> std::optional<json> {
    const json hover = HoverLook();
    const auto found = hover.find("modifiers");
    // The checks run in this order so that the value is read as an integer only once it is known
    // to be one. A stored 0 means no hold keys.
    if (found == hover.end() || !found->is_number_integer() || found->get<std::int64_t>() == 0) return std::nullopt;
    // The hold is stored as a bare number, so it is wrapped as a combination with key code 0 for
    // the recorder.
    return SettingsCombos::Json(0, static_cast<std::uint32_t>(found->get<std::int64_t>()));
  };
  setup.Save = [this](std::uint32_t, std::uint32_t modifiers) {
    // Clearing the hold keys stores nothing: hover translation always has a hold.
    if (modifiers == 0) return;
    // Written as a plain number, the form Load expects; an object here would read back as unset.
    RememberHover(QStringLiteral("modifiers"), modifiers);
    Q_EMIT HoverChanged();
  };
  return AddRecorder(std::move(setup));
}
