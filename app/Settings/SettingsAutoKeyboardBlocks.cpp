// The smart keyboard section: its tab strip, what the running keyboard reports, the master switch
// and the recorders of its combinations, stored in the smart keyboard's own settings; the spelling
// tab is built beside it.
#include <QtCore/QScopeGuard>

#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsCombos.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"

using nlohmann::json;

// The layout tab is offered only when a Russian or Ukrainian layout is present, and it sits
// between the other two.
std::vector<std::pair<QString, QString>> SettingsWindow::AutoKeyboardTabs(bool russianOrUkrainianLayout) const {
  std::vector<std::pair<QString, QString>> tabs = {{QStringLiteral("general"), Text("autoKeyboard.tab.general")}};
  if (russianOrUkrainianLayout) tabs.emplace_back(QStringLiteral("layout"), Text("autoKeyboard.tab.layout"));
  tabs.emplace_back(QStringLiteral("spellFixer"), Text("autoKeyboard.tab.spellFixer"));
  return tabs;
}

// The remembered tab may no longer be offered: layout falls back to general once the matching
// keyboard layout is gone, and so does an empty name on a first visit. Other names pass through
// unchanged.
QString SettingsWindow::AutoKeyboardTab(const QString& tab, bool russianOrUkrainianLayout) {
  if (tab.isEmpty() || (tab == QStringLiteral("layout") && !russianOrUkrainianLayout)) return QStringLiteral("general");
  return tab;
}

void SettingsWindow::AutoKeyboardBlocks() {
  using namespace SettingsBlocks;
  // Without an availability store the layout tab is simply not offered.
  const bool layout = places_.Availability != nullptr && places_.Availability->Current().HasRussianOrUkrainianLayout();
  const QString tab = AutoKeyboardTab(SubTab(QStringLiteral("autoKeyboard")), layout);
  const std::vector<std::pair<QString, QString>> tabs = AutoKeyboardTabs(layout);
  Add(Segmented(QStringLiteral("autoKeyboard"), tab, tabs));
  const std::optional<QString> otherSwitcher = OtherLayoutSwitcher ? OtherLayoutSwitcher() : std::nullopt;
  if (otherSwitcher) Add(Hint(Text("autoKeyboard.otherSwitcher").arg(*otherSwitcher)));
  const std::optional<bool> watching = KeyboardWatching ? KeyboardWatching() : std::nullopt;
  // Only a definite false brings up the notice. An empty value, when nothing can report on the
  // keyboard, compares unequal to false and shows nothing.
  if (watching == false) Add(Hint(Text("autoKeyboard.rawInputInactive")));
  const bool on = AutoKeyboardOn();
  const bool general = tab == QStringLiteral("general");
  if (!general && !on) Add(Hint(Text("autoKeyboard.offNotice")));
  if (general) {
    const QString label = Text("autoKeyboard.enabled");
    Add(Card({Row(label, Switch(on, label, Act([this](const QVariant& state) {
                              // The setting is stored before the signal goes out, so whoever
                              // receives it finds the new state. The section is drawn again last.
                              RememberAutoKeyboard("enabled", state.toBool());
                              Q_EMIT AutoKeyboardEnabledChanged(state.toBool());
                              Show(current_);
                            }))),
              Row(Text("autoKeyboard.toggleCombo"), AutoKeyboardRecorder(QStringLiteral("autoKeyboardToggle"), true)),
              Row(Text("autoKeyboard.undoCombo"), AutoKeyboardRecorder(QStringLiteral("autoKeyboardUndo"), true))}));
  } else if (tab == QStringLiteral("layout")) {
    // This recorder follows the master switch, while the two on the general tab stay enabled even
    // when the keyboard is off.
    Add(Card({Row(Text("autoKeyboard.convertSelection"), AutoKeyboardRecorder(QStringLiteral("autoKeyboardConvert"), on))}));
  } else {
    AddSpellFixerBlocks(on);
  }
}

// Only a stored boolean true counts as on. A missing key, or a value of another type such as the
// number 1, counts as off.
bool SettingsWindow::AutoKeyboardOn() const {
  return SettingsValues::ObjectOf(autoKeyboardCopy_).value("enabled", json(false)) == json(true);
}

// Changes one key and saves the whole object, so the other settings in the copy are written back
// with it.
void SettingsWindow::RememberAutoKeyboard(const char* key, json value) {
  json settings = SettingsValues::ObjectOf(autoKeyboardCopy_);
  settings[key] = std::move(value);
  {
    // The page that wrote draws itself again where it needs to; a recorder saving is still running.
    writingAutoKeyboard_ = true;
    // Lowers the flag when the block ends, also when Save throws. Otherwise the window would go on
    // taking later changes for its own.
    const auto lowered = qScopeGuard([this] { writingAutoKeyboard_ = false; });
    autoKeyboard_.Save(QString::fromStdString(settings.dump()));
  }
  // Read back from the store, so the copy holds what was really kept.
  autoKeyboardCopy_ = autoKeyboard_.Load();
}

QVariantMap SettingsWindow::AutoKeyboardRecorder(const QString& role, bool enabled) {
  const bool undo = role == QStringLiteral("autoKeyboardUndo");
  // Not used for the undo role, whose combination is stored one level deeper. A role other than
  // toggle or undo gets the selection key.
  const char* key = role == QStringLiteral("autoKeyboardToggle") ? "toggleCombo" : "convertSelectionCombo";
  ComboRecorder::Setup setup;
  setup.Role = role;
  // Reads the copy each time it is called, so it sees a combination recorded after the page was
  // built.
  setup.Load = [this, undo, key]() -> std::optional<json> {
    const json settings = SettingsValues::ObjectOf(autoKeyboardCopy_);
    const json* combo = nullptr;
    if (undo) {
      const auto found = settings.find("undo");
      // Undo can be stored in more than one form. Only an object of kind combo with an inner combo
      // object yields a combination, and with anything else the recorder has none to show.
      if (found != settings.end() && found->is_object() && found->value("kind", json()) == json("combo")) {
        const auto inner = found->find("combo");
        if (inner != found->end()) combo = &*inner;
      }
    } else {
      const auto found = settings.find(key);
      if (found != settings.end()) combo = &*found;
    }
    if (combo == nullptr || !combo->is_object()) return std::nullopt;
    return *combo;
  };
  setup.Save = [this, undo, key](std::uint32_t keyCode, std::uint32_t modifiers) {
    const json combo = SettingsCombos::Json(keyCode, modifiers);
    // The kind is written along with the combination, because Load looks for it before it accepts
    // the inner object.
    if (undo) RememberAutoKeyboard("undo", json{{"kind", "combo"}, {"combo", combo}});
    else RememberAutoKeyboard(key, combo);
  };
  // Until a combination is recorded, the double tap of the settings undoes.
  if (undo) {
    setup.Unset = [this] {
      return SmartKeyboardSettings::TwiceLabel(SmartKeyboardSettings::FromText(autoKeyboardCopy_).UndoModifier(),
                                               Text("keyCombo.twice"));
    };
  }
  QVariantMap recorder = AddRecorder(std::move(setup));
  recorder.insert(QStringLiteral("enabled"), enabled);
  return recorder;
}
