#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>
#include <stdexcept>

// A localisation file that is not there.
class StringsFileMissing : public std::runtime_error {
 public:
  explicit StringsFileMissing(const QString& path);
  const QString& FileName() const { return path_; }

 private:
  QString path_;
};

// The interface texts of one language, read from the resource files of the "Strings" folder; the
// English files serve as the fallback. Immutable once built; keys compare ordinally.
class Strings {
 public:
  using Table = QHash<QString, QString>;

  // Reads "Strings.resx" and "Windows.resx" (the fallback) and, for another language than "en",
  // "Strings.<language>.resx" and "Windows.<language>.resx". Without a folder, "Strings" beside the
  // program. A language without its "Strings.<language>.resx" is drawn in English under its own
  // code; any other missing file or malformed XML fails the whole build.
  static Strings For(const QString& language, const std::optional<QString>& folder = std::nullopt);

  // The key's text in the language, else in English, else the key itself (logged once per run).
  QString get_Item(const QString& key) const;
  // The key's text as it goes with a count, by the language's plural rule: the form under the key
  // followed by "." and the count's plural category ("one", "two", "few") when the language has
  // that form itself; the key's own text for "many" and "other", and when it has not.
  QString Counted(qint64 count, const QString& key) const;
  // The fraction as a whole percentage in the language's own form ("43%", "43 %").
  QString Percent(double fraction) const;
  // Whether the language or English has a text for the key.
  bool Has(const QString& key) const { return current_.contains(key) || fallback_.contains(key); }
  const QString& get_Language() const { return language_; }

  // The texts of one resource file: each "data" element's name and the text of its "value".
  static Table Read(const QString& path);
  // Copies every entry of the source into the target, replacing texts of equal keys.
  static void Merge(Table& target, const Table& source);
  // The text with each "\U" and four hexadecimal digits turned into that UTF-16 code unit.
  static QString Unescaped(const QString& text);

 private:
  Strings(Table current, Table fallback, QString language);

  Table current_;
  Table fallback_;
  QString language_;
};
