// The background translation of a meeting's lines: only changed lines are queued, the newest
// first and at most six; results that went stale on the way are dropped; failures are kept.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "Meetings/MeetingTranslation.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;

// A translator that can be held at its next call, and a UI thread the test turns by hand.
class TranslationRig {
 public:
  TranslationRig() : store(folder.filePath(u"recordings"_s)), id(store.Begin(u"t"_s, u"a"_s)) {}

  std::shared_ptr<MeetingTranslation> Make() {
    auto translation = std::make_shared<MeetingTranslation>(
        store, id,
        [this](const QString& text, const QString& target, QString& failure) {
          std::unique_lock guard(lock);
          calls.append(text);
          changed.notify_all();
          changed.wait(guard, [&] { return !held; });
          if (text == u"пусто"_s) return QString();
          if (text == u"сбой"_s) failure = u"переводчик занят"_s;
          return failure.isEmpty() ? text + u" → "_s + target : QString();
        },
        [this](std::function<void()> action) {
          const std::lock_guard guard(lock);
          posted.push_back(std::move(action));
          changed.notify_all();
        },
        [this](const QString& line) {
          const std::lock_guard guard(lock);
          logged.append(line);
        },
        1);
    made = translation;
    return translation;
  }
  // Runs what the workers posted once `count` posts came.
  void RunPosted(std::size_t count) {
    std::vector<std::function<void()>> actions;
    {
      std::unique_lock guard(lock);
      ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(5), [&] { return posted.size() >= count; }));
      actions.swap(posted);
    }
    for (const auto& action : actions) action();
  }
  // Until no worker holds the translation, so that none outlives the rig.
  static void Settle(const std::shared_ptr<MeetingTranslation>& translation) {
    for (int i = 0; i < 500 && translation.use_count() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(translation.use_count(), 1);
  }
  void WaitForCalls(qsizetype count) {
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(5), [&] { return calls.size() >= count; }));
  }
  // The first look, with the translator held in its first call.
  void FirstLookHeld(MeetingTranslation& translation) {
    Hold(true);
    translation.Update(Record(), u"en"_s);
    WaitForCalls(1);
  }
  void Hold(bool hold) {
    const std::lock_guard guard(lock);
    held = hold;
    changed.notify_all();
  }
  QString Line(const char* text) {
    ++lineCount;  // each line after the last, so the record keeps them in the order made
    return store.AddLine(id, u"participants"_s, QString::fromUtf8(text), lineCount, {}, {}, {}, std::nullopt);
  }
  Json Record() const { return store.Load(id).value_or(Json::object()); }
  // What the record holds once the translation's writes are done.
  Json TranslationOf(const QString& lineId) const {
    if (const std::shared_ptr<MeetingTranslation> translation = made.lock()) translation->WaitForWrites();
    const Json record = Record();
    for (const Json& line : record["lines"]) {
      if (line["id"] == lineId.toStdString()) return line["translatedText"];
    }
    return "(no line)";
  }

  QTemporaryDir folder;
  MeetingStore store;
  QString id;
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  QStringList calls;
  QStringList logged;
  int lineCount = 0;
  std::vector<std::function<void()>> posted;
  std::weak_ptr<MeetingTranslation> made;
};

TEST(MeetingTranslationTest, ChangedLinesAreTranslatedOnceAndFailuresAreKept) {
  TranslationRig rig;
  const auto translation = rig.Make();
  const QString empty = rig.Line("пусто");
  const QString hello = rig.Line("Привет");
  Json record = rig.Record();
  record["lines"].push_back({{"originalText", "без id"}});
  record["lines"].push_back({{"id", "no-text"}});
  translation->Update(record, u"en"_s);
  rig.RunPosted(2);
  EXPECT_EQ(rig.TranslationOf(hello), "Привет → en");
  ASSERT_TRUE(translation->Failure);
  EXPECT_EQ(translation->Failure->Message, u"пустой ответ"_s);
  EXPECT_EQ(translation->Failure->Target, u"en"_s);

  translation->Update(rig.Record(), u"en"_s);
  EXPECT_EQ(rig.calls, (QStringList{u"Привет"_s, u"пусто"_s})) << "newest first; nothing new the second time";
  EXPECT_TRUE(rig.TranslationOf(empty).is_null());

  const QString busy = rig.Line("сбой");
  translation->Update(rig.Record(), u"en"_s);
  rig.RunPosted(2);  // the stored translation's word, then the new failure
  EXPECT_EQ(translation->Failure->Message, u"переводчик занят"_s);
  EXPECT_TRUE(rig.TranslationOf(busy).is_null());

  translation->Update(rig.Record(), u""_s);
  EXPECT_TRUE(rig.TranslationOf(hello).is_null()) << "no target: every translation cleared, nothing queued";
  EXPECT_EQ(rig.calls.size(), 3);
  TranslationRig::Settle(translation);
}

TEST(MeetingTranslationTest, ResultsForAnOlderTextOrTargetAreDropped) {
  TranslationRig rig;
  const auto translation = rig.Make();
  const QString line = rig.Line("Добрый");
  rig.FirstLookHeld(*translation);
  Json grown = rig.Record();
  grown["lines"][0]["originalText"] = "Добрый день";
  translation->Update(grown, u"de"_s);  // the text grew and the target changed
  rig.Hold(false);
  rig.RunPosted(2);
  EXPECT_EQ(rig.calls, (QStringList{u"Добрый"_s, u"Добрый день"_s}));
  EXPECT_EQ(rig.TranslationOf(line), "Добрый день → de") << "the first result was stale and dropped";
  TranslationRig::Settle(translation);
}

TEST(MeetingTranslationTest, OfSevenChangedLinesTheOldestIsLeftOut) {
  TranslationRig rig;
  const auto translation = rig.Make();
  const QString first = rig.Line("раз");
  rig.FirstLookHeld(*translation);  // the worker is busy with the first line
  std::vector<QString> lines;
  for (const char* text : {"два", "три", "четыре", "пять", "шесть", "семь", "восемь"}) lines.push_back(rig.Line(text));
  translation->Update(rig.Record(), u"en"_s);
  rig.Hold(false);
  rig.RunPosted(7);
  EXPECT_EQ(rig.calls.size(), 7);
  EXPECT_EQ(rig.calls[1], u"восемь"_s);
  EXPECT_FALSE(rig.calls.contains(u"два"_s));
  EXPECT_TRUE(rig.TranslationOf(lines[0]).is_null());
  EXPECT_EQ(rig.TranslationOf(first), "раз → en");
  translation->Update(rig.Record(), u"en"_s);
  EXPECT_EQ(rig.calls.size(), 7) << "a dropped line waits for its text or the target to change";
  TranslationRig::Settle(translation);
}

// A failure stays until a translation really reaches the record; one that cannot be written is
// logged and leaves it.
TEST(MeetingTranslationTest, TheLastFailureStaysUntilATranslationIsStored) {
  TranslationRig rig;
  const auto translation = rig.Make();
  rig.Line("сбой");
  translation->Update(rig.Record(), u"en"_s);
  rig.RunPosted(1);
  ASSERT_TRUE(translation->Failure);

  const QString blocked = rig.Line("Привет");
  translation->Update(rig.Record(), u"en"_s);
  translation->WaitForWrites();
  {
    const FileSizeLimit full(16);  // the translation's write cannot land
    rig.RunPosted(1);
    EXPECT_TRUE(rig.TranslationOf(blocked).is_null());
    ASSERT_TRUE(translation->Failure) << "nothing was stored";
    EXPECT_EQ(translation->Failure->Message, u"переводчик занят"_s);
    ASSERT_EQ(rig.logged.size(), 1);
    EXPECT_TRUE(rig.logged[0].startsWith(u"перевод встречи не записался: "_s)) << rig.logged[0].toStdString();
  }

  const QString stored = rig.Line("Пока");
  translation->Update(rig.Record(), u"en"_s);
  rig.RunPosted(1);
  EXPECT_EQ(rig.TranslationOf(stored), "Пока → en");
  rig.RunPosted(1);
  EXPECT_FALSE(translation->Failure);
  TranslationRig::Settle(translation);
}

}  // namespace
