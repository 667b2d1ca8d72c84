#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <mutex>

// The process-wide side of the report consent: its change event.
class ReportConsentEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // Raised on the saving thread after the file was written (or failed to be), lock released.
  void Changed(bool consent);
};

// The consent to send bug reports, in "report-consent.txt" ("yes" or "no"). It also governs the
// program log and the report traffic. A withdrawal holds for the rest of the process even when the
// file cannot be written or is changed by hand.
class ReportConsentStore {
 public:
  ReportConsentStore();
  // A store without the shared consent reads and writes its file only.
  ReportConsentStore(QString path, bool sharedConsent);

  // True only when the file says "yes" (and consent was not withdrawn in this process).
  bool Load() const;
  // Writes "yes" or "no" under the report-consent lock, then raises `Changed`.
  void Save(bool consent) const;

  // The report-consent lock, also taken by the HTTP sender around a report's last consent check.
  // Re-entrant: that check may read or save the consent on the thread that holds it.
  static std::recursive_mutex& Lock();
  static ReportConsentEvents& Events();

 private:
  QString path_;
  bool sharedConsent_;
};
