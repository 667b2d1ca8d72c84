#include <QtCore/QTemporaryDir>

#include <filesystem>

#include "Windows/SpellChecking.h"
#include "Windows/WindowsSpellChecker.h"
#include "Windows/desk_fixture.h"

namespace {

using SpellCheckingTest = DeskTest;

// A folder holding only the English dictionary, listed by the factory as "en-US".
class EnglishOnly {
 public:
  EnglishOnly() {
    std::filesystem::copy_file("/usr/share/hunspell/en_US.aff", Path() / "en_US.aff");
    std::filesystem::copy_file("/usr/share/hunspell/en_US.dic", Path() / "en_US.dic");
  }
  std::filesystem::path Path() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
};

TEST_F(SpellCheckingTest, TheSystemListsItsThreeDictionaries) {
  EXPECT_EQ(WindowsSpellChecker::SupportedLanguages(),
            (QStringList{QStringLiteral("en-US"), QStringLiteral("ru-RU"), QStringLiteral("uk-UA")}));
}

TEST_F(SpellCheckingTest, KnownWordsAndThreeGuessesInEachLanguage) {
  struct Case {
    const char* language;
    QString known;
    QString misspelled;
  };
  const Case cases[] = {
      {"en-US", QStringLiteral("house"), QStringLiteral("helo")},
      {"ru-RU", QStringLiteral("молоко"), QStringLiteral("малако")},
      {"uk-UA", QStringLiteral("молоко"), QStringLiteral("молокко")},
  };
  SpellChecking spelling;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    QString language = QLatin1String(c.language);
    EXPECT_EQ(spelling.IsKnown(c.known, language), true);
    EXPECT_TRUE(spelling.Guesses(c.known, language).isEmpty());
    EXPECT_EQ(spelling.Correction(c.known, language), std::nullopt);
    EXPECT_EQ(spelling.IsKnown(c.misspelled, language), false);
    QStringList guesses = spelling.Guesses(c.misspelled, language);
    EXPECT_FALSE(guesses.isEmpty());
    EXPECT_LE(guesses.size(), 3);
    EXPECT_EQ(spelling.Correction(c.misspelled, language), guesses.front());
  }
}

TEST_F(SpellCheckingTest, AWordWithManySuggestionsGivesThree) {
  // Hunspell suggests well over three words for "helo".
  WindowsSpellChecker::Result result = WindowsSpellChecker::Check(QStringLiteral("helo"), QStringLiteral("en-US"));
  EXPECT_EQ(result.Known, false);
  EXPECT_EQ(result.Guesses.size(), 3);
}

TEST_F(SpellCheckingTest, ALanguageMatchesItsTagOrATagStartingWithItAndAHyphen) {
  struct Case {
    const char* language;
    bool opens;
  };
  const Case cases[] = {{"en", true}, {"EN-us", true}, {"uk", true}, {"e", false}, {"en-GB", false}, {"de", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(WindowsSpellChecker::Session::Open(QLatin1String(c.language)) != nullptr, c.opens);
  }
}

TEST_F(SpellCheckingTest, AnUnsupportedLanguageAnswersNothingAndIsAskedOnce) {
  EnglishOnly folder;
  driver.SetDictionaryFolder(folder.Path());
  SpellChecking spelling;
  QString russian = QStringLiteral("ru-RU");
  EXPECT_EQ(spelling.IsKnown(QStringLiteral("молоко"), russian), std::nullopt);
  EXPECT_TRUE(spelling.Guesses(QStringLiteral("малако"), russian).isEmpty());
  EXPECT_EQ(spelling.Correction(QStringLiteral("малако"), russian), std::nullopt);
  EXPECT_TRUE(spelling.KnownAmong({QStringLiteral("молоко")}, QStringLiteral("RU-ru")).isEmpty());
  EXPECT_EQ(driver.SpellLanguageReads(), 1);
  EXPECT_EQ(spelling.IsKnown(QStringLiteral("house"), QStringLiteral("en")), true);
}

TEST_F(SpellCheckingTest, NoDictionariesAtAll) {
  QTemporaryDir empty;
  driver.SetDictionaryFolder(empty.path().toStdString());
  EXPECT_TRUE(WindowsSpellChecker::SupportedLanguages().isEmpty());
  EXPECT_EQ(WindowsSpellChecker::Check(QStringLiteral("house"), QStringLiteral("en-US")),
            (WindowsSpellChecker::Result{std::nullopt, {}}));
}

TEST_F(SpellCheckingTest, AFailedCheckIsUncheckedNotTheFirstOfNoGuesses) {
  SpellChecking spelling;
  spelling.Prewarm();
  EXPECT_EQ(driver.SpellCheckersCreated(), 3);
  driver.FailSpellChecks(true);
  EXPECT_EQ(spelling.IsKnown(QStringLiteral("helo"), QStringLiteral("en-US")), std::nullopt);
  EXPECT_EQ(spelling.Correction(QStringLiteral("helo"), QStringLiteral("en-US")), std::nullopt);
  EXPECT_TRUE(spelling.Guesses(QStringLiteral("helo"), QStringLiteral("en-US")).isEmpty());
  EXPECT_EQ(driver.SpellCheckersCreated(), 3);
}

TEST_F(SpellCheckingTest, KnownAmongKeepsTheKnownWordsInOrderWithinItsBudget) {
  SpellChecking spelling;
  QString english = QStringLiteral("en-US");
  EXPECT_EQ(spelling.KnownAmong({QStringLiteral("house"), QStringLiteral("helo"), QStringLiteral("garden")}, english),
            (QStringList{QStringLiteral("house"), QStringLiteral("garden")}));
  // Far more words than 15 ms can check: the answer stops early, yet keeps the order.
  QStringList many;
  for (int i = 0; i < 200000; ++i) many.append(i % 2 == 0 ? QStringLiteral("house") : QStringLiteral("helo"));
  QStringList known = spelling.KnownAmong(many, english);
  EXPECT_GT(known.size(), 0);
  EXPECT_LT(known.size(), 100000);
}

TEST_F(SpellCheckingTest, EveryQuestionAfterDisposeFails) {
  SpellChecking spelling;
  spelling.Dispose();
  spelling.Dispose();
  EXPECT_THROW(spelling.IsKnown(QStringLiteral("house"), QStringLiteral("en-US")), std::logic_error);
  EXPECT_THROW(spelling.KnownAmong({}, QStringLiteral("en-US")), std::logic_error);
  EXPECT_THROW(spelling.Prewarm(), std::logic_error);

  auto session = WindowsSpellChecker::Session::Open(QStringLiteral("en-US"));
  ASSERT_NE(session, nullptr);
  session->Dispose();
  EXPECT_THROW(session->CheckWord(QStringLiteral("house")), std::logic_error);
}

}  // namespace
