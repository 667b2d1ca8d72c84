#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/BugHunt.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Strings.h"
#include "test_files.h"

namespace {

QByteArray Resx(const QByteArray& entries) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <resheader name=\"x\"><value>ignored</value></resheader>\n" +
         entries + "</root>\n";
}

class StringsFiles : public ::testing::Test {
 protected:
  StringsFiles() {
    Put("Strings.resx", R"(<data name="both"><value>Both</value></data><data name="english"><value>English only</value></data>)");
    Put("Windows.resx", R"(<data name="windows"><value>Windows text</value></data><data name="both"><value>Both, Windows</value></data>)");
    Put("Strings.ru.resx", R"(<data name="both"><value>Оба</value></data><data name="twice"><value>первый</value></data>)"
                           R"(<data name="twice"><value>второй</value></data><data><value>без имени</value></data>)");
    Put("Windows.ru.resx", R"(<data name="windows"><value>Текст \U00AB\U00bb</value></data>)");
  }

  void Put(const char* name, const QByteArray& entries) { WriteBytes(Folder() + QLatin1Char('/') + QString::fromUtf8(name), Resx(entries)); }
  QString Folder() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
};

TEST_F(StringsFiles, EnglishReadsBothFallbackFiles) {
  const Strings strings = Strings::For(QStringLiteral("en"), Folder());
  EXPECT_EQ(strings.get_Item(QStringLiteral("windows")), QStringLiteral("Windows text"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("both")), QStringLiteral("Both, Windows"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("nowhere")), QStringLiteral("nowhere"));
  EXPECT_EQ(strings.get_Language(), QStringLiteral("en"));
}

TEST_F(StringsFiles, OtherLanguagesFallBackToEnglishThenToTheKey) {
  const Strings strings = Strings::For(QStringLiteral("ru"), Folder());
  EXPECT_EQ(strings.get_Item(QStringLiteral("both")), QStringLiteral("Оба"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("windows")), QStringLiteral("Текст «»"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("english")), QStringLiteral("English only"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("twice")), QStringLiteral("второй"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("Both")), QStringLiteral("Both"));  // keys match exactly
}

// A language whose texts do not ship is drawn in English, counts included, under its own code; a
// language that ships one of its two files, a missing English file or broken XML fail the build.
TEST_F(StringsFiles, ALanguageWithoutTextsIsEnglishAndAMissingOrBrokenFileFailsTheBuild) {
  Put("Strings.resx", R"(<data name="both"><value>Both</value></data><data name="apple"><value>apples</value></data>)"
                      R"(<data name="apple.one"><value>apple</value></data>)");
  const Strings german = Strings::For(QStringLiteral("de"), Folder());
  EXPECT_EQ(german.get_Language(), QStringLiteral("de"));
  EXPECT_EQ(german.get_Item(QStringLiteral("windows")), QStringLiteral("Windows text"));
  EXPECT_EQ(german.Counted(1, QStringLiteral("apple")), QStringLiteral("apple"));
  EXPECT_EQ(german.Counted(2, QStringLiteral("apple")), QStringLiteral("apples"));

  Put("Strings.uk.resx", "");
  try {
    Strings::For(QStringLiteral("uk"), Folder());
    FAIL();
  } catch (const StringsFileMissing& missing) {
    EXPECT_EQ(missing.FileName(), Folder() + QStringLiteral("/Windows.uk.resx"));
    EXPECT_EQ(QString::fromUtf8(missing.what()), QStringLiteral("нет файла строк «") + Folder() + QStringLiteral("/Windows.uk.resx»"));
  }
  WriteBytes(Folder() + QStringLiteral("/Windows.uk.resx"), "<root><data name=\"a\"><value>x</data>");
  EXPECT_THROW(Strings::For(QStringLiteral("uk"), Folder()), std::runtime_error);
  EXPECT_THROW(Strings::For(QString(), Folder()), std::invalid_argument);
  QFile::remove(Folder() + QStringLiteral("/Strings.resx"));
  EXPECT_THROW(Strings::For(QStringLiteral("de"), Folder()), StringsFileMissing);
}

TEST_F(StringsFiles, ACountNeverTakesTheEnglishFormOfAnotherLanguage) {
  Put("Strings.resx", R"(<data name="apple"><value>apples</value></data><data name="apple.one"><value>apple</value></data>)");
  Put("Strings.ru.resx", R"(<data name="apple"><value>яблок</value></data>)");
  EXPECT_EQ(Strings::For(QStringLiteral("en"), Folder()).Counted(1, QStringLiteral("apple")), QStringLiteral("apple"));
  EXPECT_EQ(Strings::For(QStringLiteral("ru"), Folder()).Counted(1, QStringLiteral("apple")), QStringLiteral("яблок"));
}

TEST(Strings, Unescaped) {
  const struct {
    const char* text;
    QString result;
  } cases[] = {
      {"\\U00AB", QStringLiteral("«")},
      {"a\\U00abb", QStringLiteral("a«b")},
      {"\\U 0AB", QString(QChar(0xAB))},
      {"\\U0AB ", QString(QChar(0xAB))},
      {"end \\U00A", QStringLiteral("end \\U00A")},
      {"\\U00G1", QStringLiteral("\\U00G1")},
      {"\\U    x", QStringLiteral("\\U    x")},
      {"\\u00AB", QStringLiteral("\\u00AB")},
      {"\\U0041\\U0042", QStringLiteral("AB")},
      {"no escapes", QStringLiteral("no escapes")},
  };
  for (const auto& c : cases) EXPECT_EQ(Strings::Unescaped(QString::fromUtf8(c.text)), c.result) << c.text;
}

// The program's own files, as they lie beside the test program: a language's two files together.
Strings::Table ProgramTexts(const QString& suffix) {
  const QString folder = ProgramFolder() + QStringLiteral("/Strings/");
  Strings::Table table = Strings::Read(folder + QStringLiteral("Strings") + suffix + QStringLiteral(".resx"));
  Strings::Merge(table, Strings::Read(folder + QStringLiteral("Windows") + suffix + QStringLiteral(".resx")));
  return table;
}

void ExpectTextsInEveryLanguage(const QStringList& keys) {
  for (const QString& suffix : {QString(), QStringLiteral(".ru"), QStringLiteral(".uk")}) {
    const Strings::Table table = ProgramTexts(suffix);
    QStringList missing;
    for (const QString& key : keys) {
      if (table.value(key).trimmed().isEmpty()) missing.append(key);
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << "no text in Strings" << suffix.toStdString() << ": " << missing.join(u' ').toStdString();
  }
}

// Every capture of the pattern in the sources of the folder (tests left out).
QStringList Captured(const QString& folder, const QRegularExpression& pattern) {
  QStringList found;
  QDirIterator sources(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
  while (sources.hasNext()) {
    const QString path = sources.next();
    if (path.contains(QStringLiteral("/tests/"))) continue;
    const QString text = QString::fromUtf8(ReadBytes(path));
    for (auto match = pattern.globalMatch(text); match.hasNext();) found.append(match.next().captured(1));
  }
  return found;
}

// Every key the program's code looks up must have a text in each of its three languages.
TEST(ProgramStrings, EveryKeyUsedInCodeIsInEveryLanguage) {
  // The settings window looks its texts up through its own `Text("key")`, a plain literal; the HUD
  // draws the key of each message it is handed.
  const QRegularExpression lookup(
      QStringLiteral(R"re((?:(?:get_Item|HudMessage)\(\s*(?:QStringLiteral\()?u?|\bText\()"([^"]+)\")re"));
  const QStringList used = Captured(QStringLiteral(PELKO_SOURCE_APP_FOLDER), lookup);
  ASSERT_FALSE(used.isEmpty());
  // Each language must hold every key the code uses and every key of the English files.
  ExpectTextsInEveryLanguage(used + ProgramTexts(QString()).keys());
}

// The core hands the program interface keys in its answers: the key literals of its sources, and
// keys it completes at run time from a list of values (statuses, refusal reasons, notes).
TEST(ProgramStrings, EveryKeyTheCoreHandsOverIsInEveryLanguage) {
  const QString core = QStringLiteral(PELKO_SOURCE_CORE_FOLDER);
  // A dotted literal is an interface key when its first part is one of the files' key families.
  QSet<QString> families;
  for (const QString& key : ProgramTexts(QString()).keys()) families.insert(key.section(u'.', 0, 0));
  QStringList keys;
  const QRegularExpression dotted(QStringLiteral(R"re("([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9_-]+)+)")re"));
  for (const QString& literal : Captured(core, dotted)) {
    if (families.contains(literal.section(u'.', 0, 0))) keys.append(literal);
  }
  ASSERT_TRUE(keys.contains(QStringLiteral("menu.recordMeeting")));

  const CoreBridge::Json constants = CoreBridge::HuntConstants();
  for (const auto& [list, prefix] : {std::pair{"statuses", "hunt.status."}, {"kinds", "hunt.kind."}, {"categories", "hunt.category."}}) {
    for (const CoreBridge::Json& value : constants.at(list)) keys.append(QString::fromLatin1(prefix) + QString::fromStdString(value.get<std::string>()));
    keys.append(QString::fromLatin1(prefix) + QStringLiteral("unknown"));  // any value off the list
  }
  // A system note's text key is "hunt.system." and its system key after "hunt.".
  for (const CoreBridge::Json& value : constants.at("systemKeys")) {
    keys.append(QStringLiteral("hunt.system.") + QString::fromStdString(value.get<std::string>()).section(u'.', 1));
  }
  for (const QString& reason : Captured(core + QStringLiteral("/services/hunt"), QRegularExpression(QStringLiteral(R"re(hunt_refusal_answer\("(\w+)")re")))) {
    keys.append(QStringLiteral("hunt.refusal.") + reason);
  }
  // The server's error codes, and answers without a known code.
  QStringList codes = Captured(core + QStringLiteral("/services/hunt"), QRegularExpression(QStringLiteral(R"re(\{"([A-Z_]+)", "\w+"\})re")));
  ASSERT_FALSE(codes.isEmpty());
  for (const QString& code : codes) keys.append(CoreBridge::HuntError(400, code).first);
  for (const std::int32_t status : {401, 404, 500}) keys.append(CoreBridge::HuntError(status, QString()).first);
  for (const QString& key : CoreBridge::MenuLabelKeys()) keys.append(key);
  ExpectTextsInEveryLanguage(keys);
}

// Russian names a screenshot one way throughout ("снимок экрана").
TEST(ProgramStrings, RussianNamesTheScreenshotOneWay) {
  const Strings::Table russian = ProgramTexts(QStringLiteral(".ru"));
  for (auto text = russian.cbegin(); text != russian.cend(); ++text) {
    EXPECT_FALSE(text.value().contains(QStringLiteral("скриншот"), Qt::CaseInsensitive)) << text.key().toStdString();
  }
}

// One thing has one name in each language: the paste-last action in the menu and in the settings;
// the layout switch of the smart keyboard, never a translation; the meeting summary, never a
// second word on the history's tab.
TEST(ProgramStrings, OneThingHasOneName) {
  struct Case {
    const char* suffix;
    const char* translation;  // the stem a layout switch must not be named by
    const char* layout;
    const char* otherSummaryWord;
  };
  const Case cases[] = {
      {"", nullptr, nullptr, nullptr},
      {".ru", "перев", "раскладк", "пересказ"},
      {".uk", "перекла", "розкладк", "переказ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    const Strings::Table table = ProgramTexts(QString::fromLatin1(c.suffix));
    EXPECT_EQ(table.value(QStringLiteral("settings.hotkey.copyLast")), table.value(QStringLiteral("menu.pasteLast")));
    if (c.translation == nullptr) continue;
    for (auto text = table.cbegin(); text != table.cend(); ++text) {
      const QString value = text.value();
      if (value.contains(QString::fromUtf8(c.layout), Qt::CaseInsensitive) || text.key().contains(QStringLiteral("lastWord"))) {
        EXPECT_FALSE(value.contains(QString::fromUtf8(c.translation), Qt::CaseInsensitive)) << text.key().toStdString();
      }
      EXPECT_FALSE(value.contains(QString::fromUtf8(c.otherSummaryWord), Qt::CaseInsensitive)) << text.key().toStdString();
    }
  }
}

// A key no table holds is drawn as itself and logged once by name.
TEST(ProgramStrings, AMissingKeyIsLoggedOnce) {
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  const Strings strings = Strings::For(QStringLiteral("ru"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("menu.noSuchItem")), QStringLiteral("menu.noSuchItem"));
  EXPECT_EQ(strings.get_Item(QStringLiteral("menu.noSuchItem")), QStringLiteral("menu.noSuchItem"));
  EXPECT_EQ(AppLog::Snapshot().filter(QStringLiteral("«menu.noSuchItem»")).size(), 1);
  EXPECT_TRUE(AppLog::Snapshot().filter(QStringLiteral("«menu.quit»")).isEmpty());
  ReportConsentStore().Save(consent);
}

// A count takes the word in its language's plural form; the plain key is the form of "many" and
// "other".
TEST(ProgramStrings, ACountTakesItsWordInTheLanguagesPluralForm) {
  struct Case {
    const char* language;
    std::vector<std::pair<qint64, const char*>> counts;
  };
  const Case cases[] = {
      {"en", {{1, "phrase"}, {2, "phrases"}, {5, "phrases"}, {11, "phrases"}, {21, "phrases"}, {0, "phrases"}}},
      {"ru", {{1, "фраза"}, {2, "фразы"}, {5, "фраз"}, {11, "фраз"}, {21, "фраза"}, {0, "фраз"}, {3000000001, "фраза"}}},
      {"uk", {{1, "фраза"}, {2, "фрази"}, {5, "фраз"}, {11, "фраз"}, {21, "фраза"}, {0, "фраз"}, {-2, "фрази"}}},
  };
  for (const Case& c : cases) {
    const Strings strings = Strings::For(QString::fromLatin1(c.language));
    for (const auto& [count, word] : c.counts) {
      EXPECT_EQ(strings.Counted(count, QStringLiteral("history.phraseCountLabel")), QString::fromUtf8(word))
          << c.language << " " << count;
    }
  }
  const Strings russian = Strings::For(QStringLiteral("ru"));
  EXPECT_EQ(russian.Counted(1, QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
}

// The inserter gives the user's clipboard back: the messages of a text that was not inserted must
// not send the user to the clipboard, and "no field" still names the paste-last combination.
TEST(ProgramStrings, NotInsertedMessagesDoNotPromiseTheClipboard) {
  for (const char* suffix : {"", ".ru", ".uk"}) {
    SCOPED_TRACE(suffix);
    const auto table = ProgramTexts(QString::fromLatin1(suffix));
    for (const char* key : {"hud.insertNoField", "hud.insertClipboardOnly"}) {
      const QString text = table.value(QString::fromLatin1(key));
      EXPECT_FALSE(text.isEmpty()) << key;
      for (const char* clipboard : {"clipboard", "буфер"}) EXPECT_FALSE(text.contains(QString::fromUtf8(clipboard), Qt::CaseInsensitive)) << key;
    }
    EXPECT_TRUE(table.value(QStringLiteral("hud.insertNoField")).contains(QStringLiteral("%1")));
  }
}

}  // namespace
