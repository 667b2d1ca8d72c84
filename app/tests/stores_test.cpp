/*
 * Checks the small settings stores and the file layer they rest on, mostly by writing bytes,
 * asking the store and then looking at the bytes left on disk. The file layer comes first:
 * encoding, kinds of failure, replacing through a temporary file and setting damaged files aside.
 * The stores after it show how each turns missing, damaged or wrong-shaped content into an answer.
 * Report consent and installation history also keep state for the whole process, so their results
 * depend on what ran earlier and the order of the calls in their tests matters.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <vector>

#include "Foundation/Stores/AccountStore.h"
#include "Foundation/AppFolders.h"
#include "Foundation/InstallationHistory.h"
#include "Foundation/Stores/StartupProblemsStore.h"
#include "Foundation/Stores/NewsletterPreferenceStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "test_files.h"

namespace {

using Stores = InTemporaryFolder;

// Write creates the missing folders sub/dir itself. The letter ё must come out as its two UTF-8
// bytes and nothing before them, while a byte order mark (EF BB BF) put there by another program
// is dropped before the JSON is parsed.
TEST_F(Stores, StoreFileWritesUtf8WithoutMarkAndReadsAMarkAway) {
  const QString path = Path("sub/dir/a.txt");
  StoreFile::Write(path, QStringLiteral("ё"));
  EXPECT_EQ(ReadBytes(path), QByteArray("\xD1\x91"));
  WriteBytes(path, "\xEF\xBB\xBF{\"a\":1}");
  EXPECT_EQ(StoreFile::ReadObject(path), nlohmann::json({{"a", 1}}));
  EXPECT_FALSE(StoreFile::Exists(Path("absent")));
  StoreFile::Delete(Path("absent"));  // no error
}

TEST_F(Stores, StoreFileSortsFailuresIntoKinds) {
  // Answers the kind of the failure raised. A read that raises none ends in a logic_error, so an
  // unexpected success can't pass for any kind.
  const auto kindOf = [](const std::function<void()>& read) {
    try {
      read();
    } catch (const StoreException& failure) {
      return failure.Kind();
    }
    throw std::logic_error("no failure");
  };
  WriteBytes(Path("malformed.json"), "{");
  WriteBytes(Path("array.json"), "[]");
  EXPECT_EQ(kindOf([&] { StoreFile::ReadText(Path("absent")); }), StoreFailure::Io);
  EXPECT_EQ(kindOf([&] { StoreFile::ReadObject(Path("malformed.json")); }), StoreFailure::Damaged);
  // Reading damaged JSON has a side effect: the file has already been moved to .broken when the
  // failure arrives.
  EXPECT_EQ(ReadBytes(Path("malformed.json.broken")), QByteArray("{"));
  // An array is valid JSON, only not an object, so the failure is of another kind than damage.
  EXPECT_EQ(kindOf([&] { StoreFile::ReadObject(Path("array.json")); }), StoreFailure::WrongKind);
}

TEST_F(Stores, AnInterruptedWriteThroughATemporaryFileLeavesTheOldFile) {
  const QString path = Path("account.json");
  AccountStore store(path);
  store.Remember(QStringLiteral("a@example.test"), QStringLiteral("Аня"));
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"email":"a@example.test","name":"Аня"})"));
  // The temporary name must be gone after a write that succeeded, since the file was moved into
  // place under its real name.
  EXPECT_FALSE(StoreFile::Exists(path + QStringLiteral(".new")));

  {
    // Eight bytes are fewer than the new record needs, so the write fails before the move and
    // account.json still holds the first address.
    const FileSizeLimit full(8);  // the temporary file cannot be written whole
    EXPECT_THROW(store.Remember(QStringLiteral("b@example.test"), QStringLiteral("Б")), StoreException);
  }
  EXPECT_EQ(store.Read(QStringLiteral("email")), QStringLiteral("a@example.test"));
}

// The newest copy is always .broken, and older ones move up by one number. With a bound of 3,
// three further damages would leave "damage 3" in .broken, "damage 2" in .1, "damage 1" in .2 and
// "old broken" in .3, while "older broken" drops out. The expectation for .broken.1 supposes a
// bound of at least 2.
TEST_F(Stores, SetAsideMovesTheBrokenFileAndReportsAFailedMove) {
  const QString path = Path("hover-settings.json");
  WriteBytes(path, "old broken");
  WriteBytes(path + QStringLiteral(".broken"), "older broken");
  EXPECT_EQ(StoreFile::SetAside(path), path + QStringLiteral(".broken"));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken")), QByteArray("old broken"));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken.1")), QByteArray("older broken")) << "an earlier copy is kept";
  EXPECT_FALSE(StoreFile::Exists(path));

  // Each further damage moves the copies up; beyond the bound the oldest goes.
  const int kept = StoreFile::EarlierBrokenCopies;
  for (int damage = 1; damage <= kept; ++damage) {
    WriteBytes(path, QByteArray("damage ") + QByteArray::number(damage));
    EXPECT_EQ(StoreFile::SetAside(path), path + QStringLiteral(".broken"));
  }
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken")), QByteArray("damage ") + QByteArray::number(kept));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken.1")), QByteArray("damage ") + QByteArray::number(kept - 1));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken.") + QString::number(kept)), QByteArray("old broken"));
  EXPECT_FALSE(StoreFile::Exists(path + QStringLiteral(".broken.") + QString::number(kept + 1)))
      << "the oldest, \"older broken\", is gone";

  WriteBytes(path, "again");
  BlockSetAside(path, StoreFile::EarlierBrokenCopies);
  // A failed move is not thrown. The answer is then a text in brackets with the reason in place of
  // the new path, so a caller must not take every answer for a path. The damaged file stays where
  // it was.
  EXPECT_TRUE(StoreFile::SetAside(path).startsWith(QStringLiteral("(отставить не удалось: ")));
  EXPECT_EQ(ReadBytes(path), QByteArray("again"));
}

TEST_F(Stores, AccountStoreReadsTextsOnly) {
  AccountStore store(Path("account.json"));
  EXPECT_EQ(store.Read(QStringLiteral("email")), QString());
  WriteBytes(Path("account.json"), R"({"email":"e@example.test","name":5})");
  EXPECT_EQ(store.Read(QStringLiteral("email")), QStringLiteral("e@example.test"));
  // A member that isn't text reads like a missing one, and an array in place of the object is no
  // failure either: all of them give an empty string.
  EXPECT_EQ(store.Read(QStringLiteral("name")), QString());
  WriteBytes(Path("account.json"), "[1]");
  EXPECT_EQ(store.Read(QStringLiteral("email")), QString());
  store.Forget();
  EXPECT_FALSE(StoreFile::Exists(Path("account.json")));
  // Forgetting an account that is already gone is no error.
  store.Forget();
}

TEST_F(Stores, YesNoAnswers) {
  NewsletterPreferenceStore newsletter(Path("newsletter-opt-in.txt"));
  UsageConsentStore usage(Path("usage-consent.txt"));
  EXPECT_EQ(newsletter.get_OptIn(), std::nullopt);
  newsletter.set_OptIn(true);
  EXPECT_EQ(ReadBytes(Path("newsletter-opt-in.txt")), QByteArray("yes"));
  EXPECT_EQ(newsletter.get_OptIn(), true);
  // Three states are kept: yes, no and not answered. The last is stored as no file at all, so
  // clearing the answer deletes it.
  newsletter.set_OptIn(std::nullopt);
  EXPECT_FALSE(StoreFile::Exists(Path("newsletter-opt-in.txt")));
  EXPECT_EQ(newsletter.get_OptIn(), std::nullopt);

  // Space and line ends around the word are ignored, but the word itself must match exactly: "
  // no\r\n" is a no, while "Yes" counts as no answer, not as a yes.
  const struct {
    const char* bytes;
    std::optional<bool> answer;
  } cases[] = {{" no\r\n", false}, {"yes", true}, {"Yes", std::nullopt}, {"maybe", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    WriteBytes(Path("usage-consent.txt"), c.bytes);
    EXPECT_EQ(usage.Load(), c.answer) << c.bytes;
  }
  usage.Save(false);
  EXPECT_EQ(ReadBytes(Path("usage-consent.txt")), QByteArray("no"));
}

// Withdrawing consent holds for the rest of the process even if the file says otherwise later. The
// constructor's flag decides whether a store heeds that: with the file changed by hand to "yes",
// the store made with true still answers no and the one made with false answers yes. Only saving a
// new yes through the store lifts the withdrawal.
TEST_F(Stores, ReportConsentWithdrawalHoldsForTheProcess) {
  // The file's own reading, apart from the process-wide withdrawal that earlier tests may have left.
  ReportConsentStore file(Path("report-consent.txt"), false);
  // Consent has just two answers, so a missing file and an unknown word such as "Yes" both mean
  // no.
  EXPECT_FALSE(file.Load());
  WriteBytes(Path("report-consent.txt"), "  yes \n");
  EXPECT_TRUE(file.Load());
  WriteBytes(Path("report-consent.txt"), "Yes");
  EXPECT_FALSE(file.Load());

  ReportConsentStore store(Path("report-consent.txt"), true);

  std::vector<std::pair<bool, QByteArray>> seen;
  // The slot reads the file when it is called, which proves that the event comes after the write:
  // it sees "no" with false and "yes" with true.
  const auto connection = QObject::connect(&ReportConsentStore::Events(), &ReportConsentEvents::Changed,
                                           [&](bool consent) { seen.emplace_back(consent, ReadBytes(Path("report-consent.txt"))); });
  store.Save(false);
  WriteBytes(Path("report-consent.txt"), "yes");  // by hand, during the same run
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(ReportConsentStore(Path("report-consent.txt"), false).Load());
  store.Save(true);
  EXPECT_TRUE(store.Load());
  // The event object is shared by the process and the slot refers to local variables, so the
  // connection has to end before the test returns.
  QObject::disconnect(connection);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, QByteArray>>{{false, "no"}, {true, "yes"}}));
}

// Withdrawal must take effect even if it can't be stored. Save swallows the failed write, still
// raises the event, and Load answers no.
TEST_F(Stores, ReportConsentEventIsRaisedWhenTheFileCannotBeWritten) {
  QDir().mkpath(Path("report-consent.txt"));  // a folder where the file should be
  ReportConsentStore store(Path("report-consent.txt"), true);
  bool raised = false;
  const auto connection =
      QObject::connect(&ReportConsentStore::Events(), &ReportConsentEvents::Changed, [&](bool) { raised = true; });
  store.Save(false);
  QObject::disconnect(connection);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(store.Load());
}

TEST_F(Stores, UsageWindowStore) {
  UsageWindowStore store(Path("usage-window.json"));
  EXPECT_EQ(store.Load(), nlohmann::json::object());
  WriteBytes(Path("usage-window.json"), "[1,2]");
  // Content that isn't an object reads as an empty one, just as a missing file does, so callers
  // can look up members without checking first.
  EXPECT_EQ(store.Load(), nlohmann::json::object());
  EXPECT_TRUE(store.TrySave({{"b", 1}, {"a", "x"}}));
  // Object keys are written in sorted order, so "a" comes first although "b" was given first.
  EXPECT_EQ(ReadBytes(Path("usage-window.json")), QByteArray(R"({"a":"x","b":1})"));
  EXPECT_EQ(store.Load(), nlohmann::json({{"a", "x"}, {"b", 1}}));
  // Failure to write is reported by the returned bool, but a null value is the caller's mistake
  // and throws.
  EXPECT_THROW(store.TrySave(nullptr), std::invalid_argument);

  // The queue is another store of the same kind, kept under its own name in the same folder, so
  // the two never overwrite each other.
  const UsageWindowStore queue = store.OnboardingQueue();
  EXPECT_TRUE(queue.TrySave({{"events", nlohmann::json::array()}}));
  EXPECT_TRUE(StoreFile::Exists(Path("usage-onboarding.json")));

  // Clearing also removes a temporary file left by a write that was cut off, as it holds the same
  // sort of data. Clearing again with nothing there still counts as success.
  WriteBytes(Path("usage-window.json.tmp"), "left over");
  EXPECT_TRUE(store.TryClear());
  EXPECT_FALSE(StoreFile::Exists(Path("usage-window.json")));
  EXPECT_FALSE(StoreFile::Exists(Path("usage-window.json.tmp")));
  EXPECT_TRUE(store.TryClear());
}

}  // namespace

namespace {

// Reading drops duplicates, nulls and empty texts, but one entry of another kind empties the whole
// answer: ["a",1] gives nothing, not "a".
TEST_F(Stores, StartupProblemsKeepsOneSetOfTexts) {
  StartupProblemsStore store(Path("startup-problems.json"));
  EXPECT_TRUE(store.Load().isEmpty());  // missing file
  const struct {
    const char* bytes;
    QSet<QString> problems;
  } cases[] = {
      {R"(["a","a",null,"","b"])", {QStringLiteral("a"), QStringLiteral("b")}},
      {R"(["a",1])", {}},
      {R"({"a":1})", {}},
      {"[", {}},
  };
  for (const auto& c : cases) {
    WriteBytes(Path("startup-problems.json"), c.bytes);
    EXPECT_EQ(store.Load(), c.problems) << c.bytes;
  }
  // A set has no order of its own, so Save sorts by code unit, which puts "B" before "a" and gives
  // the same bytes for the same set.
  store.Save({QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a")});
  EXPECT_EQ(ReadBytes(Path("startup-problems.json")), QByteArray(R"(["B","a","b"])"));
  EXPECT_EQ(QDir(Path("")).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());

  QFile::remove(Path("startup-problems.json"));
  // The folder isn't empty, so the final move fails. Save must neither throw nor leave its
  // temporary file behind.
  QDir().mkpath(Path("startup-problems.json/occupied"));  // the move cannot replace a folder
  store.Save({QStringLiteral("c")});
  EXPECT_EQ(QDir(Path("")).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
}

// Asked about a folder, the check looks again on each call, so its answer turns to true once
// account.json appears. Asked without one, it answers for the application's own folder and keeps
// the first answer for the life of the process. Files the program writes while running therefore
// can't make a new installation look like an old one.
TEST_F(Stores, InstallationHistoryLooksForAnyEarlierFile) {
  EXPECT_FALSE(InstallationHistory::HasExistingData());  // forced before this run writes anything
  EXPECT_FALSE(InstallationHistory::HasExistingData(Path("")));
  WriteBytes(Path("account.json"), "{}");
  EXPECT_TRUE(InstallationHistory::HasExistingData(Path("")));
  WriteBytes(AppFolders::InRoot(QStringLiteral("onboarding.txt")), "done");
  EXPECT_FALSE(InstallationHistory::HasExistingData());  // kept from the first question
}

}  // namespace
