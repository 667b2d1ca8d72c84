/*
 * Turns the key combinations stored as JSON into KeyCombo values and back, and holds the fixed
 * tables that link a hotkey's role to its title key and to the role it may share keys with.
 * ComboLabel reads through ComboOf, which takes both members through ComboNumber, so a missing or
 * non-numeric member counts as 0 instead of throwing. Apart from the two constant tables, nothing
 * is kept between calls.
 */
#include "Settings/SettingsCombos.h"

#include <QtCore/QHash>

namespace SettingsCombos {

namespace {

std::uint32_t ComboNumber(const nlohmann::json& object, const char* member) {
  const auto found = object.find(member);
  if (found == object.end() || !found->is_number()) return 0;
  // Unsigned has to be asked first, since nlohmann's is_number_integer is true for unsigned values
  // too.
  if (found->is_number_unsigned()) return static_cast<std::uint32_t>(found->get<std::uint64_t>());
  if (found->is_number_integer()) return static_cast<std::uint32_t>(found->get<std::int64_t>());
  // A fraction is cut toward zero: 75.9 reads as 75.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(found->get<double>()));
}

}  // namespace

KeyCombo ComboOf(const nlohmann::json* value) {
  KeyCombo combo;
  if (value == nullptr || !value->is_object()) return combo;
  const std::uint32_t code = ComboNumber(*value, "keyCode");
  // A code of 0 means no key, so KeyCode keeps its initial state. The modifiers are still read, so
  // a record without "keyCode" can give modifiers alone.
  if (code != 0) combo.KeyCode = code;
  combo.Modifiers = ComboNumber(*value, "modifiers");
  return combo;
}

QString ComboLabel(const nlohmann::json* value) {
  const KeyCombo combo = ComboOf(value);
  if (combo.IsEmpty()) return {};
  return ShortcutText::Label(combo, false);
}

QString HotkeyTitleKey(const QString& role) {
  static const QHash<QString, QString> titles = {
      {QStringLiteral("pushToTalk"), QStringLiteral("settings.hotkey.holdPlain")},
      {QStringLiteral("pushToTalkTranslated"), QStringLiteral("settings.hotkey.holdTranslated")},
      {QStringLiteral("secretary"), QStringLiteral("settings.hotkey.plain")},
      {QStringLiteral("secretaryTranslated"), QStringLiteral("settings.hotkey.translated")},
      {QStringLiteral("copyLastDictation"), QStringLiteral("settings.hotkey.copyLast")},
      {QStringLiteral("reportLastDictation"), QStringLiteral("settings.hotkey.reportLast")},
      {QStringLiteral("promptDictation"), QStringLiteral("menu.promptDictation")},
      {QStringLiteral("keyboardReport"), QStringLiteral("keyboardReport.hotkey")},
      {QStringLiteral("hoverToggle"), QStringLiteral("settings.hotkey.hoverToggle")},
      {QStringLiteral("hover"), QStringLiteral("settings.hotkey.hover")},
      {QStringLiteral("startStop"), QStringLiteral("settings.hotkey.startStop")},
      {QStringLiteral("meeting"), QStringLiteral("settings.hotkey.meeting")},
      {QStringLiteral("autoKeyboardToggle"), QStringLiteral("autoKeyboard.toggleCombo")},
      {QStringLiteral("autoKeyboardConvert"), QStringLiteral("autoKeyboard.convertSelection")},
      {QStringLiteral("autoKeyboardUndo"), QStringLiteral("autoKeyboard.undoCombo")},
  };
  return titles.value(role, role);
}

std::optional<QString> PressActionPartnerOf(const QString& role, std::uint32_t keyCode, std::uint32_t modifiers) {
  if (keyCode == 0 || modifiers == 0) return std::nullopt;
  // Each pair is entered in both directions so that either role finds the other; a new pair needs
  // two entries. With key 75 and a non-zero modifier mask, "secretary" gives "pushToTalk", while
  // "meeting" gives nothing.
  static const QHash<QString, QString> partners = {
      {QStringLiteral("pushToTalk"), QStringLiteral("secretary")},
      {QStringLiteral("secretary"), QStringLiteral("pushToTalk")},
      {QStringLiteral("pushToTalkTranslated"), QStringLiteral("secretaryTranslated")},
      {QStringLiteral("secretaryTranslated"), QStringLiteral("pushToTalkTranslated")},
  };
  const auto found = partners.constFind(role);
  if (found == partners.constEnd()) return std::nullopt;
  return *found;
}

nlohmann::json Json(std::uint32_t keyCode, std::uint32_t modifiers) {
  return {{"keyCode", keyCode}, {"modifiers", modifiers}};
}

// 75 is the Windows virtual-key code of K.
KeyCombo KeyboardReportCombo() { return {75u, ComboControl | ComboAlt | ComboShift}; }

}  // namespace SettingsCombos
