/*
 * Maps the service's statuses, kinds, categories and error codes to label keys and decisions,
 * using the lists in status.h. Texts outside those lists get an "unknown" label instead of
 * failing. The same lists and limits are exported by hunt_constants. The functions keep no state:
 * fetch_now gets the clock and the last fetch time from its caller.
 */
#include "services/hunt/status.h"

#include <algorithm>

#include "translation/languages/language_codes.h"

namespace pelko::hunt {
namespace {

template <std::size_t size>
bool listed(const std::array<std::string_view, size>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

struct ErrorRow {
  std::string_view code;
  std::string_view name;
};

constexpr ErrorRow error_rows[] = {
    {"VALIDATION_ERROR", "validation"},
    {"HUNTER_DAILY_LIMIT", "dailyLimit"},
    {"HUNTER_METOO_LIMIT", "meTooLimit"},
    {"HUNTER_MESSAGE_LIMIT", "messageLimit"},
    {"EMAIL_NOT_VERIFIED", "emailNotVerified"},
    {"OWN_REPORT", "ownReport"},
    {"REPORT_CLOSED", "reportClosed"},
    {"ALREADY", "already"},
    {"TICKET_PENDING", "ticketPending"},
    {"NOT_FOUND", "notFound"},
    {"UNAUTHORIZED", "unauthorized"},
    {"BAD_NICKNAME", "badNickname"},
    {"NICKNAME_TAKEN", "nicknameTaken"},
    {"BAD_SCREENSHOT", "badScreenshot"},
};

// The form's question keys of each category, in category order; expected only for "broken".
struct CategoryOption {
  std::string_view context_key;
  std::string_view problem_key;
  std::optional<std::string_view> expected_key;
};

// hunt_constants pairs these rows with categories by index, so both lists must keep the same order
// and length. The last two rows look alike but belong to "ugly" and "text".
constexpr CategoryOption category_options[] = {
    {"bugReport.form.did", "bugReport.form.happened", "bugReport.form.expected"},
    {"bugReport.form.wanted", "bugReport.form.obstacle", std::nullopt},
    {"bugReport.form.where", "bugReport.form.obstacle", std::nullopt},
    {"bugReport.form.where", "bugReport.form.obstacle", std::nullopt},
};

}  // namespace

std::string hunt_status_key(std::string_view status) {
  return "hunt.status." + std::string(listed(statuses, status) ? status : "unknown");
}

// Both tests are needed: an unknown status is not among the open ones either, and without the
// first test it would count as closed.
bool status_closed(std::string_view status) { return listed(statuses, status) && !listed(open_statuses, status); }

std::string_view reply_mode(std::string_view status) {
  // These three statuses are closed as well, so they must be tested before status_closed or they
  // would get "reopen". For comparison, "shipped" gives "reopen", while "planned" and an unknown
  // status give "field".
  if (status == "duplicate" || status == "notABug" || status == "spam") return "comment";
  return status_closed(status) ? "reopen" : "field";
}

std::string hunt_kind_key(std::string_view kind) {
  return "hunt.kind." + std::string(listed(kinds, kind) ? kind : "unknown");
}

std::optional<std::string> hunt_category_key(const std::optional<std::string>& category) {
  if (!category) return std::nullopt;
  return "hunt.category." + (listed(categories, *category) ? *category : std::string("unknown"));
}

bool hunt_me_too_allowed(std::string_view kind, std::string_view status) {
  return (kind == "bug" || kind == "feature") && listed(open_statuses, status);
}

// A known code wins over the status: "ALREADY" with 404 gives "already". An unlisted code falls
// through to the status, so with 401 it gives "unauthorized". The views returned point at string
// literals and stay valid after the call.
std::string_view hunt_error_key(const std::optional<std::string>& code, std::uint64_t status) {
  if (code) {
    for (const ErrorRow& row : error_rows) {
      if (row.code == *code) return row.name;
    }
  }
  if (status == 401) return "unauthorized";
  if (status == 404) return "notFound";
  return "unknown";
}

bool fetch_now(const FetchQuestion& question) {
  // Sign-in and consent come first and hold for every event; after that, only "tick" is held back
  // by the interval.
  if (!question.signed_in || !question.report_consent) return false;
  if (question.event != "tick") return true;
  if (!question.last_fetch_seconds) return true;
  const std::uint64_t last = *question.last_fetch_seconds;
  // The subtraction is unsigned and would wrap to a huge number if the clock stood before the last
  // fetch. Such a case counts as 0 seconds, so the tick waits. With a last fetch at 1000, a tick
  // at 15399 waits and one at 15400 fetches.
  const std::uint64_t since = question.now_seconds > last ? question.now_seconds - last : 0;
  return since >= fetch_interval_seconds;
}

json::Value hunt_constants() {
  json::Value options = json::Value::array();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const CategoryOption& option = category_options[i];
    options.push_back({{"contextKey", option.context_key},
                       {"expectedKey", option.expected_key ? json::Value(*option.expected_key) : json::Value(nullptr)},
                       {"id", categories[i]},
                       {"labelKey", "hunt.category." + std::string(categories[i])},
                       {"problemKey", option.problem_key}});
  }
  // The limits come from the constants that the checks in this namespace use, so a changed limit
  // reaches both the table and the checks.
  return {{"categories", languages::texts_to_json_array(categories)},
          {"categoryOptions", std::move(options)},
          {"fetchIntervalSeconds", fetch_interval_seconds},
          {"kinds", languages::texts_to_json_array(kinds)},
          {"messageMaxUnits", message_max_units},
          {"nicknameMaxUnits", nickname_max_units},
          {"nicknameMinUnits", nickname_min_units},
          {"openStatuses", languages::texts_to_json_array(open_statuses)},
          {"screenshotMaxCount", screenshot_max_count},
          {"similarDebounceMilliseconds", 600},
          {"similarMaxResults", similar_max_results},
          {"similarMinUnits", similar_min_units},
          {"statuses", languages::texts_to_json_array(statuses)},
          {"systemKeys", languages::texts_to_json_array(system_keys)}};
}

}  // namespace pelko::hunt
