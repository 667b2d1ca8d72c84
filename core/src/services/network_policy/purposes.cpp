/*
 * Keeps one table that ties a purpose to the consent it needs and to its transport rules.
 * Admission and policy both look their row up through find_row, so they agree on which purposes
 * exist.
 */
#include "services/network_policy/purposes.h"

#include "services/network_endpoints/hosts.h"

namespace pelko::network_policy {
namespace {

enum class Needs { nothing, statistics_consent, report_consent };

// Rows are filled by position, so reordering these fields, or the two flags of PurposePolicy,
// changes the meaning of the table. A new row is not published until listed_purposes names it as
// well.
struct Row {
  std::string_view purpose;
  Needs needs;
  PurposePolicy policy;
};

// {authorization, cookies, request time-out, whole-exchange time-out}
constexpr std::array<Row, 9> rows = {{
    {"account", Needs::nothing, {true, true, 20, 40}},
    {"usage", Needs::statistics_consent, {false, false, 20, 40}},
    {"usageSignedIn", Needs::statistics_consent, {true, true, 20, 40}},
    {"report", Needs::report_consent, {false, true, 30, 240}},
    {"hunt", Needs::report_consent, {true, true, 30, 240}},
    {"catalog", Needs::nothing, {false, false, 15, 30}},
    {"model", Needs::nothing, {false, false, 30, 3600}},
    {"version", Needs::nothing, {false, false, 15, 30}},
    {"registry", Needs::nothing, {false, false, 5, 10}},
}};

// The pointer leads into the constant table and stays valid; an unknown purpose gives null, which
// callers must test.
const Row* find_row(std::string_view purpose) {
  for (const Row& row : rows) {
    if (row.purpose == purpose) return &row;
  }
  return nullptr;
}

}  // namespace

std::optional<PurposePolicy> purpose_policy(std::string_view purpose) {
  const Row* row = find_row(purpose);
  if (row == nullptr) return std::nullopt;
  return row->policy;
}

std::string site_origin() {
  // Appending, rather than "https://" + std::string(host): GCC 12 at -O3 misreads the moved
  // temporary's small buffer and stops the build with a false stringop-overread.
  std::string origin = "https://";
  origin += network_endpoints::site_host;
  return origin;
}

std::string_view admission(std::string_view purpose, const Consents& consents) {
  const Row* row = find_row(purpose);
  if (row == nullptr) return "unknownPurpose";
  switch (row->needs) {
    case Needs::statistics_consent:
      // The other consent does not help: "usage" with only the report consent gives
      // "noStatisticsConsent".
      return consents.statistics ? "allowed" : "noStatisticsConsent";
    case Needs::report_consent:
      return consents.report ? "allowed" : "noReportConsent";
    case Needs::nothing:
      break;
  }
  return "allowed";
}

}  // namespace pelko::network_policy
