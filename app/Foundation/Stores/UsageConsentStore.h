#pragma once

#include <QtCore/QString>

#include <optional>

// The consent to usage counting in "usage-consent.txt": yes, no, or not answered (no file).
class UsageConsentStore {
 public:
  UsageConsentStore();
  explicit UsageConsentStore(QString path);

  std::optional<bool> Load() const;
  void Save(std::optional<bool> consent) const;

 private:
  QString path_;
};
