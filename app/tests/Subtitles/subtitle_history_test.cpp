// A subtitles run's entry in the dictation history: its lines in front, none without lines, and
// the list kept at 200.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/TranscriptStore.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;
using SubtitleHistoryTest = InTemporaryFolder;

// Checks the entry that AddSubtitles writes into a history file of its own. The history is first
// filled to its limit with dictations, so the one subtitles entry has to go in front and push the
// oldest out at the same time.
TEST_F(SubtitleHistoryTest, ARunsLinesGoInFrontAndNoLinesWriteNothing) {
  const QString path = Path("transcripts.json");
  const TranscriptStore store(path);
  // An empty list of lines returns an empty id and does not even create the file.
  EXPECT_EQ(store.AddSubtitles(1700000000, u"Player"_s, Json::array()), QString());
  EXPECT_FALSE(QFile::exists(path)) << "nothing written";

  for (int i = 0; i < TranscriptStore::MaximumEntries; ++i) {
    store.Add(u"1"_s, u"history.source.dictation"_s, u"dictated %1"_s.arg(i), std::nullopt, std::nullopt, std::nullopt);
  }
  const Json lines = Json::array({Json{{"text", "Good morning"}, {"language", "en"}, {"translated", "Guten Morgen"},
                                       {"translatedLanguage", "de"}}});
  const QString id = store.AddSubtitles(1700000000, u"Player"_s, lines);
  const QStringList entries = store.Load();
  ASSERT_EQ(entries.size(), TranscriptStore::MaximumEntries);
  const Json newest = Json::parse(entries.front().toStdString());
  EXPECT_EQ(newest["id"], id.toStdString());
  EXPECT_EQ(newest["startedAt"], 1700000000);
  EXPECT_EQ(newest["sourceName"], "Player");
  EXPECT_EQ(newest["lines"][0]["translated"], "Guten Morgen");
  EXPECT_TRUE(newest["dictationLines"].empty());
  // The dictations were numbered from 0 and the newest stands in front, so "dictated 0" was last
  // and fell out, leaving "dictated 1" at the end.
  EXPECT_EQ(Json::parse(entries.back().toStdString())["dictationLines"][0]["text"], "dictated 1") << "the oldest went";
}

}  // namespace
