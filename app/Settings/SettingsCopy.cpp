/*
 * Keeps the loaded text in memory behind Text, through which Look, Remember and Reread get it,
 * while loaded_ and standIn_ tell whether it is present and real.
 */
#include "Settings/SettingsCopy.h"

const QString& SettingsCopy::Text() const {
  if (!loaded_) {
    try {
      text_ = store_.Load();
      standIn_ = false;
    } catch (const std::exception& failure) {
      if (!store_.Unreadable) throw;
      text_ = store_.Unreadable(failure);
      standIn_ = true;
    }
    loaded_ = true;
  }
  return text_;
}

nlohmann::json SettingsCopy::Look() const {
  nlohmann::json parsed = nlohmann::json::parse(Text().toStdString(), nullptr, false);
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

void SettingsCopy::Remember(const std::string& key, nlohmann::json value) {
  if (loaded_ && standIn_) {
    text_ = store_.Load();
    standIn_ = false;
  }
  nlohmann::json record = Look();
  record[key] = std::move(value);
  const QString clamped = store_.Clamp(QString::fromStdString(record.dump()));
  text_ = clamped;
  store_.Save(clamped);
}

bool SettingsCopy::Reread() {
  if (!loaded_) return false;
  const QString before = text_;
  // If the load below throws, loaded_ stays false and the next look tries the store again.
  loaded_ = false;
  return Text() != before;
}
