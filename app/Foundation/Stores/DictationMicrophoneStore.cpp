/*
 * Stores the chosen device and one switch as a whole: Save writes all three members, so a caller
 * that changes one starts from a full choice. Load hides store failures, while Current throws
 * those after which a stored choice may still exist, so that a caller does not write over it
 * unknowingly. Changed carries no data and follows the file work, so a listener loads again to
 * learn the new choice.
 */
#include "Foundation/Stores/DictationMicrophoneStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

// A text that is not there, not a text or empty names no device.
std::optional<QString> DeviceText(const nlohmann::json& stored, const char* key) {
  const auto text = StoreFile::ReadTolerantly<QString>(stored, key);
  return text && !text->isEmpty() ? text : std::nullopt;
}

// None is written as null, which DeviceText reads back as none.
nlohmann::ordered_json Node(const std::optional<QString>& text) {
  return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}

}  // namespace

DictationMicrophoneStore::DictationMicrophoneStore()
    : DictationMicrophoneStore(AppFolders::InRoot(QStringLiteral("dictation-microphone.json"))) {}

DictationMicrophoneStore::DictationMicrophoneStore(QString path) : path_(std::move(path)) {}

DictationMicrophoneEvents& DictationMicrophoneStore::Events() {
  static DictationMicrophoneEvents events;
  return events;
}

DictationMicrophoneStore::Choice DictationMicrophoneStore::Load() const {
  try {
    return Current();
  } catch (const StoreException&) {
    return Choice{};
  }
}

DictationMicrophoneStore::Choice DictationMicrophoneStore::Current() const {
  nlohmann::json stored;
  try {
    stored = StoreFile::ReadObject(path_);
  } catch (const StoreException& failure) {
    // A missing file, a damaged one (set aside) and another kind of root hold no choice to keep.
    const bool nothingKept = failure.Kind() == StoreFailure::Damaged || failure.Kind() == StoreFailure::WrongKind ||
                             (failure.Kind() == StoreFailure::Io && !StoreFile::Exists(path_));
    // Denied access ends up here, as does a failed read of a file that is still in place.
    if (!nothingKept) throw;
    return Choice{};
  }
  // Each member is judged alone: {"id": "", "name": "Mic", "rememberTarget": "yes"} gives no id,
  // the name "Mic" and true.
  return Choice{DeviceText(stored, "id"), DeviceText(stored, "name"),
                StoreFile::ReadTolerantly<bool>(stored, "rememberTarget").value_or(true)};
}

void DictationMicrophoneStore::Save(const Choice& choice) const {
  nlohmann::ordered_json stored;
  stored["id"] = Node(choice.Id);
  stored["name"] = Node(choice.Name);
  stored["rememberTarget"] = choice.RememberTarget;
  StoreFile::Write(path_, QString::fromStdString(stored.dump()));
  // Not reached when the write throws, so listeners hear only of a choice that was stored.
  Q_EMIT Events().Changed();
}

void DictationMicrophoneStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
  // Raised whether or not the deletion worked, since DeleteQuietly does not tell; a listener that
  // loads again sees what is really stored.
  Q_EMIT Events().Changed();
}
