/*
 * Answers with the built-in key unless a non-empty replacement list is set; one mutex guards that
 * list, and Keys hands out a copy made under it.
 */
#include "Web/UpdateFeedKeys.h"

#include <mutex>

namespace UpdateFeedKeys {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

QStringList& Replaced() {
  static QStringList keys;
  return keys;
}

}  // namespace

QStringList Keys() {
  {
    std::lock_guard guard(Lock());
    if (!Replaced().isEmpty()) return Replaced();
  }
  return {QStringLiteral("e26b89ac3a8057d2ee27ddc03acc04f72baeff18e4af3c59b98d8782bfda4198")};
}

void ReplaceForTests(QStringList keys) {
  std::lock_guard guard(Lock());
  Replaced() = std::move(keys);
}

}  // namespace UpdateFeedKeys
