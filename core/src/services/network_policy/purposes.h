#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::network_policy {

// The purposes a request can name, in the published order. "registry" is known to admission and
// policy but not published.
inline constexpr std::array<std::string_view, 8> listed_purposes = {
    "account", "usage", "usageSignedIn", "report", "hunt", "catalog", "model", "version",
};

// The transport rules of one purpose. No purpose may use a cached answer, and only authorized
// purposes send the site origin.
struct PurposePolicy {
  bool authorization = false;
  bool cookies = false;
  std::uint64_t request_timeout_seconds = 0;
  std::uint64_t resource_timeout_seconds = 0;
};

// The policy of one of the nine known purposes (exact bytes); none for any other text.
std::optional<PurposePolicy> purpose_policy(std::string_view purpose);

// "https://" and the web site's host: the Origin of authorized requests.
std::string site_origin();

// The user's consents; an unanswered one counts as not given.
struct Consents {
  bool statistics = false;
  bool report = false;
};

// "allowed", or why a request of the purpose may not go out: "noReportConsent",
// "noStatisticsConsent" or "unknownPurpose".
std::string_view admission(std::string_view purpose, const Consents& consents);

}  // namespace pelko::network_policy
