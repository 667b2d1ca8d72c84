/*
 * Turns a JSON manifest into a checked description of a model, writes it back, and derives
 * download addresses and local paths from it. Parsing reads the file list first, then the
 * modifications and the plain fields, and hands out the result only when the validity check
 * passes. The fields are public and can be filled without parsing, so building an address or the
 * model's folder checks the parts it uses again. The static checks at the end define what an
 * identifier, a repository, a hash, a path and a download base may look like.
 */
#include "Foundation/PinnedModelManifest.h"

#include "Foundation/ContainedPath.h"
#include "Foundation/JsonReader.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUrl>

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// A missing or null key gives a null string, which the validity check later refuses for the fields
// it covers. A value of another kind makes get throw.
QString TextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return QString();
  return QString::fromStdString(found->get<std::string>());
}

// Keeps an absent value apart from an empty one: a manifest without "downloadBase" can be valid,
// while one with an empty text there is refused.
std::optional<QString> OptionalTextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

// The levels of a relative path, "/" and "\\" both separating.
QStringList PathLevels(const QString& path) {
  // Empty parts are kept by the split, so "a//b" gives "a", "" and "b", and the path check can
  // refuse the middle one.
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  return path.split(separators);
}

// Letters and decimal digits of every script pass, not just ASCII. Separators, colons and spaces
// do not, so an identifier is always a single path level.
bool IsIdentifierCharacter(char32_t c) {
  if (c == U'-' || c == U'.' || c == U'_') return true;
  switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit: return true;
    default: return false;
  }
}

std::optional<PinnedModelManifest::File> FileOf(const Json& element) {
  if (!element.is_object()) return std::nullopt;
  const auto path = element.find("path");
  const auto sha = element.find("sha256");
  const auto bytes = element.find("bytes");
  // The library counts unsigned numbers as integers too, so the upper bound is checked before the
  // value is read as a signed 64-bit size.
  if (path == element.end() || !path->is_string() || sha == element.end() || !sha->is_string() ||
      bytes == element.end() || !bytes->is_number_integer() ||
      (bytes->is_number_unsigned() &&
       bytes->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
    // A size with a fraction or past 64 bits is no size.
    return std::nullopt;
  }
  PinnedModelManifest::File file{QString::fromStdString(path->get<std::string>()), bytes->get<std::int64_t>(),
                                 QString::fromStdString(sha->get<std::string>())};
  // An empty file is refused as well: the size must be at least 1.
  if (!PinnedModelManifest::IsNormalizedPath(file.Path) || file.Bytes <= 0 ||
      !PinnedModelManifest::IsLowercaseHex(file.Sha256, 64)) {
    return std::nullopt;
  }
  return file;
}

}  // namespace

std::optional<PinnedModelManifest> PinnedModelManifest::Parse(const QString& json) {
  const Json root = JsonReader::Parse(json.toStdString());
  if (!root.is_object()) return std::nullopt;
  PinnedModelManifest manifest;
  // A missing "files", or one that is not an array, leaves the list empty, and the validity check
  // then refuses the manifest.
  if (const auto files = root.find("files"); files != root.end() && files->is_array()) {
    QSet<QString> seen;
    for (const Json& element : *files) {
      auto file = FileOf(element);
      // One broken entry or a repeated path rejects the whole manifest, so a model is never
      // described by part of its list.
      if (!file || seen.contains(file->Path)) return std::nullopt;
      seen.insert(file->Path);
      manifest.Files.append(std::move(*file));
    }
  }
  if (const auto modifications = root.find("modifications"); modifications != root.end() && modifications->is_object()) {
    for (const auto& [language, text] : modifications->items()) {
      // Unlike a broken file, an empty or non-text modification is merely skipped, and its
      // language then uses the fallbacks of ModificationFor.
      if (text.is_string() && !text.get_ref<const std::string&>().empty()) {
        manifest.Modifications.insert(QString::fromStdString(language), QString::fromStdString(text.get<std::string>()));
      }
    }
  }
  manifest.Id = TextOf(root, "id");
  manifest.Repository = TextOf(root, "repository");
  manifest.Revision = TextOf(root, "revision");
  manifest.CacheFolder = TextOf(root, "cacheFolder");
  manifest.ModelDirectory = TextOf(root, "modelDirectory");
  manifest.License = TextOf(root, "license");
  manifest.OriginalUrl = TextOf(root, "originalURL");
  manifest.ConvertedUrl = TextOf(root, "convertedURL");
  manifest.DownloadBase = OptionalTextOf(root, "downloadBase");
  manifest.Modification = OptionalTextOf(root, "modification");
  if (!manifest.IsValid()) return std::nullopt;
  return manifest;
}

nlohmann::ordered_json PinnedModelManifest::ToJson() const {
  const auto text = [](const QString& value) { return value.toStdString(); };
  // An absent value is written as null, which OptionalTextOf reads back as absent, so the round
  // trip keeps it.
  const auto optional = [](const std::optional<QString>& value) {
    return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json();
  };
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const File& file : Files) {
    files.push_back({{"path", text(file.Path)}, {"bytes", file.Bytes}, {"sha256", text(file.Sha256)}});
  }
  nlohmann::ordered_json modifications = nlohmann::ordered_json::object();
  // The map iterates in key order, so equal manifests give the same text.
  for (auto entry = Modifications.begin(); entry != Modifications.end(); ++entry) {
    modifications[text(entry.key())] = text(entry.value());
  }
  return {{"id", text(Id)},
          {"repository", text(Repository)},
          {"revision", text(Revision)},
          {"cacheFolder", text(CacheFolder)},
          {"modelDirectory", text(ModelDirectory)},
          {"license", text(License)},
          {"originalURL", text(OriginalUrl)},
          {"convertedURL", text(ConvertedUrl)},
          {"files", std::move(files)},
          {"downloadBase", optional(DownloadBase)},
          {"modification", optional(Modification)},
          {"modifications", std::move(modifications)}};
}

QString PinnedModelManifest::ToJsonText() const { return QString::fromStdString(ToJson().dump()); }

// The license, the two informational URLs and the modifications are not checked here; the files
// were checked one by one while parsing.
bool PinnedModelManifest::IsValid() const {
  return IsIdentifier(Id) && IsIdentifier(CacheFolder) && IsIdentifier(ModelDirectory) && IsRepository(Repository) &&
         IsLowercaseHex(Revision, 40) && !Files.isEmpty() && (!DownloadBase || IsDownloadBase(*DownloadBase));
}

std::optional<QString> PinnedModelManifest::UrlFor(const File& file) const {
  if (!DownloadBase || DownloadBase->isEmpty() || !IsNormalizedPath(file.Path)) return std::nullopt;
  // Each level goes in percent-encoded, so that no name can add a query, a fragment or a level.
  QStringList levels;
  // The base already ends with "/", so the levels are appended directly: "a\b c.bin" adds
  // "a/b%20c.bin".
  for (const QString& level : PathLevels(file.Path)) levels.append(QString::fromLatin1(QUrl::toPercentEncoding(level)));
  return *DownloadBase + levels.join(QLatin1Char('/'));
}

// The exact language wins, then "en", then the general modification, which may itself be absent.
// With only "en" and "de" present, "fr" gets the English text.
std::optional<QString> PinnedModelManifest::ModificationFor(const QString& language) const {
  if (const auto found = Modifications.constFind(language); found != Modifications.constEnd()) return *found;
  if (const auto english = Modifications.constFind(QStringLiteral("en")); english != Modifications.constEnd()) {
    return *english;
  }
  return Modification;
}

std::int64_t PinnedModelManifest::TotalBytes() const {
  std::int64_t total = 0;
  for (const File& file : Files) total += file.Bytes;
  return total;
}

QString PinnedModelManifest::FolderIn(const QString& modelsFolder) const {
  const auto cache = ContainedSegments(CacheFolder);
  const auto model = ContainedSegments(ModelDirectory);
  if (!cache || !model) throw std::invalid_argument("manifest: папка модели из манифеста ведёт за пределы папки моделей");
  return modelsFolder + QLatin1Char('/') + cache->join(QLatin1Char('/')) + QLatin1Char('/') + model->join(QLatin1Char('/'));
}

QString PinnedModelManifest::FileIn(const QString& folder, const File& file) {
  // Copied because replace changes the string in place and the file is constant.
  QString path = file.Path;
  return folder + QLatin1Char('/') + path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool PinnedModelManifest::IsIdentifier(const QString& text) {
  // Both names consist of allowed characters, so the loop below would let them through, and as
  // folder names they mean the current and the parent folder.
  if (text.isEmpty() || text == QStringLiteral(".") || text == QStringLiteral("..")) return false;
  // Whole code points are examined, because a letter outside the basic plane takes two UTF-16
  // units that are not letters on their own.
  for (const char32_t c : text.toUcs4()) {
    if (!IsIdentifierCharacter(c)) return false;
  }
  return true;
}

bool PinnedModelManifest::IsRepository(const QString& text) {
  const auto parts = text.split(QLatin1Char('/'));
  // Exactly one "/" is needed: "a/b" passes, "a/b/c" has three parts, and "a/" has an empty second
  // one.
  return parts.size() == 2 && IsIdentifier(parts[0]) && IsIdentifier(parts[1]);
}

// Capital digits are refused, so a hash has a single spelling.
bool PinnedModelManifest::IsLowercaseHex(const QString& text, int length) {
  if (text.size() != length) return false;
  for (const QChar c : text) {
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
      return false;
    }
  }
  return true;
}

bool PinnedModelManifest::IsNormalizedPath(const QString& text) {
  // A leading separator would make the path absolute, and a colon could name a drive; it is
  // refused anywhere in the text.
  if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')) ||
      text.contains(QLatin1Char(':'))) {
    return false;
  }
  for (const QString& segment : PathLevels(text)) {
    // The empty case also refuses a trailing separator: "a/" splits into "a" and "".
    if (segment.isEmpty() || segment == QStringLiteral(".") || segment == QStringLiteral("..")) return false;
  }
  return true;
}

bool PinnedModelManifest::IsDownloadBase(const QString& text) {
  // The closing "/" is required because UrlFor joins the file's path to the base without adding
  // one.
  return text.size() > 7 && text.startsWith(QStringLiteral("https://")) && text.endsWith(QLatin1Char('/'));
}
