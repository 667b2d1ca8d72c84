// The dictation history file: entries in front, bounded, removed by id, and damage read as none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/TranscriptStore.h"
#include "store_json.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;
using TranscriptStoreTest = InTemporaryFolder;

// Load hands back one JSON text for each entry, so the checks decode them with Parsed. The two
// calls fill opposite optional arguments: the first has an outcome and no translation, the second
// a translation and no outcome.
TEST_F(TranscriptStoreTest, AddedDictationsComeBackNewestFirstAndGoById) {
  const QString path = Path("transcripts.json");
  const TranscriptStore store(path);
  const QString first = store.Add(u"1700000000"_s, u"history.source.dictation"_s, u"Привет"_s, u"pasted"_s, std::nullopt,
                                  std::nullopt);
  const QString second = store.Add(u"soon"_s, u"history.source.secretary"_s, u"raw"_s, std::nullopt, u"Hello"_s, u"en"_s);
  EXPECT_EQ(first.size(), 32);
  EXPECT_NE(first, second);
  // This looks at the raw bytes because decoding the JSON would turn the escapes back into letters
  // and hide the difference.
  EXPECT_FALSE(ReadBytes(path).contains("Привет")) << "characters outside ASCII are escaped";

  const QStringList entries = store.Load();
  ASSERT_EQ(entries.size(), 2);
  const Json newest = Parsed(entries[0]);
  const Json oldest = Parsed(entries[1]);
  EXPECT_EQ(newest["id"], second.toStdString());
  // The start arrives as text: "soon" cannot be read as a number, so the entry is kept with 0
  // rather than refused.
  EXPECT_EQ(newest["startedAt"], 0) << "a start that is not a number";
  EXPECT_EQ(newest["sourceName"], "history.source.secretary");
  EXPECT_EQ(newest["dictationLines"][0]["translated"], "Hello");
  EXPECT_EQ(newest["dictationLines"][0]["translatedLanguageCode"], "en");
  EXPECT_EQ(oldest["startedAt"], 1700000000);
  EXPECT_EQ(oldest["outcome"], "pasted");
  EXPECT_EQ(oldest["dictationLines"][0]["text"], "Привет");

  // The core stores no entry without text.
  EXPECT_EQ(store.Add(u"1700000001"_s, u"history.source.dictation"_s, u""_s, u"pasted"_s, std::nullopt, std::nullopt), u""_s);
  EXPECT_EQ(store.Load().size(), 2);

  // The older id goes, so the one entry left must be the second dictation; an id that matches
  // nothing then leaves the list as it is.
  store.Remove({first});
  ASSERT_EQ(store.Load().size(), 1);
  EXPECT_EQ(Parsed(store.Load()[0])["id"], second.toStdString());
  store.Remove({u"unknown"_s});
  EXPECT_EQ(store.Load().size(), 1);
}

TEST_F(TranscriptStoreTest, AMissingOrDamagedFileHoldsNoEntriesAndTheListStaysBounded) {
  const QString path = Path("transcripts.json");
  const TranscriptStore store(path);
  EXPECT_TRUE(store.Load().isEmpty());
  // Three kinds of damage: text that is not JSON, valid JSON with an object where the list
  // belongs, and an empty file.
  for (const QByteArray& damaged : {QByteArray("not json"), QByteArray(R"({"id":"a"})"), QByteArray("")}) {
    WriteBytes(path, damaged);
    EXPECT_TRUE(store.Load().isEmpty()) << damaged.toStdString();
  }
  // Damage inside a readable list costs only the damaged element: the null is skipped and the
  // entry after it still loads.
  WriteBytes(path, R"([null,{"id":"kept","startedAt":5,"sourceName":"history.source.dictation","lines":[],"dictationLines":[]}])");
  ASSERT_EQ(store.Load().size(), 1);
  EXPECT_EQ(Parsed(store.Load()[0])["id"], "kept");

  Json full = Json::array();
  for (int i = 0; i < TranscriptStore::MaximumEntries; ++i) {
    full.push_back({{"id", std::to_string(i)}, {"startedAt", i}, {"sourceName", "history.source.dictation"},
                    {"lines", Json::array()}, {"dictationLines", Json::array()}});
  }
  WriteBytes(path, QByteArray::fromStdString(full.dump()));
  const QString id = store.Add(u"1"_s, u"history.source.dictation"_s, u"new"_s, std::nullopt, std::nullopt, std::nullopt);
  const QStringList entries = store.Load();
  ASSERT_EQ(entries.size(), TranscriptStore::MaximumEntries);
  EXPECT_EQ(Parsed(entries.front())["id"], id.toStdString());
  // Ids count up from the front, so with a limit of 200 the file ends in 199. The new entry pushes
  // that one out and 198 becomes the last.
  EXPECT_EQ(Parsed(entries.back())["id"], "198");
}

TEST_F(TranscriptStoreTest, SubtitleSessionsGoInFrontAndSummariesAttachToTheirEntryOnly) {
  const QString path = Path("transcripts.json");
  const TranscriptStore store(path);
  EXPECT_EQ(store.AddSubtitles(5, u"Колонки"_s, Json::array()), u""_s) << "no lines, no entry";
  // ReadBytes answers with this text for a file that does not exist, so the refused session did
  // not even create one.
  EXPECT_EQ(ReadBytes(path), "(missing)");

  Json full = Json::array();
  for (int i = 0; i < TranscriptStore::MaximumEntries; ++i) {
    full.push_back({{"id", std::to_string(i)}, {"startedAt", i}, {"sourceName", "history.source.dictation"},
                    {"lines", Json::array()}, {"dictationLines", Json::array()}});
  }
  // One entry over the limit: 201 in the file and 202 with the new session. Trimming must drop
  // two, the copy of 0 and 199, which again leaves 198 at the back.
  full.push_back(full[0]);
  WriteBytes(path, QByteArray::fromStdString(full.dump()));
  const Json lines = Json::parse(R"([{"text":"Добрый вечер","startOffset":0,"endOffset":1.5}])");
  const QString id = store.AddSubtitles(1700000000, u"Колонки"_s, lines);
  QStringList entries = store.Load();
  ASSERT_EQ(entries.size(), TranscriptStore::MaximumEntries);
  EXPECT_EQ(Parsed(entries.front())["id"], id.toStdString());
  EXPECT_EQ(Parsed(entries.front())["sourceName"], "Колонки");
  EXPECT_EQ(Parsed(entries.front())["startedAt"], 1700000000);
  EXPECT_FALSE(Parsed(entries.front())["lines"].empty());
  EXPECT_EQ(Parsed(entries.back())["id"], "198");

  const QByteArray before = ReadBytes(path);
  store.AttachSummary(u"unknown"_s, u"{}"_s);
  store.AttachSummary(id, u""_s);
  EXPECT_EQ(ReadBytes(path), before) << "nothing to attach to: not even rewritten";
  store.AttachSummary(id, uR"({"topics":[]})"_s);
  const Json stored = Json::parse(ReadBytes(path).toStdString());
  // The summary is kept as a string holding JSON text, not as a nested object, so it is compared
  // as text.
  EXPECT_EQ(stored[0]["summary"], R"({"topics":[]})");
  EXPECT_FALSE(stored[1].contains("summary"));

  // The next write rebuilds the history from decoded entries: the summary must survive it.
  store.Add(u"1700000100"_s, u"history.source.dictation"_s, u"Ещё"_s, std::nullopt, std::nullopt, std::nullopt);
  const Json rewritten = Json::parse(ReadBytes(path).toStdString());
  // The new dictation took the front, so the session with its summary is now at index 1.
  ASSERT_EQ(rewritten[1]["id"], id.toStdString());
  EXPECT_EQ(rewritten[1]["summary"], R"({"topics":[]})");
  EXPECT_EQ(Parsed(store.Load()[1])["summary"], R"({"topics":[]})");
}

}  // namespace
