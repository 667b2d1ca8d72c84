#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::network_policy {

// The outcome of an ordinary account request: "success", "invalidCredentials",
// "emailNotVerified", "accountLinkPending", "rateLimited" or "unavailable".
std::string_view network_outcome(std::uint64_t status, const std::optional<std::string>& code);

// The outcome of a sign-up: "success" or the meaning of the server's code.
std::string_view sign_up_outcome(std::uint64_t status, const std::optional<std::string>& code);

// What follows an e-mail entry's "signIn" or "register" step; none for another step.
std::optional<std::string> account_entry_step(std::string_view step, const std::string& outcome);

}  // namespace pelko::network_policy
