#pragma once

#include <QtCore/QUrl>

#include "Foundation/CoreBridge.h"

// Settings sections, service health, site pages and the fields of a refused account answer.
namespace CoreBridge {

struct SettingsSection {
  QString Section;
  QString Stored;
  QString LabelKey;
  std::int32_t Group = 0;
  bool operator==(const SettingsSection&) const = default;
};

struct StoredSection {
  QString Section;
  bool Known = false;
  bool operator==(const StoredSection&) const = default;
};

// Whether a platform service may be called now, or stays paused until a time.
struct ServicePermission {
  QString Kind = QStringLiteral("go");
  std::optional<double> Until;
  bool IsPaused() const { return Kind == QStringLiteral("paused"); }
  bool operator==(const ServicePermission&) const = default;
};

struct ServiceHealthStep {
  Json State;
  ServicePermission Permission;
};

char* pelko_settings_sections(const std::string& request);
char* pelko_settings_section_for_stored(const std::string& request);
char* pelko_service_health_permission(const std::string& request);
char* pelko_service_health_record(const std::string& request);
char* pelko_site_page(const std::string& request);
char* pelko_refusal_fields(const std::string& request);

std::vector<SettingsSection> SettingsSections();
StoredSection SettingsSectionForStored(const QString& stored);
// `state` is the caller's health state, null before the first call; it is never changed.
ServicePermission ServiceHealthPermission(const Json& state, double at);
ServiceHealthStep ServiceHealthRecord(const Json& state, const QString& outcome, const QString& subject, double at);
// The page's absolute address; an answer that is not one is refused.
QUrl SitePage(const QString& name);
// The fields of the server's answer that explain a refused sign-in or sign-up.
QStringList RefusalFields(const QString& request);

}  // namespace CoreBridge
