/*
 * Exposes the endpoint table and the project audience through the C interface.
 * pelko_network_endpoints lists the names, and pelko_network_endpoint takes one of them as "what"
 * and returns its details; the two list-like answers are constant and need no request.
 */
#include "json/entry.h"
#include "services/network_endpoints/endpoints.h"
#include "services/network_endpoints/hosts.h"
#include "pelko_core.h"

namespace pelko::network_endpoints {
namespace {

using json::Keys;
using json::Value;

Value endpoints_answer() {
  Value names = Value::array();
  for (const NetworkEndpoint& endpoint : endpoints) names.push_back(endpoint.name);
  return {{"endpoints", std::move(names)}};
}

Value project_answer() { return {{"projectAudience", project_audience}}; }

Value endpoint_answer(const Keys& keys) {
  const NetworkEndpoint* endpoint = find_endpoint(keys.required<json::Text>("what"));
  // An unknown name refuses the request instead of giving an empty answer.
  if (endpoint == nullptr) throw json::Refused{};
  return {
      {"host", host_name(endpoint->host_kind)},
      {"method", endpoint->method},
      {"path", endpoint->path},
      {"purpose", endpoint->purpose},
  };
}

}  // namespace
}  // namespace pelko::network_endpoints

extern "C" {

// The argument is never read, so null will do here and in pelko_service_project.
char* pelko_network_endpoints(const char*) {
  return pelko::json::answer_constant(pelko::network_endpoints::endpoints_answer);
}

char* pelko_network_endpoint(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_endpoints::endpoint_answer);
}

char* pelko_service_project(const char*) {
  return pelko::json::answer_constant(pelko::network_endpoints::project_answer);
}

}
