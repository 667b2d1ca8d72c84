#include "Settings/ComboRecorder.h"

#include <QtCore/Qt>

#include <bit>

#include "Foundation/Strings.h"
#include "Foundation/WindowsKeyCodes.h"
#include "Settings/RecorderKeys.h"
#include "Settings/SettingsCombos.h"

ComboRecorder::ComboRecorder(Setup setup, const ComboRecorderHost& host) : setup_(std::move(setup)), host_(host) {}

ComboRecorder::~ComboRecorder() { Stop(); }

QString ComboRecorder::Text(const QString& key) const {
  return host_.Texts != nullptr ? host_.Texts->get_Item(key) : key;
}

void ComboRecorder::Changed() const {
  if (host_.Changed) host_.Changed();
}

void ComboRecorder::Say(const QString& key) { message_ = Text(key); }

QString ComboRecorder::ButtonText() const {
  if (listening_) return Text(QStringLiteral("keyCombo.recordPrompt"));
  const std::optional<nlohmann::json> stored = setup_.Load ? setup_.Load() : std::nullopt;
  const QString label = SettingsCombos::ComboLabel(stored ? &*stored : nullptr);
  if (!label.isEmpty()) return label;
  const QString unset = setup_.Unset ? setup_.Unset() : QString();
  return unset.isEmpty() ? Text(QStringLiteral("keyCombo.notSet")) : unset;
}

void ComboRecorder::Click() {
  if (listening_) return;
  listening_ = true;
  gathered_ = 0;
  message_.clear();
  Changed();
  if (host_.RecordingStateChanged) host_.RecordingStateChanged(true);
  if (!setup_.ModifiersOnly && host_.RecordWinCombo) ListenForWinCombo();
}

void ComboRecorder::ListenForWinCombo() {
  // The platform hands the combination over on the UI thread, once.
  std::function<void(const KeyCombo&)> onRecorded = [this](const KeyCombo& combo) {
    if (!listening_) return;
    if (combo.KeyCode && !WindowsKeyCodes::NameFor(*combo.KeyCode)) {
      // A key without a name has no label: refused as the window refuses it, and listening goes on.
      Say(QStringLiteral("keyCombo.unsupportedKey"));
      Changed();
      ListenForWinCombo();
      return;
    }
    Keep(combo.KeyCode.value_or(0), combo.Modifiers);
  };
  winRecording_ = host_.RecordWinCombo(std::move(onRecorded));
}

bool ComboRecorder::KeyDown(int qtKey, int qtModifiers) {
  if (!listening_) return false;
  if (qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete) {
    Keep(0, 0);
    return true;
  }
  if (qtKey == Qt::Key_Escape) {
    Stop();
    Changed();
    return true;
  }
  const std::uint32_t ofKey = RecorderKeys::ModifierOfKey(qtKey);
  const std::uint32_t m = RecorderKeys::ModifierFlags(qtModifiers) | ofKey;
  if (setup_.ModifiersOnly || (setup_.BareAllowed && ofKey != 0)) {
    gathered_ |= m;
    return true;
  }
  if (ofKey != 0) return true;
  const std::optional<std::uint32_t> code = RecorderKeys::RecordableCode(qtKey, qtModifiers);
  if (!code) {
    Say(QStringLiteral("keyCombo.unsupportedKey"));
    Changed();
    return true;
  }
  if (m != 0 || setup_.BareAllowed) {
    swallowRelease_ = true;
    Keep(*code, m);
  }
  return true;
}

bool ComboRecorder::KeyUp(int, int) {
  if (swallowRelease_) {
    swallowRelease_ = false;
    return true;
  }
  if (!listening_ || !(setup_.ModifiersOnly || setup_.BareAllowed)) return false;
  if (gathered_ == 0) return true;
  if (!setup_.BareAllowed || std::popcount(gathered_) == 1) {
    Keep(0, gathered_);
  } else {
    Say(QStringLiteral("keyCombo.bareOnly"));
    gathered_ = 0;
    Changed();
  }
  return true;
}

void ComboRecorder::FocusLost() {
  if (!listening_) return;
  Stop();
  Changed();
}

void ComboRecorder::Stop() {
  if (!listening_) return;
  listening_ = false;
  if (winRecording_) winRecording_->Dispose();
  winRecording_.reset();
  if (host_.RecordingStateChanged) host_.RecordingStateChanged(false);
}

void ComboRecorder::Keep(std::uint32_t keyCode, std::uint32_t modifiers) {
  KeyCombo combo;
  if (keyCode != 0) combo.KeyCode = keyCode;
  combo.Modifiers = modifiers;
  std::optional<QString> owner;
  if (!combo.IsEmpty() && host_.TakenCombos) {
    const auto taken = host_.TakenCombos(SettingsCombos::PressActionPartnerOf(setup_.Role, keyCode, modifiers));
    owner = ShortcutConflicts::OwnerOf(combo, setup_.Role, &taken);
  }
  if (owner) {
    Stop();
    message_ = Text(QStringLiteral("keyCombo.conflictPrefix")) + Text(SettingsCombos::HotkeyTitleKey(*owner)) +
               Text(QStringLiteral("keyCombo.conflictSuffix"));
    Changed();
    return;
  }
  // Asked while listening, when the program's own combinations are still unregistered.
  const bool free = !host_.CanRegister || host_.CanRegister(combo);
  Stop();
  if (!free) {
    Say(QStringLiteral("keyCombo.systemConflict"));
    Changed();
    return;
  }
  // The view is told even when the save fails, which reaches the key handler.
  struct Tell {
    const ComboRecorder& recorder;
    ~Tell() { recorder.Changed(); }
  } tell{*this};
  if (setup_.Save) setup_.Save(keyCode, modifiers);
  if (host_.MightConflict && host_.MightConflict(combo)) Say(QStringLiteral("keyCombo.systemConflictWarning"));
}
