// The desk's keyboard layouts against the system's own description of the same layouts: the xkb
// symbol files, read when installed. Each key's plain and Shift characters must agree, dead keys
// included.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <optional>

#include "Windows/Win32/Desk/LayoutTables.h"

namespace {

using namespace Qt::StringLiterals;

const QString kSymbolsFolder = u"/usr/share/X11/xkb/symbols"_s;

// The xkb name of each letter-row key, by its scan code.
QString XkbKeyName(WORD scan) {
  if (scan == 0x29) return u"TLDE"_s;
  if (scan == 0x2B) return u"BKSL"_s;
  if (scan == 0x56) return u"LSGT"_s;
  const struct {
    WORD first;
    WORD last;
    const char* row;
  } rows[] = {{0x02, 0x0D, "AE"}, {0x10, 0x1B, "AD"}, {0x1E, 0x28, "AC"}, {0x2C, 0x35, "AB"}};
  for (const auto& row : rows)
    if (scan >= row.first && scan <= row.last)
      return QString::fromLatin1(row.row) + u"%1"_s.arg(scan - row.first + 1, 2, 10, QLatin1Char('0'));
  return {};
}

// Keys as a symbols file gives them: the xkb key name → its keysym names, level by level.
using SymbolKeys = QMap<QString, QStringList>;

// The text of one `xkb_symbols` section, comments removed; the default one for an empty name.
std::optional<QString> Section(const QString& file, const QString& variant) {
  QFile source(kSymbolsFolder + u'/' + file);
  if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
  QString text = QString::fromUtf8(source.readAll());
  text.remove(QRegularExpression(u"//[^\n]*"_s));
  const QRegularExpression header(variant.isEmpty() ? u"default[^\"]*xkb_symbols\\s*\"[^\"]*\"\\s*\\{"_s
                                                    : u"xkb_symbols\\s*\"%1\"\\s*\\{"_s.arg(QRegularExpression::escape(variant)));
  const auto found = header.match(text);
  if (!found.hasMatch()) return std::nullopt;
  int depth = 1;
  qsizetype end = found.capturedEnd();
  for (; end < text.size() && depth > 0; ++end) {
    if (text[end] == u'{') ++depth;
    if (text[end] == u'}') --depth;
  }
  return text.mid(found.capturedEnd(), end - found.capturedEnd());
}

// The keys a section defines, its includes read first in their place; a later definition wins.
bool ReadSymbols(const QString& file, const QString& variant, SymbolKeys& keys) {
  const auto section = Section(file, variant);
  if (!section) return false;
  static const QRegularExpression item(
      u"include\\s*\"([^\"(]+)(?:\\(([^\")]+)\\))?\"|key\\s*<(\\w+)>\\s*\\{([^}]*)\\}"_s);
  // The key's levels: the first bracket that is not a group's index (as in `type[Group1]`).
  static const QRegularExpression levelList(u"(?<!\\w)\\[([^\\]]*)\\]"_s);
  for (auto it = item.globalMatch(*section); it.hasNext();) {
    const auto match = it.next();
    if (!match.captured(1).isEmpty()) {
      if (!ReadSymbols(match.captured(1), match.captured(2), keys)) return false;
      continue;
    }
    const auto list = levelList.match(match.captured(4));
    if (!list.hasMatch()) continue;
    QStringList levels = list.captured(1).split(u',');
    for (auto& level : levels) level = level.trimmed();
    keys[match.captured(3)] = levels;
  }
  return true;
}

// The combining mark of the dead keys these layouts use.
std::optional<char16_t> DeadMark(const QString& keysym) {
  static const QHash<QString, char16_t> marks = {{u"dead_grave"_s, 0x300}, {u"dead_acute"_s, 0x301},
                                                 {u"dead_circumflex"_s, 0x302}, {u"dead_tilde"_s, 0x303},
                                                 {u"dead_diaeresis"_s, 0x308}};
  const auto found = marks.find(keysym);
  if (found == marks.end()) return std::nullopt;
  return *found;
}

// The character a keysym name types; none for a name this table does not know.
std::optional<QChar> Character(const QString& keysym) {
  static const QHash<QString, QChar> named = [] {
    QHash<QString, QChar> table;
    const std::pair<const char*, char16_t> entries[] = {
        {"space", u' '}, {"grave", u'`'}, {"asciitilde", u'~'}, {"exclam", u'!'}, {"at", u'@'},
        {"numbersign", u'#'}, {"dollar", u'$'}, {"percent", u'%'}, {"asciicircum", u'^'}, {"ampersand", u'&'},
        {"asterisk", u'*'}, {"parenleft", u'('}, {"parenright", u')'}, {"minus", u'-'}, {"underscore", u'_'},
        {"equal", u'='}, {"plus", u'+'}, {"bracketleft", u'['}, {"braceleft", u'{'}, {"bracketright", u']'},
        {"braceright", u'}'}, {"semicolon", u';'}, {"colon", u':'}, {"apostrophe", u'\''}, {"quotedbl", u'"'},
        {"backslash", u'\\'}, {"bar", u'|'}, {"comma", u','}, {"less", u'<'}, {"period", u'.'},
        {"greater", u'>'}, {"slash", u'/'}, {"question", u'?'}, {"numerosign", u'№'}, {"section", u'§'},
        {"degree", u'°'}, {"ssharp", u'ß'}, {"adiaeresis", u'ä'}, {"Adiaeresis", u'Ä'}, {"odiaeresis", u'ö'},
        {"Odiaeresis", u'Ö'}, {"udiaeresis", u'ü'}, {"Udiaeresis", u'Ü'}};
    for (const auto& [name, character] : entries) table.insert(QString::fromLatin1(name), QChar(character));
    // Cyrillic letters by their small forms; a name in capitals is the capital letter.
    const std::pair<const char*, char16_t> cyrillic[] = {
        {"Cyrillic_io", u'ё'}, {"Cyrillic_shorti", u'й'}, {"Cyrillic_tse", u'ц'}, {"Cyrillic_u", u'у'},
        {"Cyrillic_ka", u'к'}, {"Cyrillic_ie", u'е'}, {"Cyrillic_en", u'н'}, {"Cyrillic_ghe", u'г'},
        {"Cyrillic_sha", u'ш'}, {"Cyrillic_shcha", u'щ'}, {"Cyrillic_ze", u'з'}, {"Cyrillic_ha", u'х'},
        {"Cyrillic_hardsign", u'ъ'}, {"Cyrillic_ef", u'ф'}, {"Cyrillic_yeru", u'ы'}, {"Cyrillic_ve", u'в'},
        {"Cyrillic_a", u'а'}, {"Cyrillic_pe", u'п'}, {"Cyrillic_er", u'р'}, {"Cyrillic_o", u'о'},
        {"Cyrillic_el", u'л'}, {"Cyrillic_de", u'д'}, {"Cyrillic_zhe", u'ж'}, {"Cyrillic_e", u'э'},
        {"Cyrillic_ya", u'я'}, {"Cyrillic_che", u'ч'}, {"Cyrillic_es", u'с'}, {"Cyrillic_em", u'м'},
        {"Cyrillic_i", u'и'}, {"Cyrillic_te", u'т'}, {"Cyrillic_softsign", u'ь'}, {"Cyrillic_be", u'б'},
        {"Cyrillic_yu", u'ю'}, {"Ukrainian_yi", u'ї'}, {"Ukrainian_i", u'і'}, {"Ukrainian_ie", u'є'},
        {"Ukrainian_ghe_with_upturn", u'ґ'}};
    for (const auto& [name, small] : cyrillic) {
      const QString smallName = QString::fromLatin1(name);
      const qsizetype prefix = smallName.indexOf(u'_') + 1;
      table.insert(smallName, QChar(small));
      table.insert(smallName.left(prefix) + smallName.mid(prefix).toUpper(), QChar(small).toUpper());
    }
    return table;
  }();
  if (keysym.size() == 1 && keysym[0].unicode() < 0x80) return keysym[0];
  static const QRegularExpression unicode(u"^U([0-9A-Fa-f]{4,5})$"_s);
  if (const auto match = unicode.match(keysym); match.hasMatch()) return QChar(match.captured(1).toUShort(nullptr, 16));
  const auto found = named.find(keysym);
  if (found == named.end()) return std::nullopt;
  return *found;
}

// Why one level of a key differs from the symbols' keysym, or nothing when they agree.
QString Difference(char16_t typed, bool dead, const QString& keysym) {
  const QString shown = u"%1%2"_s.arg(QChar(typed)).arg(dead ? u" (dead)"_s : QString());
  if (const auto mark = DeadMark(keysym)) {
    // A dead key agrees when it puts the same accent on the next letter.
    const QString accented = QString(QChar(u'a')).append(QChar(*mark)).normalized(QString::NormalizationForm_C);
    const auto composed = desk::Compose(typed, u'a');
    if (dead && composed && QString(QChar(*composed)) == accented) return {};
    return u"%1, symbols %2"_s.arg(shown, keysym);
  }
  const auto expected = Character(keysym);
  if (!expected) return u"%1, symbols %2 (unknown keysym)"_s.arg(shown, keysym);
  if (dead || QChar(typed) != *expected) return u"%1, symbols %2 (%3)"_s.arg(shown, keysym, QString(*expected));
  return {};
}

TEST(LayoutTablesTest, KeysAgreeWithTheSystemSymbolFiles) {
  if (!QFile::exists(kSymbolsFolder + u"/us"_s)) GTEST_SKIP() << "no xkb symbol files in " << kSymbolsFolder.toStdString();
  // Each desk layout and the symbols section that describes the same layout.
  const struct {
    std::int64_t hkl;
    const char* name;
    const char* file;
    const char* variant;
  } cases[] = {
      {desk::kEnUs, "en-US", "us", "basic"},         {desk::kUsInternational, "US-International", "us", "intl"},
      {desk::kRuRu, "ru-RU", "ru", "winkeys"},       {desk::kUkUa, "uk-UA", "ua", "winkeys"},
      {desk::kDeDe, "de-DE", "de", "basic"},         {desk::kPlPl, "pl-PL", "pl", "basic"},
      {desk::kZhCn, "zh-CN", "cn", "basic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SymbolKeys symbols;
    ASSERT_TRUE(ReadSymbols(QString::fromLatin1(c.file), QString::fromLatin1(c.variant), symbols));
    const desk::LayoutTable* layout = desk::FindLayout(c.hkl);
    ASSERT_NE(layout, nullptr);
    QStringList differences;
    QStringList undescribed;
    for (const desk::KeyDef& key : layout->keys) {
      const QString name = XkbKeyName(key.scan);
      if (name.isEmpty()) continue;  // the space bar
      const auto levels = symbols.find(name);
      if (levels == symbols.end()) {
        // Only the key beside the left Shift is left to the keyboard model by some files.
        if (name != u"LSGT"_s) undescribed << name;
        continue;
      }
      const std::pair<char16_t, bool> typed[] = {{key.plain, key.deadPlain}, {key.shift, key.deadShift}};
      for (qsizetype level = 0; level < 2 && level < levels->size(); ++level) {
        const QString difference = Difference(typed[level].first, typed[level].second, levels->at(level));
        if (!difference.isEmpty()) differences << u"%1 %2: %3"_s.arg(name, level == 0 ? u"plain"_s : u"shift"_s, difference);
      }
    }
    EXPECT_TRUE(undescribed.isEmpty()) << undescribed.join(u' ').toStdString();
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u"\n"_s).toStdString();
  }
}

}  // namespace
