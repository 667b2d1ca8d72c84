#include "Foundation/CoreSettingsFile.h"

#include <stdexcept>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/StoreFile.h"

CoreSettingsFile::CoreSettingsFile(QString path, Kind kind) : path_(std::move(path)), kind_(std::move(kind)) {}

QString CoreSettingsFile::Load() {
  if (kind_.OnRefused == Refused::KeepInPlace) {
    try {
      return StoreFile::Exists(path_) ? kind_.Core.Decode(StoreFile::ReadText(path_)) : kind_.Core.Default();
    } catch (const StoreException&) {
    } catch (const CoreRefusedException&) {
    }
    return kind_.Core.Default();
  }

  QString stored;
  try {
    if (!StoreFile::Exists(path_)) return kind_.Core.Default();
    stored = StoreFile::ReadText(path_);
  } catch (const std::exception& cause) {
    ThrowUnreadable(cause);
  }
  QString decoded;
  try {
    decoded = kind_.Core.Decode(stored);
  } catch (const CoreRefusedException&) {
    setAsideBrokenFile_ = SetAside();
    return kind_.Core.Default();
  }
  return kind_.AfterDecode ? kind_.AfterDecode(decoded) : decoded;
}

QString CoreSettingsFile::Save(const QString& canonicalJson) const {
  if (kind_.RequiresText && canonicalJson.isEmpty()) throw std::invalid_argument("canonicalJson");
  const QString normalised = kind_.Core.Clamp ? kind_.Core.Clamp(canonicalJson) : canonicalJson;
  const QString text = kind_.Core.Encode(normalised);
  StoreFile::WriteThrough(path_, path_ + kind_.TemporarySuffix, text);
  return text;
}

QString CoreSettingsFile::SetAside() const { return StoreFile::SetAside(path_); }

void CoreSettingsFile::ThrowUnreadable(const std::exception& cause) const {
  std::throw_with_nested(StoreException(StoreFailure::Io, kind_.Unreadable.arg(path_).toStdString() + cause.what()));
}

void CoreSettingsFile::ResetToDefault() const { StoreFile::Delete(path_); }
