/*
 * Builds two text tables from XML resource files and answers look-ups from them. For reads the
 * English files first, then the chosen language's own, and passes both tables to the private
 * constructor. A look-up tries the language's table, then the English one, then gives back the
 * key. Counts and percentages go through ICU under the language code, with a plain form when ICU
 * fails. The one state shared between instances is the set of lines already logged, guarded by a
 * mutex.
 */
#include "Foundation/Strings.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/plurrule.h>

#include <memory>
#include <string>

#include "Foundation/AppLog.h"
#include "Foundation/ProgramFolder.h"

namespace {

// White space a hexadecimal number may carry around its digits.
bool IsNumberSpace(QChar c) { return c == QLatin1Char(' ') || (c >= QChar(0x09) && c <= QChar(0x0D)); }

// Trims white space at both ends, then folds the digits from the left: "0041" gives 4 * 16 + 1 =
// 65, the letter A. Text that is blank or holds another character gives no unit. Unescaped passes
// four characters, so the value cannot outgrow 16 bits.
std::optional<char16_t> HexUnit(QStringView digits) {
  while (!digits.isEmpty() && IsNumberSpace(digits.front())) digits = digits.sliced(1);
  while (!digits.isEmpty() && IsNumberSpace(digits.back())) digits.chop(1);
  if (digits.isEmpty()) return std::nullopt;
  char16_t unit = 0;
  for (const QChar c : digits) {
    const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
    if (c.unicode() > 0x7F || digit < 0) return std::nullopt;
    unit = static_cast<char16_t>(unit * 16 + digit);
  }
  return unit;
}

// Notes a line once per run: tables are built and read again and again.
void NoteOnce(const QString& line) {
  static QMutex mutex;
  static QSet<QString> noted;
  {
    // The lock covers the check and the insertion together, so of several threads with the same
    // line one logs it; it is released before the log is called.
    const QMutexLocker lock(&mutex);
    if (noted.contains(line)) return;
    noted.insert(line);
  }
  AppLog::Note(line);
}

}  // namespace

StringsFileMissing::StringsFileMissing(const QString& path)
    : std::runtime_error((QStringLiteral("нет файла строк «") + path + QStringLiteral("»")).toStdString()), path_(path) {}

Strings::Strings(Table current, Table fallback, QString language)
    : current_(std::move(current)), fallback_(std::move(fallback)), language_(std::move(language)) {}

Strings Strings::For(const QString& language, const std::optional<QString>& folder) {
  if (language.isEmpty()) throw std::invalid_argument("language");
  const QString base = folder.value_or(ProgramFolder() + QStringLiteral("/Strings")) + QLatin1Char('/');
  const bool english = language == QStringLiteral("en");

  Table fallback = Read(base + QStringLiteral("Strings.resx"));
  // Merged second, so the text of "Windows.resx" wins for a key that both files hold; the
  // language's own pair below follows the same order.
  Merge(fallback, Read(base + QStringLiteral("Windows.resx")));
  const QString own = base + QStringLiteral("Strings.") + language + QStringLiteral(".resx");
  // A language whose texts do not ship is drawn in English, counts included, under its own code,
  // which the first-run defaults and the server still go by.
  if (english || !QFile::exists(own)) {
    if (!english) {
      NoteOnce(QStringLiteral("строки: текстов языка «") + language + QStringLiteral("» нет, окна идут по-английски"));
    }
    // English goes in as the current table too, because Counted looks for plural forms in current_
    // alone.
    return Strings(fallback, fallback, language);
  }
  Table current = Read(own);
  Merge(current, Read(base + QStringLiteral("Windows.") + language + QStringLiteral(".resx")));
  return Strings(std::move(current), std::move(fallback), language);
}

// ICU names the plural category of the count. Under English rules 1 is "one", so key "files" is
// looked up as "files.one"; 5 is "other" and takes "files" itself. A form missing from current_ is
// not sought in the fallback table, so a translated text is not replaced by an English plural
// form.
QString Strings::Counted(qint64 count, const QString& key) const {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::PluralRules> rules(
      icu::PluralRules::forLocale(icu::Locale(language_.toUtf8().constData()), status));
  if (U_FAILURE(status) || !rules) return get_Item(key);
  std::string category;
  rules->select(static_cast<double>(count)).toUTF8String(category);
  if (category == "other" || category == "many") return get_Item(key);
  const auto form = current_.constFind(key + QLatin1Char('.') + QString::fromStdString(category));
  return form != current_.cend() ? *form : get_Item(key);
}

QString Strings::Percent(double fraction) const {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createPercentInstance(icu::Locale(language_.toUtf8().constData()), status));
  if (U_FAILURE(status) || !format) return QString::number(qRound(fraction * 100)) + QLatin1Char('%');
  format->setMaximumFractionDigits(0);
  // ICU rounds halves to the even neighbour by default, which would show 0.125 as 12 percent; half
  // up shows 13.
  format->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
  icu::UnicodeString text;
  format->format(fraction, text);
  // Both string types hold UTF-16, so the units are copied as they are; the length is passed
  // because the buffer need not end in a null.
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString Strings::get_Item(const QString& key) const {
  if (const auto found = current_.constFind(key); found != current_.cend()) return *found;
  if (const auto found = fallback_.constFind(key); found != fallback_.cend()) return *found;
  // A key drawn as itself.
  NoteOnce(QStringLiteral("строки: нет текста для ключа «") + key + QStringLiteral("»"));
  return key;
}

Strings::Table Strings::Read(const QString& path) {
  QFile file(path);
  if (!file.exists()) throw StringsFileMissing(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());

  Table table;
  // The name of the latest "data" element, held until its first "value" is taken. While none is
  // held, "value" elements are skipped, such as those ahead of the first "data". A repeated name
  // replaces the earlier text.
  std::optional<QString> name;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("data")) {
      const auto attributes = xml.attributes();
      name = attributes.hasAttribute(QStringLiteral("name")) ? std::optional(attributes.value(QStringLiteral("name")).toString())
                                                             : std::nullopt;
    } else if (xml.name() == QLatin1String("value") && name) {
      table.insert(*name, Unescaped(xml.readElementText(QXmlStreamReader::IncludeChildElements)));
      name.reset();
    }
  }
  // The loop also ends on malformed XML, so without this check a table cut short would be returned
  // as complete.
  if (xml.hasError()) {
    throw std::runtime_error((path + QStringLiteral(": ") + xml.errorString()).toStdString());
  }
  return table;
}

void Strings::Merge(Table& target, const Table& source) {
  for (auto entry = source.cbegin(); entry != source.cend(); ++entry) target.insert(entry.key(), entry.value());
}

QString Strings::Unescaped(const QString& text) {
  if (!text.contains(QStringLiteral("\\U"))) return text;
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The whole sequence takes six characters, so its last digit at i + 5 must still lie inside
    // the text. Each sequence yields one code unit; a character beyond 16 bits needs two in a row,
    // as a surrogate pair.
    if (text[i] == QLatin1Char('\\') && i + 5 < text.size() && text[i + 1] == QLatin1Char('U')) {
      if (const auto unit = HexUnit(QStringView(text).sliced(i + 2, 4))) {
        result.append(QChar(*unit));
        // Together with the loop's own step this passes all six characters.
        i += 5;
        continue;
      }
    }
    // A backslash that starts no valid sequence is copied like any other character.
    result.append(text[i]);
  }
  return result;
}
