#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Foundation/CoreBridge.h"

// Sign-in wrappers: the browser attempt, and the service project the install proofs name.
namespace CoreBridge {

char* pelko_google_attempt(const std::string& request);

// The secret of one browser sign-in attempt and its digest, from the caller's random bytes. The
// wrapper keeps neither.
std::pair<QString, QString> GoogleAttempt(const std::vector<std::uint8_t>& bytes);

char* pelko_service_project();

// The audience every install proof signs; asked anew at every call.
QString ProjectAudience();

}  // namespace CoreBridge
