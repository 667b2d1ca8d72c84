#include "Foundation/CoreBridge/SignIn.h"

namespace CoreBridge {

char* pelko_google_attempt(const std::string& request) {
  static EntryCell cell("pelko_google_attempt");
  return cell.Call(request);
}

std::pair<QString, QString> GoogleAttempt(const std::vector<std::uint8_t>& bytes) {
  const std::string request = Written(Request{{"bytes", bytes}});
  const QString entry = QStringLiteral("pelko_google_attempt");
  const Json answer = Answer(pelko_google_attempt(request), entry, request);
  // The secret is tested before its digest.
  QString secret = Required<QString>(answer, "secret", entry, request);
  return {std::move(secret), Required<QString>(answer, "secretHash", entry, request)};
}

char* pelko_service_project() {
  static EntryCell cell("pelko_service_project");
  return cell.Call();
}

QString ProjectAudience() {
  const QString entry = QStringLiteral("pelko_service_project");
  const Json answer = Answer(pelko_service_project(), entry, {});
  return Required<QString>(answer, "projectAudience", entry, {});
}

}  // namespace CoreBridge
