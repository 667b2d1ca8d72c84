/*
 * Keeps a set of texts as a JSON array and lets no store failure reach the caller: loading then
 * gives an empty set, and saving leaves the old file as it was.
 */
#include "Foundation/StartupProblemsStore.h"

#include <QtCore/QUuid>

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/StoreFile.h"

StartupProblemsStore::StartupProblemsStore()
    : StartupProblemsStore(AppFolders::InRoot(QStringLiteral("startup-problems.json"))) {}

StartupProblemsStore::StartupProblemsStore(QString path) : path_(std::move(path)) {}

QSet<QString> StartupProblemsStore::Load() const {
  nlohmann::json stored;
  try {
    // With exceptions off, a text that is not JSON parses to a discarded value, which the array
    // check below turns into an empty set.
    stored = nlohmann::json::parse(StoreFile::ReadText(path_).toStdString(), nullptr, false);
  } catch (const StoreException&) {
    return {};
  }
  if (!stored.is_array()) return {};
  QSet<QString> problems;
  for (const auto& element : stored) {
    if (element.is_null()) continue;
    // One element of another kind voids the whole list: ["a", null, "", "a"] gives {"a"}, but
    // ["a", 1] gives an empty set.
    if (!element.is_string()) return {};
    if (!element.get_ref<const std::string&>().empty()) {
      problems.insert(QString::fromStdString(element.get_ref<const std::string&>()));
    }
  }
  return problems;
}

void StartupProblemsStore::Save(const QSet<QString>& problems) const {
  // A set has no fixed order, so sorting makes equal sets write equal files.
  QStringList sorted(problems.begin(), problems.end());
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  nlohmann::json array = nlohmann::json::array();
  for (const QString& problem : sorted) array.push_back(problem.toStdString());

  const QString temporary =
      path_ + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
  try {
    StoreFile::WriteThrough(path_, temporary, QString::fromStdString(array.dump()));
  } catch (const StoreException&) {
    // WriteThrough leaves its temporary file to the caller when it fails.
    try {
      StoreFile::Delete(temporary);
    } catch (const StoreException&) {
    }
  }
}
