#include "Foundation/CoreBridge/SettingsSections.h"

namespace CoreBridge {
namespace {

// A missing permission object lets the service go.
ServicePermission Permission(const Json* permission, const QString& entry, const std::string& request) {
  if (permission == nullptr || permission->is_null()) return {};
  if (!permission->is_object()) throw CoreRefusedException(entry, QString::fromStdString(request));
  return {Optional<QString>(*permission, "kind", QStringLiteral("go"), entry, request),
          detail::Field<double>(*permission, "until", entry, request)};
}

}  // namespace

char* pelko_settings_sections(const std::string& request) {
  static EntryCell cell("pelko_settings_sections");
  return cell.Call(request);
}

char* pelko_settings_section_for_stored(const std::string& request) {
  static EntryCell cell("pelko_settings_section_for_stored");
  return cell.Call(request);
}

char* pelko_service_health_permission(const std::string& request) {
  static EntryCell cell("pelko_service_health_permission");
  return cell.Call(request);
}

char* pelko_service_health_record(const std::string& request) {
  static EntryCell cell("pelko_service_health_record");
  return cell.Call(request);
}

char* pelko_site_page(const std::string& request) {
  static EntryCell cell("pelko_site_page");
  return cell.Call(request);
}

char* pelko_refusal_fields(const std::string& request) {
  static EntryCell cell("pelko_refusal_fields");
  return cell.Call(request);
}

std::vector<SettingsSection> SettingsSections() {
  const QString entry = QStringLiteral("pelko_settings_sections");
  const std::string request = "{}";
  const Json answer = Answer(pelko_settings_sections(request), entry, request);
  std::vector<SettingsSection> list;
  for (const Json& section : RequiredArray(answer, "sections", entry, request)) {
    if (!section.is_object()) continue;
    const auto section_name = detail::Field<QString>(section, "section", entry, request);
    const auto stored = detail::Field<QString>(section, "stored", entry, request);
    const auto label_key = detail::Field<QString>(section, "labelKey", entry, request);
    if (!section_name || !stored || !label_key) {
      throw CoreRefusedException::MissingField(entry, QStringLiteral("section/stored/labelKey"),
                                               QString::fromStdString(request));
    }
    list.push_back({*section_name, *stored, *label_key, Optional<std::int32_t>(section, "group", 0, entry, request)});
  }
  return list;
}

StoredSection SettingsSectionForStored(const QString& stored) {
  const QString entry = QStringLiteral("pelko_settings_section_for_stored");
  const std::string request = Written(Request{{"stored", Node(stored)}});
  const Json answer = Answer(pelko_settings_section_for_stored(request), entry, request);
  return {Required<QString>(answer, "section", entry, request), Optional<bool>(answer, "known", false, entry, request)};
}

ServicePermission ServiceHealthPermission(const Json& state, double at) {
  const QString entry = QStringLiteral("pelko_service_health_permission");
  const std::string request = Written(Request{{"state", state}, {"at", at}});
  const Json answer = Answer(pelko_service_health_permission(request), entry, request);
  return Permission(&answer, entry, request);
}

ServiceHealthStep ServiceHealthRecord(const Json& state, const QString& outcome, const QString& subject, double at) {
  const QString entry = QStringLiteral("pelko_service_health_record");
  const std::string request =
      Written(Request{{"state", state}, {"outcome", Node(outcome)}, {"subject", Node(subject)}, {"at", at}});
  const Json answer = Answer(pelko_service_health_record(request), entry, request);
  const auto newState = answer.find("state");
  if (newState == answer.end() || !newState->is_object()) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("state"), QString::fromStdString(request));
  }
  const auto permission = answer.find("permission");
  return {*newState, Permission(permission == answer.end() ? nullptr : &*permission, entry, request)};
}

QUrl SitePage(const QString& name) {
  const QString entry = QStringLiteral("pelko_site_page");
  const std::string request = Written(Request{{"name", Node(name)}});
  const QString url = Required<QString>(Answer(pelko_site_page(request), entry, request), "url", entry, request);
  const QUrl address(url, QUrl::StrictMode);
  if (!address.isValid() || address.isRelative()) throw CoreRefusedException(entry, QString::fromStdString(request));
  return address;
}

QStringList RefusalFields(const QString& request) {
  const QString entry = QStringLiteral("pelko_refusal_fields");
  const std::string text = Written(Request{{"request", Node(request)}});
  const Json answer = Answer(pelko_refusal_fields(text), entry, text);
  return ToList(RequiredArray(answer, "fields", entry, text), entry, text);
}

}  // namespace CoreBridge
