#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

// The process-wide side of the usage consent: its change event.
class UsageConsentEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // Raised on the saving thread after the file was written (or failed to be).
  void Changed();
};

// The consent to usage counting in "usage-consent.txt": yes, no, or not answered (no file).
class UsageConsentStore {
 public:
  UsageConsentStore();
  explicit UsageConsentStore(QString path);

  std::optional<bool> Load() const;
  // Writes the answer (failures ignored), then raises `Changed`.
  void Save(std::optional<bool> consent) const;

  static UsageConsentEvents& Events();

 private:
  QString path_;
};
