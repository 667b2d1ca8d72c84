#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>
#include <mutex>

#include "Windows/SmartKeyboardAvailability.h"

// Where the availability's outside facts come from: the user's preferred languages and the
// languages the layout-fix engine checks for typos. Both degrade to empty lists.
class ISmartKeyboardAvailabilitySource {
 public:
  virtual ~ISmartKeyboardAvailabilitySource() = default;
  virtual QStringList PreferredLanguages() = 0;
  virtual QStringList TypoLanguages() = 0;
};

// The system's: the registry's "Languages" of the user's international profile, and the core.
class SystemSmartKeyboardAvailabilitySource final : public ISmartKeyboardAvailabilitySource {
 public:
  QStringList PreferredLanguages() override;
  QStringList TypoLanguages() override;
};

class SmartKeyboardAvailabilityStore;

// The process-wide side of the store: its change event.
class SmartKeyboardAvailabilityEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // Raised on the refreshing thread, lock released.
  void Changed(SmartKeyboardAvailabilityStore* store);
};

// The current smart-keyboard availability, read once when made and again on Refresh. The typo
// languages are kept once the core has answered a non-empty list.
class SmartKeyboardAvailabilityStore {
 public:
  explicit SmartKeyboardAvailabilityStore(std::shared_ptr<ISmartKeyboardAvailabilitySource> source);

  // The one store of the program, over the system source, made on first use.
  static SmartKeyboardAvailabilityStore& Shared();
  static SmartKeyboardAvailabilityEvents& Events();

  SmartKeyboardAvailability Current() const;
  // Reads anew; true (and Changed raised) when the availability is not the same as before.
  bool Refresh();

 private:
  SmartKeyboardAvailability Read();

  std::shared_ptr<ISmartKeyboardAvailabilitySource> source_;
  mutable std::mutex mu_;
  QStringList typoLanguages_;
  SmartKeyboardAvailability current_;
};
