// The meeting records: lines on both channels, translations, speakers, summaries, the list of
// meetings, the repair of meetings that never ended, and damaged files kept apart.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;

class MeetingStoreTest : public InTemporaryFolder {
 protected:
  QString Folder() const { return Path("recordings"); }
  // Built after the base class, so the temporary folder is ready when Folder() is called.
  MeetingStore store{Folder()};

  // Reads the raw file past the store's own decoding, for tests that alter a record by hand.
  Json Stored(const QString& id) const { return Json::parse(ReadBytes(store.PathFor(id)).toStdString()); }
  Json Lines(const QString& id) const { return store.Load(id).value_or(Json::object()).value("lines", Json::array()); }
};

TEST_F(MeetingStoreTest, LinesOfBothChannelsAreTimedAndKeptInTimelineOrder) {
  const QString id = store.Begin(u"Планёрка"_s, u"Конференции"_s);
  // 36 characters is the length of a UUID written with hyphens and without braces.
  ASSERT_EQ(id.size(), 36);
  const Json begun = *store.Load(id);
  // A record says "interrupted" from its first write until End changes it, so a program that dies
  // in the middle leaves a truthful state behind.
  EXPECT_EQ(begun["completion"], "interrupted");
  EXPECT_EQ(begun["summaryState"], "notRequested");

  // A blank text, an empty meeting id and an unknown meeting are refused with an empty line id
  // instead of an exception, and nothing is written.
  EXPECT_EQ(store.AddLine(id, u"participants"_s, u"  "_s, 1, {}, {}, {}, std::nullopt), u""_s) << "blank text";
  EXPECT_EQ(store.AddLine(u""_s, u"me"_s, u"x"_s, 1, {}, {}, {}, std::nullopt), u""_s);
  EXPECT_EQ(store.AddLine(u"unknown"_s, u"me"_s, u"x"_s, 1, {}, {}, {}, std::nullopt), u""_s);
  EXPECT_TRUE(Lines(id).empty());

  const QString first = store.AddLine(id, u"participants"_s, u" Добрый день "_s, 2.5, {}, {}, {}, std::nullopt);
  store.AddLine(id, u"me"_s, u"Привет"_s, 9, u"ru"_s, u"Hello"_s, u"en"_s, 8.0);
  store.AddLine(id, u"participants"_s, u"Начнём"_s, 6, {}, {}, {}, std::nullopt);
  // Start 11 lies beyond end 7 and is brought back to 7. The line is added last but stands third,
  // since the order follows the starts and not the order of adding.
  store.AddLine(id, u"me"_s, u"Поздно"_s, 7, {}, {}, {}, 11.0);
  const Json lines = Lines(id);
  ASSERT_EQ(lines.size(), 4);
  // Ordered by start: 0 (first participants' line), 2.5 (starts where the channel's last ended),
  // 7 (a start beyond the end is the end), 8.
  EXPECT_EQ(lines[0]["id"], first.toStdString());
  EXPECT_EQ(lines[0]["startOffset"], 0.0);
  EXPECT_EQ(lines[0]["originalText"], " Добрый день ") << "kept as passed";
  EXPECT_TRUE(lines[0]["originalLanguage"].is_null());
  EXPECT_TRUE(lines[0]["translatedText"].is_null());
  EXPECT_EQ(lines[1]["startOffset"], 2.5);
  EXPECT_EQ(lines[1]["endOffset"], 6.0);
  EXPECT_EQ(lines[2]["startOffset"], 7.0);
  EXPECT_EQ(lines[2]["endOffset"], 7.0);
  EXPECT_EQ(lines[3]["translatedText"], "Hello");
  EXPECT_EQ(lines[3]["translatedLanguage"], "en");
  // The "me" line added last ends at 7, but the answer is 9, from the line that started at 8. A
  // caller gets the channel's end on the timeline, not that of the newest addition.
  EXPECT_EQ(MeetingStore::PreviousEnd(lines, u"me"_s), 9.0);
  EXPECT_EQ(MeetingStore::PreviousEnd(lines, u"nobody"_s), 0.0);

  store.SetLineTranslations(id, {{first, {u"Good afternoon"_s, u"en"_s}}});
  EXPECT_EQ(Lines(id)[0]["translatedText"], "Good afternoon");
  // An empty translation clears the text and its language together, so no language is left without
  // a text.
  store.SetLineTranslations(id, {{first, {u""_s, u"en"_s}}});
  EXPECT_TRUE(Lines(id)[0]["translatedText"].is_null());
  EXPECT_TRUE(Lines(id)[0]["translatedLanguage"].is_null());
  const QByteArray before = ReadBytes(store.PathFor(id));
  // When no line matches, the file is not rewritten.
  store.SetLineTranslations(id, {{u"no-such-line"_s, {u"x"_s, u"en"_s}}});
  EXPECT_EQ(ReadBytes(store.PathFor(id)), before);

  store.SaveSpeakerNumbers(id, {{first, 2}});
  EXPECT_EQ(Lines(id)[0]["speaker"], 2);
  // Number 0 and the blank name are dropped and the remaining name is trimmed. The numbers become
  // text, since JSON object keys are strings.
  store.SaveSpeakerNames(id, {{0, u"Ноль"_s}, {2, u"  "_s}, {3, u"  Оля  "_s}});
  EXPECT_EQ(store.Load(id)->at("speakerNames"), Json({{"3", "Оля"}}));

  store.Rename(id, u"  Итоги  "_s);
  store.End(id, u"completed"_s);
  const Json ended = *store.Load(id);
  EXPECT_EQ(ended["title"], "Итоги");
  EXPECT_EQ(ended["completion"], "completed");
  EXPECT_TRUE(ended["endedAt"].is_number_integer());
  // The temporary file has been moved over the record, so none stays behind after a good write.
  EXPECT_FALSE(QFile::exists(store.PathFor(id) + u".tmp"_s));
}

// A line added to a running meeting is put into the text last written, and the record read back
// grows by it: the file must stay the record the core would write whole, a read must give what
// decoding that file gives, and another writer's change between two lines must stay.
TEST_F(MeetingStoreTest, AddedLinesLeaveTheRecordAsItIsWrittenWholeAndKeepOtherWritersChanges) {
  const QString id = store.Begin(u"t"_s, u"a"_s);
  // Adds a line and then checks two things: normalising the file gives the same text, so the
  // insertion matches a full write, and Load equals a fresh decoding, so what the store remembers
  // has not drifted from the disk.
  const auto add = [this, &id](const char16_t* channel, const QString& text, double end, std::optional<double> start) {
    const QString line = store.AddLine(id, QString::fromUtf16(channel), text, end, {}, {}, {}, start);
    const QString written = QString::fromUtf8(ReadBytes(store.PathFor(id)));
    EXPECT_EQ(CoreBridge::MeetingNormalize(written), written) << text.toStdString();
    EXPECT_EQ(store.Load(id), Json::parse(CoreBridge::MeetingDecode(written, id).toStdString())) << text.toStdString();
    return line;
  };
  // Quotes, brackets and braces inside the text must not be mistaken for the end of the line or of
  // the list when the next line is put into the written text.
  const QString first = add(u"participants", u"Он сказал: \"да, [нет]\", {ой}"_s, 4, 1.0);
  // The starts 0.5 and then 2.0 put one line before the first and one after it, so insertion is
  // tried at both ends of the list.
  add(u"me", u"Раньше"_s, 3, 0.5);
  add(u"participants", u"Вместе"_s, 6, 2.0);
  // This changes a stored line between two additions, so the next addition must build on the new
  // text.
  store.SetLineTranslations(id, {{first, {u"He said"_s, u"en"_s}}});
  // A second store over the same folder plays the other writer. The first store must notice that
  // the file changed, or its next line would bring the old title back.
  MeetingStore(Folder()).Rename(id, u"Итоги"_s);
  // The start equals that of the first participants' line, 1.0. The "me" line goes before it,
  // although it was added later and ends later.
  add(u"me", u"Тоже вместе"_s, 7, 1.0);
  add(u"participants", u"Потом"_s, 9, std::nullopt);
  const Json record = *store.Load(id);
  EXPECT_EQ(record["title"], "Итоги");
  std::vector<std::string> texts;
  for (const Json& line : record["lines"]) texts.push_back(line["originalText"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"Раньше", "Тоже вместе", "Он сказал: \"да, [нет]\", {ой}", "Вместе", "Потом"}));
  // The translation is still on its own line after later insertions moved that line to index 2.
  EXPECT_EQ(record["lines"][2]["translatedText"], "He said");
  EXPECT_EQ(record["lines"][4]["startOffset"], 6.0) << "where the channel's last line ended";
}

// Every change that does not land says so and leaves the record as it was: on a full disk, and
// while another process holds the lock past its wait, which no deletion passes either.
TEST_F(MeetingStoreTest, AWriteThatCannotLandKeepsEverythingAlreadyRecordedAndSaysSo) {
  const QString id = store.Begin(u"t"_s, u"a"_s);
  store.AddLine(id, u"participants"_s, u"Первая"_s, 1, {}, {}, {}, std::nullopt);
  const QString line = QString::fromStdString(Lines(id)[0]["id"].get<std::string>());
  const QString wav = Path("recordings/sound.wav");
  WriteBytes(wav, "RIFF");
  store.AttachAudio(id, wav, u"managed"_s);
  const QByteArray before = ReadBytes(store.PathFor(id));
  // Each change is valid for this record: the line exists and the facts parse. A StoreException
  // can therefore come only from the write or the lock. The list runs twice, once for each
  // obstacle, and a new method that changes a record belongs in it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"AddLine", [&] { store.AddLine(id, u"participants"_s, u"Вторая"_s, 2, {}, {}, {}, std::nullopt); }},
      {"AttachAudio", [&] { store.AttachAudio(id, Path("recordings/sound.m4a"), u"managed"_s); }},
      {"Rename", [&] { store.Rename(id, u"Итоги"_s); }},
      {"End", [&] { store.End(id, u"completed"_s); }},
      {"SaveSpeakerNumbers", [&] { store.SaveSpeakerNumbers(id, {{line, 1}}); }},
      {"SaveSpeakerNames", [&] { store.SaveSpeakerNames(id, {{1, u"Оля"_s}}); }},
      {"SetLineTranslations", [&] { store.SetLineTranslations(id, {{line, {u"First"_s, u"en"_s}}}); }},
      {"AttachSummary", [&] { store.AttachSummary(id, u"[]"_s, u"brief"_s, u"ru"_s, {}, {}); }},
      {"SaveEditedSummary", [&] { store.SaveEditedSummary(id, u"Правка"_s); }},
      {"SummaryFailed", [&] { store.SummaryFailed(id); }},
  };
  {
    const FileSizeLimit full(16);  // as a full disk: the temporary file cannot be written
    // The name is printed on failure, as the loop would otherwise not tell which change went
    // through without an error.
    for (const auto& [name, change] : changes) EXPECT_THROW(change(), StoreException) << name;
  }
  EXPECT_EQ(ReadBytes(store.PathFor(id)), before);
  {
    // The lock file lies beside the recordings folder and not in it, so it is not among the
    // records.
    const LockHeldElsewhere held(Folder() + u".lock"_s, 30);
    // If the lock were not really held, the changes would land and the loop below would fail for
    // the wrong reason, so the test stops here.
    ASSERT_TRUE(held.Held());
    for (const auto& [name, change] : changes) EXPECT_THROW(change(), StoreException) << name;
    EXPECT_THROW(store.Forget(id), StoreException) << "no meeting is said to be deleted that is still there";
  }
  EXPECT_EQ(ReadBytes(store.PathFor(id)), before);
  EXPECT_TRUE(QFile::exists(wav));
  {
    // The record must be removed before the sound. In the other order a refusal here would leave a
    // meeting whose sound is already gone.
    const UnreadableFile refusing(Folder());  // a folder that refuses to let its files go
    EXPECT_THROW(store.Forget(id), StoreException);
  }
  EXPECT_EQ(ReadBytes(store.PathFor(id)), before);
  EXPECT_TRUE(QFile::exists(wav)) << "the sound goes with its record, not before it";
  // With the obstacles gone the same call works, and it takes the managed sound along with the
  // record.
  store.Forget(id);
  EXPECT_FALSE(QFile::exists(store.PathFor(id)));
  EXPECT_FALSE(QFile::exists(wav));
}

TEST_F(MeetingStoreTest, SummariesAndEditsAreStoredAndBadFactsChangeNothing) {
  const QString id = store.Begin(u"t"_s, u"a"_s);
  // The last two arguments are the markdown and the plain text. Both are empty, so the facts text
  // "[]" fills their place, and the summary counts as completed.
  store.AttachSummary(id, u"[]"_s, u"brief"_s, u"ru"_s, u""_s, u""_s);
  Json record = *store.Load(id);
  EXPECT_EQ(record["summaryState"], "completed");
  EXPECT_EQ(record["factLayer"]["facts"], Json::array());
  EXPECT_EQ(record["renderedSummary"]["markdown"], "[]") << "no markdown: the facts text";
  EXPECT_EQ(record["renderedSummary"]["plainText"], "[]");
  EXPECT_EQ(record["summaryPreset"], "brief");

  const QByteArray before = ReadBytes(store.PathFor(id));
  // The facts are parsed before anything is written, so bad JSON reaches the caller as a parse
  // error and the earlier summary stays.
  EXPECT_THROW(store.AttachSummary(id, u"not json"_s, u"p"_s, u"ru"_s, u"m"_s, u"t"_s), Json::parse_error);
  EXPECT_EQ(ReadBytes(store.PathFor(id)), before);

  store.SaveEditedSummary(id, u"# Мой пересказ"_s);
  EXPECT_EQ(store.Load(id)->value("editedMarkdown", ""), "# Мой пересказ");
  // A null QString is refused as a caller's mistake, and the edit saved before it is not replaced.
  EXPECT_THROW(store.SaveEditedSummary(id, QString()), std::invalid_argument);
  // The state turns to failed even though an earlier summary was completed.
  store.SummaryFailed(id);
  EXPECT_EQ(store.Load(id)->at("summaryState"), "failed");
}

TEST_F(MeetingStoreTest, AudioIsFoundOnlyWhenItExistsAndForgottenOnlyWhenTheProgramOwnsIt) {
  const QString managed = store.Begin(u"t"_s, u"a"_s);
  const QString wav = Path("audio/managed.wav");
  WriteBytes(wav, "RIFF");
  // Attaching does not require the file to exist. AudioPath checks that when asked and answers
  // with an empty string, and a later attachment replaces the path.
  store.AttachAudio(managed, Path("audio/missing.wav"), u"managed"_s);
  EXPECT_EQ(store.AudioPath(managed), u""_s);
  store.AttachAudio(managed, wav, u"managed"_s);
  EXPECT_EQ(store.AudioPath(managed), wav);

  const QString foreign = store.Begin(u"t"_s, u"a"_s);
  const QString theirs = Path("audio/theirs.m4a");
  WriteBytes(theirs, "x");
  // The last argument says who owns the file. Forget deletes the sound of "managed" ones, while an
  // "external" one loses just its record.
  store.AttachAudio(foreign, theirs, u"external"_s);

  store.Forget(managed);
  store.Forget(foreign);
  EXPECT_FALSE(QFile::exists(store.PathFor(managed)));
  EXPECT_FALSE(QFile::exists(wav));
  EXPECT_FALSE(QFile::exists(store.PathFor(foreign)));
  EXPECT_TRUE(QFile::exists(theirs)) << "a file the program does not own stays";
}

TEST_F(MeetingStoreTest, TheListSkipsDamagedFilesAndUnfinishedMeetingsAreClosed) {
  const QString older = store.Begin(u"older"_s, u"a"_s);
  Json record = Stored(older);
  // Both meetings begin within moments of each other, so an old start is written by hand to make
  // the order of the list certain.
  record["startedAt"] = 100;
  // A null audio and lines that are not a list are wrong in type but do not make the record
  // unreadable. The meeting is still listed, with no lines and no sound.
  record["audio"] = nullptr;
  record["lines"] = "not a list";
  WriteBytes(store.PathFor(older), QByteArray::fromStdString(record.dump()));
  const QString newer = store.Begin(u"newer"_s, u"a"_s);
  store.End(newer, u"completed"_s);
  const QString broken = MeetingStore::NewId();
  WriteBytes(store.PathFor(broken), "{\"id\": ");
  // This is valid JSON but not an object, so it cannot be a record. With the cut-off file above,
  // two of the four files are left out of the list.
  WriteBytes(store.PathFor(MeetingStore::NewId()), "[]");

  const QStringList rows = store.Index();
  ASSERT_EQ(rows.size(), 2);
  // The newest meeting comes first, and each row is a JSON text of its own.
  const Json newest = Json::parse(rows[0].toStdString());
  const Json oldest = Json::parse(rows[1].toStdString());
  EXPECT_EQ(newest["id"], newer.toStdString());
  EXPECT_EQ(oldest["id"], older.toStdString());
  EXPECT_EQ(oldest["lineCount"], 0);
  EXPECT_EQ(oldest["hasAudio"], false);
  EXPECT_TRUE(QFile::exists(store.PathFor(broken) + u".broken"_s)) << "a damaged record is set aside, not lost";
  EXPECT_FALSE(store.Load(broken));

  QStringList repaired;
  // The upper-case ending checks that the sound is still recognised as a WAV file and handed over
  // for repair.
  const QString wav = Path("recordings/cut.WAV");
  WriteBytes(wav, "RIFF");
  store.AttachAudio(older, wav, u"managed"_s);
  const QByteArray ended = ReadBytes(store.PathFor(newer));
  // The callback gets the path of the sound to repair. The result, 1, counts the meetings closed:
  // the older one has no end yet, while the newer has ended and its file is not rewritten.
  EXPECT_EQ(store.MarkUnfinished([&](const QString& path) {
    repaired.append(path);
    return true;
  }), 1);
  EXPECT_EQ(repaired, QStringList{wav});
  EXPECT_EQ(ReadBytes(store.PathFor(newer)), ended) << "a meeting that ended is left alone";
  const Json closed = *store.Load(older);
  EXPECT_EQ(closed["completion"], "interrupted");
  EXPECT_TRUE(closed["endedAt"].is_number_integer());
  // The closed meeting still says "interrupted", just as a running one does, yet it is not counted
  // again. What sets it apart is the endedAt it now has.
  EXPECT_EQ(store.MarkUnfinished([](const QString&) { return true; }), 0);
  // A folder that does not exist is the same as one without meetings, not an error.
  EXPECT_EQ(MeetingStore(Path("nowhere")).MarkUnfinished([](const QString&) { return true; }), 0);
  EXPECT_TRUE(MeetingStore(Path("nowhere")).Index().isEmpty());
}

}  // namespace
