/*
 * Answers account editing requests: it checks a typed name or new password, judges a server's
 * reply, or turns a failure name into its message key. The checks and the reply report a failure
 * as {"error": name}, and that name can be sent back under the "message" action to get its key. A
 * request that does not fit raises json::Refused instead.
 */
#include "services/account_messages/account_editing.h"

#include <optional>
#include <string>

#include "services/bug_report/text_rules.h"
#include "text/code_points.h"

namespace pelko::account_messages {
namespace {

using json::Keys;
using json::Value;

enum class Action { name, password, message, response };
// In the same order as the enumerators of Action; the two must change together.
constexpr std::string_view action_names[] = {"name", "password", "message", "response"};

struct FailureRow {
  std::string_view failure;
  std::string_view key;
};

// Holds a row for each name this code passes to failure(), directly or through code_rows. A new
// failure needs a row too, or the "message" action refuses it.
constexpr FailureRow failure_rows[] = {
    {"emptyName", "account.edit.error.emptyName"},
    {"currentPasswordRequired", "account.edit.error.currentPasswordRequired"},
    {"passwordLength", "account.edit.error.passwordLength"},
    {"passwordMismatch", "account.edit.error.passwordMismatch"},
    {"invalidCurrentPassword", "account.edit.error.invalidCurrentPassword"},
    {"passwordUnavailable", "account.edit.error.passwordUnavailable"},
    {"sessionExpired", "account.edit.error.sessionExpired"},
    {"rateLimited", "login.error.rateLimited"},
    {"unavailable", "account.edit.error.unavailable"},
};

struct CodeRow {
  std::string_view code;
  std::string_view failure;
};

// Consulted for status 400 only, and compared exactly, including case. A code with no row ends as
// "unavailable".
constexpr CodeRow code_rows[] = {
    {"INVALID_PASSWORD", "invalidCurrentPassword"},
    {"PASSWORD_TOO_SHORT", "passwordLength"},
    {"PASSWORD_TOO_LONG", "passwordLength"},
    {"INVALID_PASSWORD_LENGTH", "passwordLength"},
    {"CREDENTIAL_ACCOUNT_NOT_FOUND", "passwordUnavailable"},
};

enum class Endpoint { update_user, change_password, email_preferences_get, email_preferences_set, profile_survey };
constexpr std::string_view endpoint_names[] = {"updateUser", "changePassword", "emailPreferencesGet",
                                               "emailPreferencesSet", "profileSurvey"};

Value failure(std::string_view name) { return {{"error", name}}; }

// The result points into body, so it lasts no longer than body does. A body that is not an object
// has no members.
const Value* member(const Value& body, const char* key) {
  if (!body.is_object()) return nullptr;
  const auto found = body.find(key);
  return found == body.end() ? nullptr : &*found;
}

std::optional<std::string> non_empty_text(const Value* value) {
  if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
  return value->get<std::string>();
}

// The body's "code" when it is a non-empty text, else its "error" when it is a text.
std::optional<std::string> error_code(const Value& body) {
  if (auto code = non_empty_text(member(body, "code"))) return code;
  const Value* error = member(body, "error");
  if (error != nullptr && error->is_string()) return error->get<std::string>();
  return std::nullopt;
}

// A 2xx status is not enough for most endpoints: unless the body holds the expected fields, the
// answer is "unavailable".
Value success(Endpoint endpoint, const Value& body) {
  switch (endpoint) {
    case Endpoint::update_user: {
      const Value* status = member(body, "status");
      if (status != nullptr && status->is_boolean() && status->get<bool>()) return {{"valid", true}};
      return failure("unavailable");
    }
    case Endpoint::profile_survey:
      return {{"valid", true}};
    case Endpoint::email_preferences_get:
    case Endpoint::email_preferences_set: {
      const Value* news = member(body, "news");
      if (news != nullptr && news->is_boolean()) return {{"news", *news}};
      return failure("unavailable");
    }
    case Endpoint::change_password: {
      const Value* user = member(body, "user");
      const auto email = user ? non_empty_text(member(*user, "email")) : std::nullopt;
      if (!non_empty_text(member(body, "token")) || !email) return failure("unavailable");
      // A set email implies that user is not null, so it can be dereferenced here. A missing or
      // empty name falls back to the email.
      const auto name = non_empty_text(member(*user, "name"));
      return {{"identity", {{"email", *email}, {"name", name.value_or(*email)}}}};
    }
  }
  return failure("unavailable");
}

Value response(const Keys& keys) {
  const auto endpoint = json::required_enumerator<Endpoint>(keys, "endpoint", endpoint_names);
  const auto status = keys.required<json::Unsigned>("status");
  // Gives the reference below something to bind to when the request has no "body"; member() then
  // finds nothing in it.
  static const Value no_body;
  const Value* body_value = keys.find("body");
  const Value& body = body_value ? *body_value : no_body;
  if (status >= 200 && status <= 299) return success(endpoint, body);
  if (status == 400) {
    const auto code = error_code(body);
    for (const CodeRow& row : code_rows) {
      // With no code in the body no row matches, and the loop falls through to "unavailable".
      if (code && row.code == *code) return failure(row.failure);
    }
    return failure("unavailable");
  }
  if (status == 401 || status == 403) return failure("sessionExpired");
  if (status == 429) return failure("rateLimited");
  return failure("unavailable");
}

// The order of the checks decides which failure is reported: an empty current password wins over a
// new one that is too short, and the length wins over a mismatch.
Value password(const Keys& keys) {
  const auto current = keys.required<json::Text>("current");
  const auto new_password = keys.required<json::Text>("new");
  const auto confirmation = keys.required<json::Text>("confirmation");
  if (current.empty()) return failure("currentPasswordRequired");
  // Counted in Unicode scalar values.
  const std::size_t length = text::to_code_points(new_password).size();
  // Both bounds are allowed. "пароль12" passes with 8 code points, though it takes 14 bytes in
  // UTF-8.
  if (length < 8 || length > 128) return failure("passwordLength");
  if (new_password != confirmation) return failure("passwordMismatch");
  return {{"valid", true}};
}

}  // namespace

Value account_editing(const Keys& keys) {
  switch (json::required_enumerator<Action>(keys, "action", action_names)) {
    case Action::name: {
      const std::string value = keys.required<json::Text>("value");
      const std::string_view name = bug_report::trim_white_space(value);
      // Judged after trimming, so a name of spaces alone is "emptyName", and the answer carries
      // the trimmed form.
      if (name.empty()) return failure("emptyName");
      return {{"name", name}};
    }
    case Action::password:
      return password(keys);
    case Action::message: {
      const auto error = keys.required<json::Text>("error");
      for (const FailureRow& row : failure_rows) {
        if (row.failure == error) return {{"key", row.key}};
      }
      throw json::Refused{};
    }
    case Action::response:
      return response(keys);
  }
  // Not reached by the four actions, as their cases all return or throw.
  throw json::Refused{};
}

}  // namespace pelko::account_messages
