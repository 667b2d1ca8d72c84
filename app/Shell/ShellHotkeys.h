#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>

#include "Dictation/DictationSession.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/KeyCombo.h"
#include "Windows/Registration.h"
#include "Windows/WindowsHotkeys.h"

// Every key combination of the program, registered with WindowsHotkeys: the menu actions'
// shortcuts, the subtitles start/stop key, the meeting key, the hover keys and the dictation press
// actions. It keeps two tables by
// role, of what is registered and of what Windows or the hook refused, and turns the stored
// combinations into the labels the menu and the HUD show. Everything runs on the UI thread.
class ShellHotkeys {
 public:
  using PressMode = DictationSession::PressMode;
  using Json = nlohmann::json;
  using Delivery = std::function<WindowsHotkeys::KeyCallback(const QString& role, const KeyCombo& combination,
                                                             bool hook, std::optional<PressMode> fixedMode, bool bare)>;

  struct Wiring {
    WindowsHotkeys* Hotkeys = nullptr;
    std::function<void(const QString& role)> OnAction;
    std::function<void()> RefreshMenu;
    // The press handling's callback for a dictation press action.
    Delivery PressDelivery;
    // The hover modifiers went down, and up again.
    std::function<void()> HoverHeld;
    std::function<void()> HoverReleased;
    // Registers the smart keyboard's combinations and the keyboard report's.
    std::function<void()> RegisterSmartKeyboard;
    // The running smart keyboard's undo modifier (0 Shift, 1 Control, 2 Alt), none without one.
    std::function<std::optional<int>()> SmartKeyboardUndoModifier;
    // The interface text of a key in the current language.
    std::function<QString(const QString& key)> Text;
  };

  explicit ShellHotkeys(Wiring wiring);

  // Registers everything again: the ordinary shortcuts, the smart keyboard's, then the press
  // actions.
  void RegisterAllCombos();
  // The role's shortcut from the dictation settings; the roles the press actions own register
  // those again.
  void RegisterCombo(const QString& role);
  // Whether the press actions hold the role's keys ("plainDictation", "translatedDictation").
  static bool OwnedByPressActions(const QString& role);
  void RegisterStored(const QString& role, const std::optional<Json>& stored, const QString& action);
  void RegisterStartStop();
  void RegisterMeetingHotkey();
  // The hover toggle key and the modifiers held for a translation under the cursor, from the hover
  // settings.
  void RegisterHoverToggle();
  void RegisterHoverHold();
  void RegisterPressActions();
  // Disposes every registration and clears the table; the refusals stay.
  void DisposeAll();

  const std::map<QString, RegistrationPtr>& Registered() const { return registered_; }
  // The combinations refused at their last registration, by role; read by the start-up problems.
  const std::map<QString, SystemFailureException>& Refused() const { return refused_; }
  // Whether a damaged file of the press combinations was set aside since the start, so that the
  // defaults apply; read by the start-up problems.
  bool PressActionsSetAside() const { return pressActions_.SetAsideBrokenFile().has_value(); }

  // "comboFor" and the role with its first letter upper-cased.
  static QString FieldFor(const QString& role);
  static QString RoleFor(const QString& role);
  static std::optional<KeyCombo> ComboFrom(const Json* stored);
  static std::optional<KeyCombo> PressActionComboFrom(const Json* stored);
  static bool SharesKey(const Json* hold, const Json* toggle);

  // Labels; the empty text means there is no shortcut.
  static QString Describe(const KeyCombo& combination, bool spelled);
  static QString DescribeWithoutCore(const KeyCombo& combination, bool spelled);
  QString ShortcutFor(const QString& role, bool spelled) const;
  std::optional<QString> PressActionLabel(const QString& slot, bool spelled, bool onlyRegistered) const;
  // The label of the role's combination when another program held it at its last registration;
  // empty otherwise.
  QString HeldElsewhere(const QString& role) const;
  static std::optional<QString> PushKeyOf(const QString& slot);
  static std::optional<KeyCombo> ConfiguredShortcut(const QString& role);
  // The hover settings' "modifiers"; 0 when absent or unreadable.
  static int HoverModifiers();
  static QString PasteLastLabel();
  // The undo combination when it is registered, else the double tap of the undo modifier.
  QString AutoKeyboardUndoLabel() const;

 private:
  void RegisterPressActionPair(const QString& role, const QString& holdSlot, const Json* hold,
                               const QString& toggleSlot, const Json* toggle);
  void RegisterPressActionSlot(const QString& slot, const QString& role, const Json* stored,
                               std::optional<PressMode> mode);
  // A registered hotkey whose press runs `action`; a refusal is kept under the role.
  void RegisterAction(const QString& role, const KeyCombo& combination, const QString& action);
  RegistrationPtr RegisterPressAction(const QString& role, const KeyCombo& combination, std::optional<PressMode> mode);
  void Release(const QString& role);
  void Refuse(const QString& role, const SystemFailureException& failure);
  void Refresh() const;
  bool IsRegistered(const QString& role) const { return registered_.count(role) != 0; }

  Wiring with_;
  std::map<QString, RegistrationPtr> registered_;
  std::map<QString, SystemFailureException> refused_;
  // The combination of each role registered through `RegisterAction` or as the hover hold.
  std::map<QString, KeyCombo> combinations_;
  // Every read of the press combinations goes through this one store, so that whichever read meets
  // a damaged file first, the set-aside is known.
  PressActionComboStore pressActions_;
};
