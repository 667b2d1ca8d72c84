#pragma once

#include <array>
#include <string_view>

namespace pelko::network_endpoints {

enum class HostKind { service, content, site };

// One named server endpoint. The path has no leading slash and may hold placeholders written as
// a name in braces ("{number}", "{model}", "{file}"), which the caller fills.
struct NetworkEndpoint {
  std::string_view name;
  HostKind host_kind;
  std::string_view path;
  std::string_view method;
  std::string_view purpose;
};

// Every endpoint, in the published order. Every "report" and every "hunt" row lives on one host:
// the sender accepts those addresses only on the host of the bug-report and hunter rows.
inline constexpr std::array<NetworkEndpoint, 30> endpoints = {{
    {"googleStart", HostKind::service, "api/account/pelkovox/google-app/start", "POST", "account"},
    {"googleExchange", HostKind::service, "api/account/pelkovox/google-app/exchange", "POST", "account"},
    {"googleCancel", HostKind::service, "api/account/pelkovox/google-app/cancel", "POST", "account"},
    {"googleProviders", HostKind::service, "api/account/pelkovox/google-app/providers", "GET", "account"},
    {"signIn", HostKind::service, "api/account/pelkovox/sign-in/email", "POST", "account"},
    {"signUp", HostKind::service, "api/account/pelkovox/sign-up/app", "POST", "account"},
    {"signOut", HostKind::service, "api/account/pelkovox/sign-out", "POST", "account"},
    {"session", HostKind::service, "api/account/pelkovox/get-session", "GET", "account"},
    {"updateUser", HostKind::service, "api/account/pelkovox/update-user", "POST", "account"},
    {"changePassword", HostKind::service, "api/account/pelkovox/change-password", "POST", "account"},
    {"emailPreferencesGet", HostKind::service, "api/account/pelkovox/email-preferences", "GET", "account"},
    {"emailPreferencesSet", HostKind::service, "api/account/pelkovox/email-preferences", "POST", "account"},
    {"profileSurvey", HostKind::service, "api/account/pelkovox/profile-survey", "POST", "account"},
    {"usageSignedIn", HostKind::service, "api/telemetry/my-events", "POST", "usageSignedIn"},
    {"usageAnonymous", HostKind::service, "api/telemetry/anon-events", "POST", "usage"},
    {"bugReport", HostKind::service, "api/bug-reporter/app-reports", "POST", "report"},
    {"huntMe", HostKind::service, "api/bug-hunt/me", "GET", "hunt"},
    {"huntMePatch", HostKind::service, "api/bug-hunt/me", "PATCH", "hunt"},
    {"huntReports", HostKind::service, "api/bug-hunt/reports", "GET", "hunt"},
    {"huntReport", HostKind::service, "api/bug-hunt/reports/{number}", "GET", "hunt"},
    {"huntMessage", HostKind::service, "api/bug-hunt/reports/{number}/messages", "POST", "hunt"},
    {"huntRead", HostKind::service, "api/bug-hunt/reports/{number}/read", "POST", "hunt"},
    {"huntMeToo", HostKind::service, "api/bug-hunt/reports/{number}/me-too", "POST", "hunt"},
    {"huntSimilar", HostKind::service, "api/bug-hunt/similar", "GET", "hunt"},
    {"translationCatalog", HostKind::content, "translation/catalog.json", "GET", "catalog"},
    {"intelligenceCatalog", HostKind::content, "intelligence/catalog.json", "GET", "catalog"},
    {"translationModelManifest", HostKind::content, "translation/{model}/manifest.json", "GET", "catalog"},
    {"translationModelFile", HostKind::content, "translation/{model}/{file}", "GET", "model"},
    {"version", HostKind::site, "version.json", "GET", "version"},
    {"windowsUpdateFeed", HostKind::content, "downloads/windows/appcast.json", "GET", "version"},
}};

// The first endpoint named exactly `name`; null when there is none.
const NetworkEndpoint* find_endpoint(std::string_view name);

// The configured host name of a host kind.
std::string_view host_name(HostKind kind);

}  // namespace pelko::network_endpoints
