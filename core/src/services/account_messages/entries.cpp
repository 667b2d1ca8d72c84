/*
 * Offers the account answers as C functions that take a request text. They pass it to
 * json::answer_keys along with the function that computes the answer from the decoded keys.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "services/account_messages/account_editing.h"

namespace pelko::account_messages {
namespace {

using json::Keys;
using json::Value;

// The account tab's headline, hint and buttons, signed in or out.
Value account_tab_copy_answer(const Keys& keys) {
  const bool signed_in = keys.required<json::Truth>("isSignedIn");
  // An absent "password" counts as true, so the change button is left out only when the request
  // says false. When signed out, the value has no effect on the answer.
  const bool has_password = keys.optional<json::Truth>("password", true);
  if (!signed_in) {
    return {{"buttons", {"register", "signIn", "runSetup", "google"}},
            {"headlineKey", "account.noAccount"},
            {"hintKey", "account.noAccountHint"}};
  }
  Value buttons = {"signOut", "runSetup", "google"};
  if (has_password) buttons.push_back("changePassword");
  return {{"buttons", std::move(buttons)}, {"headlineKey", "account.plan"}, {"hintKey", nullptr}};
}

}  // namespace
}  // namespace pelko::account_messages

extern "C" {

char* pelko_account_editing(const char* request) {
  return pelko::json::answer_keys(request, pelko::account_messages::account_editing);
}

char* pelko_account_tab_copy(const char* request) {
  return pelko::json::answer_keys(request, pelko::account_messages::account_tab_copy_answer);
}

}
