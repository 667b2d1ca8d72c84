#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// When the microphone the shell keeps open must be dropped after the system's devices changed.
namespace MicrophoneCacheRule {

// `preferred`: the id chosen in the settings ("" for the system default); `cached`: the id kept
// open, none when none is; `available`: the present capture devices; `resolved`: the id the core's
// microphone rule picks for the preference. True when the kept device is gone, or when the chosen
// device has come back and the kept one is another.
bool ShouldForget(const QString& preferred, const std::optional<QString>& cached, const QStringList& available,
                  const QString& resolved);

}  // namespace MicrophoneCacheRule
