/*
 * Reads the region from the system locale as a two-letter code and stamps it on a copy of the
 * usage events, leaving the caller's events as they were.
 */
#include "Web/UsageRegion.h"

#include <QtCore/QLocale>

namespace UsageRegion {

std::optional<QString> Current() {
  const QString code = QLocale::territoryToCode(QLocale::system().territory());
  // Qt's code can have another length, such as "001" for the world, and then there is no region.
  return code.size() == 2 ? Normalize(code) : std::nullopt;
}

std::optional<QString> Normalize(const QString& text) {
  if (text.size() != 2) return std::nullopt;
  for (QChar c : text) {
    if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))) {
      return std::nullopt;
    }
  }
  return text.toUpper();
}

nlohmann::json Attach(const nlohmann::json& events, const std::optional<QString>& code) {
  nlohmann::json copy = events;
  if (!copy.is_array()) return copy;
  for (auto& event : copy) {
    if (!event.is_object()) continue;
    auto props = event.find("props");
    if (code) {
      // A "props" that is text or a number is replaced whole, because indexing into it on the next
      // line would throw.
      if (props == event.end() || !props->is_object()) event["props"] = nlohmann::json::object();
      event["props"]["region"] = code->toStdString();
    } else if (props != event.end() && props->is_object()) {
      props->erase("region");
    }
  }
  return copy;
}

}  // namespace UsageRegion
