/*
 * Reads the start-up problems afresh through injected functions and turns them into what the cards
 * show and open. A reading walks the refused roles in order, gives each one a title key and a
 * label, and hands them with the microphone, reset, folder and history flags to the session's
 * `Collect`. A label comes from a press action, a fixed combination, a settings JSON or the
 * configured combination, and the failures caught on the way cost only the label. The last
 * function goes the other way, from a collected problem to the settings place its button opens.
 * Nothing is kept between calls.
 */
#include "Shell/StartupProblems/StartupProblemsReading.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"

namespace {

const QString ReportKeyboard = QStringLiteral("reportKeyboard");

// A stored combination object gives a combination only when it has "keyCode".
std::optional<KeyCombo> CombinationOf(const nlohmann::json& combo) {
  // A "keyCode" of the wrong type makes `get` throw a JSON exception, which `RefusedShortcutLabel`
  // catches; absent modifiers count as `ComboNone`.
  if (!combo.is_object() || !combo.contains("keyCode")) return std::nullopt;
  return KeyCombo{combo.at("keyCode").get<std::uint32_t>(), combo.value("modifiers", std::uint32_t{ComboNone})};
}

std::optional<KeyCombo> CombinationUnder(const QString& settings, const char* key) {
  // Malformed text throws here instead of giving none, so the log tells a damaged setting apart
  // from an unset combination.
  const nlohmann::json parsed = nlohmann::json::parse(settings.toStdString());
  if (!parsed.is_object() || !parsed.contains(key)) return std::nullopt;
  return CombinationOf(parsed.at(key));
}

// The smart keyboard's undo is a combination only while its kind says so.
std::optional<KeyCombo> UndoCombination(const QString& settings) {
  const nlohmann::json parsed = nlohmann::json::parse(settings.toStdString());
  const auto undo = parsed.is_object() ? parsed.find("undo") : parsed.end();
  // The order matters: `value` throws on anything but an object. A missing "kind" becomes null and
  // so differs from "combo", and a missing "combo" becomes null, which `CombinationOf` turns down.
  if (undo == parsed.end() || !undo->is_object() || undo->value("kind", nlohmann::json()) != "combo") return std::nullopt;
  return CombinationOf(undo->value("combo", nlohmann::json()));
}

QString Labelled(const RefusedLabelSources& sources, const QString& role) {
  // A press action's label wins over the fixed roles below, even when that label is empty.
  if (std::optional<QString> pressAction = sources.PressActionLabel(role)) return *pressAction;
  std::optional<KeyCombo> combo;
  if (role == ReportKeyboard) {
    // This combination is fixed in code, so no settings are read for it: Ctrl, Alt, Shift and K.
    combo = KeyCombo{'K', ComboControl | ComboAlt | ComboShift};
  } else if (role == QLatin1String("hoverToggle")) {
    combo = CombinationUnder(sources.HoverSettings(), "comboForToggle");
  } else if (role == QLatin1String("autoKeyboardConvert")) {
    combo = CombinationUnder(sources.SmartKeyboardSettings(), "convertSelectionCombo");
  } else if (role == QLatin1String("autoKeyboardToggle")) {
    combo = CombinationUnder(sources.SmartKeyboardSettings(), "toggleCombo");
  } else if (role == QLatin1String("autoKeyboardUndo")) {
    combo = UndoCombination(sources.SmartKeyboardSettings());
  } else {
    return sources.ConfiguredLabel(role);
  }
  // A role whose settings hold no combination gets an empty label without a log entry, unlike one
  // whose settings fail to read.
  return combo ? sources.Describe(*combo) : QString();
}

}  // namespace

StartupProblemsSnapshot ReadStartupProblems(const StartupProblemsSources& sources) {
  std::vector<StartupHotkeyIssue> issues;
  for (const auto& [role, failure] : sources.Refused()) {
    // The keyboard report's combination has its title under the settings window's own name.
    const QString titleKey = sources.TitleKey(role == ReportKeyboard ? QStringLiteral("keyboardReport") : role);
    issues.push_back(StartupHotkeyIssue::Refused(role, titleKey, sources.Label(role), failure));
  }
  // The last three readers may be unset, which counts as no. The others are called unchecked, and
  // an empty `std::function` would throw.
  return StartupProblemsSession::Collect(sources.MicrophoneDenied(), issues,
                                         sources.PressActionsReset && sources.PressActionsReset(),
                                         sources.DataFolderUnwritable && sources.DataFolderUnwritable(),
                                         sources.HistoryUnreadable && sources.HistoryUnreadable());
}

QString RefusedShortcutLabel(const RefusedLabelSources& sources, const QString& role) {
  // The handlers only pick up the message, so the log line is written in one place; an exception
  // of another type passes on to the caller.
  QString message;
  try {
    return Labelled(sources, role);
  } catch (const SystemFailureException& failure) {
    message = QString::fromUtf8(failure.what());
  } catch (const CoreRefusedException& failure) {
    message = QString::fromUtf8(failure.what());
  } catch (const nlohmann::json::exception& failure) {
    message = QString::fromUtf8(failure.what());
  } catch (const std::logic_error& failure) {
    message = QString::fromUtf8(failure.what());
  }
  AppLog::Note(QStringLiteral("клавиша «") + role + QStringLiteral("»: подпись не прочиталась — ") + message);
  return {};
}

StartupSettingsPlace SettingsPlaceFor(const StartupProblem& problem) {
  for (const StartupHotkeyIssue& issue : problem.Hotkeys) {
    const QString& role = issue.Action;
    // The report's combination names no settings place, so the search goes on: "reportKeyboard"
    // followed by "meeting" opens "recording" with "general".
    if (role == ReportKeyboard) continue;
    if (role == QLatin1String("startStop") || role == QLatin1String("meeting")) {
      return {QStringLiteral("recording"), QStringLiteral("general")};
    }
    if (role == QLatin1String("hover") || role == QLatin1String("hoverToggle")) return {QStringLiteral("translation"), {}};
    if (role == QLatin1String("autoKeyboardConvert")) return {QStringLiteral("autoKeyboard"), QStringLiteral("layout")};
    if (role == QLatin1String("autoKeyboardToggle") || role == QLatin1String("autoKeyboardUndo")) {
      return {QStringLiteral("autoKeyboard"), QStringLiteral("general")};
    }
    // Roles not named above belong to the dictation, so a new role lands here until it gets a
    // branch of its own.
    return {QStringLiteral("dictation"), QStringLiteral("plain")};
  }
  // Reached only when no refused role decided the place, so a refusal outranks the reset.
  if (problem.Ids.contains(StartupProblemsSession::PressActionsReset)) {
    return {QStringLiteral("dictation"), QStringLiteral("plain")};
  }
  return {QStringLiteral("general"), {}};
}
