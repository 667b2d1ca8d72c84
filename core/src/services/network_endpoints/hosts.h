#pragma once

#include <string_view>

namespace pelko::network_endpoints {

// The maker's three hosts: the library's configuration of where its services live. The endpoint
// table and the site origin both take their host names from here, so changing one here moves
// every address that lives on it.

// The service interface: account, usage counters, bug reports, bug hunt.
inline constexpr std::string_view service_host = "api.pelkovox.app";
// Static content: catalogues, model manifests and files, the update feed.
inline constexpr std::string_view content_host = "content.pelkovox.app";
// The public web site: the version file, and the origin of authorized requests.
inline constexpr std::string_view site_host = "pelkovox.app";

// The service project every install proof names as its audience; the service checks the same text.
inline constexpr std::string_view project_audience = "pelkovox-desktop";

}  // namespace pelko::network_endpoints
