#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "services/network_endpoints/hosts.h"

namespace pelko::site_pages {
namespace {

using json::Keys;
using json::Value;

// The maker's own web site; the product site, which also serves the account pages, is the
// service configuration's site host.
constexpr std::string_view maker_host = "harnwick.com";

struct Page {
  std::string_view name;
  std::string_view host;
  std::string_view path;
};

constexpr Page pages[] = {
    {"signUp", network_endpoints::site_host, "/auth/signup"},
    {"forgotPassword", network_endpoints::site_host, "/auth/forgot-password"},
    {"owner", maker_host, "/?utm_source=pelkovox-app&utm_medium=app&utm_campaign=about"},
};

Value site_page_answer(const Keys& keys) {
  const auto name = keys.required<json::Text>("name");
  for (const auto& page : pages) {
    if (page.name == name) return {{"url", "https://" + std::string(page.host) + std::string(page.path)}};
  }
  throw json::Refused{};
}

}  // namespace
}  // namespace pelko::site_pages

extern "C" char* pelko_site_page(const char* request) {
  return pelko::json::answer_keys(request, pelko::site_pages::site_page_answer);
}
