#pragma once

#include <QCoro/QCoroTask>

#include "Foundation/Cancellation.h"

// What can be downloaded for translation.
class TranslationAvailability {
 public:
  TranslationAvailability() = delete;

  // Reads the downloadable translation catalogue into the catalogue cache; failures reach the
  // caller, which refreshes its languages model after a successful read.
  static QCoro::Task<void> RefreshCatalog(CancellationToken cancel = {});
};
