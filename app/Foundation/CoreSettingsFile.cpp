/*
 * Loads and saves a settings file by combining StoreFile's disk access with the core functions
 * held in the Kind. Load has two stages, reading and decoding, and the refusal policy decides in
 * both whether a failure ends in the default or in an exception.
 */
#include "Foundation/CoreSettingsFile.h"

#include <stdexcept>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"

CoreSettingsFile::CoreSettingsFile(QString path, Kind kind) : path_(std::move(path)), kind_(std::move(kind)) {}

SettingsFileEvents& CoreSettingsFile::Events() {
  static SettingsFileEvents events;
  return events;
}

QString CoreSettingsFile::Load() {
  const bool keepInPlace = kind_.OnRefused == Refused::KeepInPlace;
  QString stored;
  try {
    if (!StoreFile::Exists(path_)) return kind_.Core.Default();
    stored = StoreFile::ReadJsonText(path_);
  } catch (const StoreException& failure) {
    // Damage gives the default under either policy; the outcome of the move is kept for
    // SetAsideBrokenFile.
    if (failure.Kind() == StoreFailure::Damaged) {
      setAsideBrokenFile_ = failure.SetAsideAs();
      return kind_.Core.Default();
    }
    if (keepInPlace) return kind_.Core.Default();
    ThrowUnreadable(failure);
  } catch (const std::exception& cause) {
    if (keepInPlace) throw;
    ThrowUnreadable(cause);
  }
  QString decoded;
  try {
    decoded = kind_.Core.Decode(stored);
  } catch (const CoreRefusedException&) {
    if (!keepInPlace) setAsideBrokenFile_ = StoreFile::SetAsideBroken(path_, QStringLiteral("ядро не читает настройки"));
    return kind_.Core.Default();
  } catch (const StoreException&) {
    if (!keepInPlace) throw;
    return kind_.Core.Default();
  }
  // An empty std::function tests as false, so the extra step is optional.
  return kind_.AfterDecode ? kind_.AfterDecode(decoded) : decoded;
}

QString CoreSettingsFile::Save(const QString& canonicalJson) const {
  if (kind_.RequiresText && canonicalJson.isEmpty()) throw std::invalid_argument("canonicalJson");
  const QString normalised = kind_.Core.Clamp ? kind_.Core.Clamp(canonicalJson) : canonicalJson;
  const QString text = kind_.Core.Encode(normalised);
  // A failed write throws here, so Saved is not raised for it.
  StoreFile::WriteThrough(path_, path_ + kind_.TemporarySuffix, text);
  Q_EMIT Events().Saved(path_);
  return text;
}

QString CoreSettingsFile::SetAside() const { return StoreFile::SetAside(path_); }

void CoreSettingsFile::ThrowUnreadable(const std::exception& cause) const {
  // Nests the exception being handled at this moment, which is why a handler must be active.
  std::throw_with_nested(StoreException(StoreFailure::Io, kind_.Unreadable.arg(path_).toStdString() + cause.what()));
}
