/*
 * Keeps a set of texts as one JSON array through StoreFile; Save replaces the whole array, so
 * adding an entry means loading the set, inserting and saving it all.
 */
#include "Foundation/Stores/StartupProblemsStore.h"

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

StartupProblemsStore::StartupProblemsStore()
    : StartupProblemsStore(AppFolders::InRoot(QStringLiteral("startup-problems.json"))) {}

StartupProblemsStore::StartupProblemsStore(QString path) : path_(std::move(path)) {}

QSet<QString> StartupProblemsStore::Load() const {
  nlohmann::json stored;
  try {
    // Text that is not JSON also makes ReadJson try to move the file aside to ".broken" before it
    // throws.
    stored = StoreFile::ReadJson(path_);
  } catch (const StoreException&) {
    return {};
  }
  if (!stored.is_array()) return {};
  QSet<QString> problems;
  for (const auto& element : stored) {
    if (element.is_null()) continue;
    // One wrong element drops those already gathered: ["a", 5] gives an empty set, ["a", null, ""]
    // gives {"a"}.
    if (!element.is_string()) return {};
    if (!element.get_ref<const std::string&>().empty()) {
      problems.insert(QString::fromStdString(element.get_ref<const std::string&>()));
    }
  }
  return problems;
}

void StartupProblemsStore::Save(const QSet<QString>& problems) const {
  QStringList sorted(problems.begin(), problems.end());
  // QSet iterates in no fixed order; sorting makes equal sets produce the same file text.
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  nlohmann::json array = nlohmann::json::array();
  for (const QString& problem : sorted) array.push_back(problem.toStdString());

  try {
    StoreFile::Write(path_, QString::fromStdString(array.dump()));
  } catch (const StoreException&) {
  }
}
