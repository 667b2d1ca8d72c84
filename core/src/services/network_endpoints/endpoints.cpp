/*
 * Looks up rows of the endpoint table by exact name and translates a host kind into its configured
 * host name.
 */
#include "services/network_endpoints/endpoints.h"

#include "services/network_endpoints/hosts.h"

namespace pelko::network_endpoints {

const NetworkEndpoint* find_endpoint(std::string_view name) {
  for (const NetworkEndpoint& endpoint : endpoints) {
    if (endpoint.name == name) return &endpoint;
  }
  return nullptr;
}

std::string_view host_name(HostKind kind) {
  switch (kind) {
    case HostKind::service:
      return service_host;
    case HostKind::content:
      return content_host;
    case HostKind::site:
      return site_host;
  }
  // Reached only by a value outside the three enumerators; it gives every path a return value.
  return service_host;
}

}  // namespace pelko::network_endpoints
