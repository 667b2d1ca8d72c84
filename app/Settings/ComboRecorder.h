#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Windows/KeyCombo.h"
#include "Windows/Registration.h"

class Strings;

// What a recorder asks of the window that holds it. Unset hooks are skipped: an unset
// `CanRegister` accepts, an unset `MightConflict` never warns, an unset `RecordWinCombo` catches
// no Windows-key combination.
struct ComboRecorderHost {
  const Strings* Texts = nullptr;
  std::function<std::vector<ShortcutConflicts::Owned>(const std::optional<QString>& excluded)> TakenCombos;
  std::function<RegistrationPtr(std::function<void(const KeyCombo&)> onRecorded)> RecordWinCombo;
  std::function<bool(const KeyCombo&)> CanRegister;
  std::function<bool(const KeyCombo&)> MightConflict;
  std::function<void(bool listening)> RecordingStateChanged;
  // The recorder's text or message changed.
  std::function<void()> Changed;
};

// One key-combination recorder: idle it shows the stored combination's label, clicked it listens
// to the keys pressed on its button and keeps, clears or refuses the combination. UI thread only.
class ComboRecorder {
 public:
  struct Setup {
    QString Role;
    std::function<std::optional<nlohmann::json>()> Load;
    // Stores (key code, modifiers) and raises the recorder's event.
    std::function<void(std::uint32_t keyCode, std::uint32_t modifiers)> Save;
    // What the role answers to while no combination is stored; none or empty: "not set".
    std::function<QString()> Unset;
    bool ModifiersOnly = false;
    bool BareAllowed = false;
  };

  ComboRecorder(Setup setup, const ComboRecorderHost& host);
  ~ComboRecorder();
  ComboRecorder(const ComboRecorder&) = delete;
  ComboRecorder& operator=(const ComboRecorder&) = delete;

  const QString& Role() const { return setup_.Role; }
  bool Listening() const { return listening_; }
  // The button's content: the prompt while listening, else the label or "not set".
  QString ButtonText() const;
  // The message line; empty when hidden.
  const QString& Message() const { return message_; }

  void Click();
  // Toolkit key events on the button (Qt key and modifier flags); true when the event is handled.
  bool KeyDown(int qtKey, int qtModifiers);
  bool KeyUp(int qtKey, int qtModifiers);
  void FocusLost();
  // Ends listening without keeping anything (the page holding the recorder goes away).
  void Stop();

 private:
  // Arms the platform's catch of the next combination pressed with the Windows key.
  void ListenForWinCombo();
  void Keep(std::uint32_t keyCode, std::uint32_t modifiers);
  void Say(const QString& key);
  QString Text(const QString& key) const;
  void Changed() const;

  Setup setup_;
  const ComboRecorderHost& host_;
  bool listening_ = false;
  std::uint32_t gathered_ = 0;
  bool swallowRelease_ = false;
  RegistrationPtr winRecording_;
  QString message_;
};
