/*
 * Joins names onto one per-user root and answers questions about the resulting paths. The fixed
 * paths are plain string joins, while the write probe, the link resolver and the listing of
 * installed models go to the disk. Containment is judged on resolved paths, never on the text as
 * given. The table of data places takes its model paths from the folder getters, so it follows a
 * change made there.
 */
#include "Foundation/AppFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>

#include <algorithm>
#include <stdexcept>

#include "Foundation/ContainedPath.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/PinnedModelManifest.h"

namespace {

// Appended straight to a folder path, hence the leading slash. The dot makes the folder hidden,
// which keeps it out of the model listing.
const QString partialDownloads = QStringLiteral("/.pelkovox-download-partial");

}  // namespace

QString AppFolders::Root() {
  static const QString root =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelkovox");
  return root;
}

QString AppFolders::InRoot(const QString& name) { return Root() + QLatin1Char('/') + name; }

bool AppFolders::RootTakesFiles() {
  if (!QDir().mkpath(Root())) return false;
  QTemporaryFile probe(InRoot(QStringLiteral(".takes-files-XXXXXX")));
  // The byte may still sit in the file's buffer after `write`, so `flush` is what makes a full
  // disk show here. The probe is removed when it goes out of scope.
  return probe.open() && probe.write("1", 1) == 1 && probe.flush();
}

namespace {

// As many links as the system follows in one path before it gives up.
constexpr int kMostLinks = 40;

// Climbs to the nearest existing ancestor, resolves that, and appends the missing names on the way
// back. With /data/a a link to /mnt/b and no new.txt yet, /data/a/new.txt becomes /mnt/b/new.txt.
// `links` grows only when a link is followed; a step to the parent shortens the path and needs no
// limit.
QString ResolvedAt(const QString& path, int links) {
  const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (info.exists()) return info.canonicalFilePath();
  // `exists()` follows links, so a link that gets here has no reachable target. Past the limit, as
  // in a loop of links, its own name is kept like any missing name.
  if (info.isSymLink() && links < kMostLinks) return ResolvedAt(info.symLinkTarget(), links + 1);
  const QString parent = info.absolutePath();
  return parent == info.absoluteFilePath() ? parent : ResolvedAt(parent, links) + QLatin1Char('/') + info.fileName();
}

}  // namespace

QString AppFolders::Resolved(const QString& path) { return ResolvedAt(path, 0); }

bool AppFolders::Holds(const QString& path) {
  const QString root = Resolved(Root());
  const QString target = Resolved(path);
  // The added slash keeps a sibling such as Pelkovox-old from passing as inside Pelkovox.
  return target == root || target.startsWith(root + QLatin1Char('/'));
}

QString AppFolders::get_RecognitionModels() { return InRoot(QStringLiteral("models/recognition")); }

QString AppFolders::get_TranslationModels() { return InRoot(QStringLiteral("models/translation")); }

QString AppFolders::get_IntelligenceModels() { return InRoot(QStringLiteral("models/intelligence")); }

QString AppFolders::get_SpeakerModelFile() {
  const PinnedModelManifest manifest = CoreBridge::SpeakerModelManifest();
  if (manifest.Files.size() != 1) {
    throw std::invalid_argument("manifest: в манифесте модели отпечатков голоса не один файл");
  }
  return PinnedModelManifest::FileIn(manifest.FolderIn(get_RecognitionModels()), manifest.Files.first());
}

QString AppFolders::TranslationModelFolder(const QString& id) {
  const auto segments = ContainedSegments(id);
  if (!segments) throw std::invalid_argument("id: идентификатор модели перевода ведёт за пределы папки моделей");
  // Joining the segments again turns either separator into a slash: en-ru\opus and en-ru/opus give
  // the same folder.
  return get_TranslationModels() + QLatin1Char('/') + segments->join(QLatin1Char('/'));
}

QStringList AppFolders::InstalledTranslationModels(const std::optional<QString>& modelsFolder) {
  const QDir folder(modelsFolder.value_or(get_TranslationModels()));
  QStringList ids;
  if (!folder.exists()) return ids;
  // A link may lead out of the models folder, and a hidden folder (the partial downloads) holds no
  // model: neither is listed, so nothing acts on either as a model.
  const auto subfolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
  for (const QString& pair : folder.entryList(subfolders)) {
    for (const QString& model : QDir(folder.filePath(pair)).entryList(subfolders)) {
      ids.append(pair + QLatin1Char('/') + model);
    }
  }
  // Sorted over whole ids, since folder order is not id order: a-b/x comes before a/x, because '-'
  // is below '/' in code order.
  std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  return ids;
}

QList<DataPlace> AppFolders::PlacesFor(const QString& kind) {
  const auto path = [](const QString& where) { return DataPlace{where, false}; };
  if (kind == QStringLiteral("history")) return {path(InRoot(QStringLiteral("transcripts.json")))};
  if (kind == QStringLiteral("settings")) {
    return {path(InRoot(QStringLiteral("hover-settings.json"))), path(InRoot(QStringLiteral("autokeyboard.json")))};
  }
  if (kind == QStringLiteral("installKey")) return {DataPlace{QStringLiteral("InstallKey"), true}};
  if (kind == QStringLiteral("termPresets")) return {path(InRoot(QStringLiteral("term-presets")))};
  if (kind == QStringLiteral("replacements")) return {path(InRoot(QStringLiteral("replacements.json")))};
  if (kind == QStringLiteral("audioQuarantine")) return {path(InRoot(QStringLiteral(".pelkovox-audio-quarantine")))};
  if (kind == QStringLiteral("downloadPartials")) {
    return {path(get_RecognitionModels() + partialDownloads), path(get_TranslationModels() + partialDownloads),
            path(get_IntelligenceModels() + partialDownloads)};
  }
  if (kind == QStringLiteral("meetingRecordings")) return {path(InRoot(QStringLiteral("recordings")))};
  if (kind == QStringLiteral("recognitionModels")) return {path(get_RecognitionModels())};
  if (kind == QStringLiteral("translationModels")) return {path(get_TranslationModels())};
  if (kind == QStringLiteral("intelligenceModels")) return {path(get_IntelligenceModels())};
  // An unknown kind has to fail; an empty list would read as a kind that holds no data.
  throw std::out_of_range("kind: " + kind.toStdString() + ": ядро назвало вид данных, которому здесь не сопоставлено место");
}
