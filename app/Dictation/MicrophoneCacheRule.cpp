/*
 * Compares ids case-sensitively and in order: no cached id gives false and a vanished one true,
 * before the preference is weighed at all.
 */
#include "Dictation/MicrophoneCacheRule.h"

namespace MicrophoneCacheRule {

bool ShouldForget(const QString& preferred, const std::optional<QString>& cached, const QStringList& available,
                  const QString& resolved) {
  if (!cached) return false;
  if (!available.contains(*cached, Qt::CaseSensitive)) return true;
  return !preferred.isEmpty() && resolved == preferred && *cached != preferred;
}

}  // namespace MicrophoneCacheRule
