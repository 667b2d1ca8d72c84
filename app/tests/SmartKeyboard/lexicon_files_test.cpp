// The lexicon files beside the program, and the layout-fix wrappers over the real core.
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "SmartKeyboard/LexiconFiles.h"
#include "test_files.h"

namespace {

using CoreBridge::Json;

class LexiconFilesLoad : public InTemporaryFolder {};

// Only the exact codes "en", "ru" and "uk" are served, and a file counts only if it can be read
// and is not empty.
TEST_F(LexiconFilesLoad, ReadsWholeFilesOfTheThreeLanguagesOnly) {
  const QString folder = Path("Lexicon");
  // A German file is written too, so its row fails because of the language and not because the
  // file is missing.
  for (const char* language : {"en", "ru", "uk", "de"}) {
    WriteBytes(folder + QStringLiteral("/%1.fst").arg(QString::fromUtf8(language)), QByteArray("image of ") + language);
  }
  WriteBytes(Path("Empty/en.fst"), QByteArray());
  QDir().mkpath(Path("Unreadable/ru.fst"));  // a folder where the file should be: reading it fails

  const struct {
    const char* name;
    const char* language;
    QString folder;
    // An empty file must give no value, not an empty byte array, so a caller has one test for
    // every kind of failure.
    std::optional<QByteArray> bytes;
  } cases[] = {
      {"English", "en", folder, QByteArray("image of en")},
      {"Russian", "ru", folder, QByteArray("image of ru")},
      {"Ukrainian", "uk", folder, QByteArray("image of uk")},
      {"another language, though its file lies there", "de", folder, std::nullopt},
      {"a language code in capitals", "EN", folder, std::nullopt},
      {"no such folder", "en", Path("Missing"), std::nullopt},
      {"an empty file", "en", Path("Empty"), std::nullopt},
      {"a file that cannot be read", "ru", Path("Unreadable"), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LexiconFiles::Load(QString::fromUtf8(c.language), c.folder), c.bytes) << c.name;
  }
}

// Every language is tried; the ones that gave no image or whose image the core refused are
// answered, and the log names them.
TEST_F(LexiconFilesLoad, LoadIntoCoreAnswersAndLogsTheLanguagesThatFailed) {
  const QString folder = Path("Lexicon");
  // English gets a copy of the program's real image, so it is the one language that can succeed in
  // this folder. The dereference needs that image to lie beside the program.
  WriteBytes(folder + QStringLiteral("/en.fst"), *LexiconFiles::Load(QStringLiteral("en")));
  // The two bad files fail at different stages: the empty Russian one already at Load, while the
  // Ukrainian one is read whole and then refused by the core.
  WriteBytes(folder + QStringLiteral("/ru.fst"), QByteArray());
  WriteBytes(folder + QStringLiteral("/uk.fst"), QByteArray("not a lexicon image, though long enough for one"));
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  // The failed languages are answered in the fixed order en, ru, uk.
  EXPECT_EQ(LexiconFiles::LoadIntoCore(folder), (QStringList{QStringLiteral("ru"), QStringLiteral("uk")}));
  EXPECT_EQ(LexiconFiles::LoadIntoCore(Path("Missing")),
            (QStringList{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}));
  // Joining with line breaks lets the checks pin where a line ends: "en\n" proves that English
  // alone was loaded. The last expected text has no break, because nothing need follow it.
  const QString log = AppLog::Snapshot().join(u'\n');
  EXPECT_TRUE(log.contains(QStringLiteral("словари загружены — en\n"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("словари не загрузились — ru, uk\n"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("словари не загрузились — en, ru, uk"))) << log.toStdString();
  EXPECT_EQ(LexiconFiles::LoadIntoCore(), QStringList()) << "the program's own lexicons, put back";
}

// What the build lays beside the program, loaded into the real core, which then decides a word.
TEST(LayoutFixOverRealCore, ProgramLexiconsLoadAndAWordIsRepaired) {
  for (const char* language : {"en", "ru", "uk"}) {
    const auto bytes = LexiconFiles::Load(QString::fromUtf8(language));
    // The image is dereferenced on the next line, so a missing one has to stop the test here.
    ASSERT_TRUE(bytes) << language;
    EXPECT_TRUE(CoreBridge::LayoutFixLexiconLoad(QString::fromUtf8(language), *bytes)) << language;
  }
  // Empty and foreign bytes are refused after the real English image went in, and the repair
  // further down still has to work after these refusals.
  EXPECT_FALSE(CoreBridge::LayoutFixLexiconLoad(QStringLiteral("en"), QByteArray("")));
  EXPECT_FALSE(CoreBridge::LayoutFixLexiconLoad(QStringLiteral("en"), QByteArray("not a lexicon image")));

  // The keys of "ghbdtn" and the space bar on an English and a Russian layout.
  const auto layout = [](const char* id, const char* language, const char* letters) {
    const QString text = QString::fromUtf8(letters);
    // The same key order as in the request. Position i of the letters belongs to key i, so key 34
    // gives "g" on the English layout and "п" on the Russian one; the entry with "s" added holds
    // the capital.
    const int keys[] = {34, 35, 48, 32, 20, 49};
    Json table = Json::object();
    for (int i = 0; i < 6; ++i) {
      table[std::to_string(keys[i])] = text.mid(i, 1).toStdString();
      table[std::to_string(keys[i]) + "s"] = text.mid(i, 1).toUpper().toStdString();
    }
    table["57"] = " ";
    // The id is wrapped in a std::string so that its text is compared and not the pointer.
    return Json{{"id", id}, {"language", language}, {"asciiCapable", std::string(id) == "us"}, {"table", table}};
  };
  Json request{{"keys", {"34", "35", "48", "32", "20", "49"}},
               {"boundary", "57"},
               {"active", "us"},
               {"layouts", {layout("us", "en-US", "ghbdtn"), layout("ru", "ru-RU", "привет")}},
               {"pairs", {"en-ru"}}};
  // The decision takes two calls. The first names the words that need a dictionary answer, the
  // caller adds a "known" verdict for each, and the same request then goes to the second call.
  const Json candidates = CoreBridge::LayoutFixCandidates(request);
  ASSERT_TRUE(candidates.contains("check"));
  Json known = Json::array();
  for (const Json& check : candidates["check"]) {
    // Only "привет" is reported as known, so the word as typed has no support and the Russian
    // reading wins.
    known.push_back({{"language", check["language"]}, {"word", check["word"]}, {"known", check["word"] == "привет"}});
  }
  request["known"] = known;
  const Json decision = CoreBridge::LayoutFixDecide(request);
  EXPECT_EQ(decision.value("action", ""), "replace");
  // The replacement includes the space that ended the word, so the boundary is retyped together
  // with it.
  EXPECT_EQ(decision.value("text", ""), "привет ");
  EXPECT_EQ(decision.value("switchTo", ""), "ru");

  EXPECT_TRUE(CoreBridge::LayoutFixTimings().contains("maxWordKeys"));
}

}  // namespace
