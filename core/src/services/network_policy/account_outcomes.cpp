/*
 * Turns the HTTP status of an account request, with the optional code sent beside it, into an
 * outcome word, and turns such a word into the next step of an e-mail entry. Both status
 * translators settle a 2xx first without looking at the code, and answer "unavailable" for what
 * they don't recognise.
 */
#include "services/network_policy/account_outcomes.h"

#include "text/unicode.h"

namespace pelko::network_policy {
namespace {

bool is_success(std::uint64_t status) { return status >= 200 && status <= 299; }

struct SignUpRow {
  std::string_view code;
  std::string_view outcome;
};

constexpr SignUpRow sign_up_rows[] = {
    {"EMAIL_TAKEN", "emailTaken"},
    {"INVALID_EMAIL", "badEmail"},
    {"INVALID_PASSWORD_LENGTH", "weakPassword"},
    {"TOO_MANY_REQUESTS", "tooManyAttempts"},
    {"TOO_MANY_DEVICE_SIGNUPS", "tooManyAttempts"},
    {"BAD_PROOF", "badProof"},
};

}  // namespace

std::string_view network_outcome(std::uint64_t status, const std::optional<std::string>& code) {
  if (is_success(status)) return "success";
  const std::string sent = code.value_or("");
  // Matching a lower-cased fragment ignores case and the words around it: "EMAIL_NOT_VERIFIED"
  // with 401 gives "emailNotVerified". An absent code reads as empty text and doesn't match.
  const bool mentions_verification = text::lower_case(sent).find("verif") != std::string::npos;
  switch (status) {
    case 401:
      return mentions_verification ? "emailNotVerified" : "invalidCredentials";
    case 403:
      return mentions_verification ? "emailNotVerified" : "unavailable";
    case 409:
      return sent == "account_link_pending" ? "accountLinkPending" : "unavailable";
    case 429:
      return "rateLimited";
    default:
      return "unavailable";
  }
}

std::string_view sign_up_outcome(std::uint64_t status, const std::optional<std::string>& code) {
  if (is_success(status)) return "success";
  if (code) {
    for (const SignUpRow& row : sign_up_rows) {
      // Codes must match byte for byte; the status of a refusal plays no part.
      if (row.code == *code) return row.outcome;
    }
  }
  return "unavailable";
}

std::optional<std::string> account_entry_step(std::string_view step, const std::string& outcome) {
  if (step == "signIn") {
    if (outcome == "success") return "done";
    if (outcome == "invalidCredentials") return "tryRegister";
    return "fail";
  }
  if (step == "register") {
    if (outcome == "success") return "createdAccount";
    // A taken address means the account exists, so the entry ends as a failed sign-in.
    if (outcome == "emailTaken") return "invalidCredentials";
    return outcome;
  }
  return std::nullopt;
}

}  // namespace pelko::network_policy
