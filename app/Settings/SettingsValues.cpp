#include "Settings/SettingsValues.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>

#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/Strings.h"
#include "Foundation/Truncated.h"

namespace SettingsValues {

std::int64_t FolderBytes(const QString& folder) {
  std::int64_t sum = 0;
  // An entry that cannot be read is skipped by the walk itself: what it read still counts.
  QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    walk.next();
    sum += walk.fileInfo().size();
  }
  return sum;
}

QString LanguageName(const Strings& strings, const QString& code) {
  const QString key = QStringLiteral("settings.translation.language.") + code;
  const QString text = strings.get_Item(key);
  return text == key ? code.toUpper() : text;
}

QString ResourceLabel(const Strings& strings, const QString& resourceId, const QString& suffix) {
  const CoreBridge::Json kind = CoreBridge::DownloadResourceKind(resourceId);
  const auto labelKey = kind.find("labelKey");
  const QString key = labelKey != kind.end() && labelKey->is_string()
                          ? QString::fromStdString(labelKey->get<std::string>())
                          : resourceId;
  return strings.get_Item(key + suffix);
}

std::int32_t WholeSetting(double value) { return Rounded(value); }

nlohmann::json ObjectOf(const QString& text) {
  nlohmann::json parsed = nlohmann::json::parse(text.toStdString(), nullptr, false);
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace SettingsValues
