// The model of the chosen translation languages over the real core, a catalogue read from the
// tests' HTTPS server and a download the test drives by hand: what the snapshot says of each
// language while its model is missing, downloading, failed, and which downloads start at all.
#include <gtest/gtest.h>

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>

#include "Foundation/SystemFailureException.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/DictationTranslator.h"
#include "Translation/TranslationCatalog.h"
#include "Translation/local_sender.h"
#include "await_task.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// The same id as in the catalogue that SetUp serves. One model covers both directions, so German
// and Russian share it.
const QString kLanguageModel = u"opus/de-ru"_s;

LocalHttpsServer& LanguagesContentServer() {
  // Created on first use and kept for the whole process, so the tests share one server and each
  // SetUp replaces what it serves.
  static LocalHttpsServer server;
  return server;
}

// The test's grip on a download. A null release means that none has begun, which is what the tests
// wait on; fails is read only after the release, so it can be set while the download is held.
struct LanguageHandDownload {
  QStringList started;
  TranslationDownloadCoordinator::FractionSink sink;
  std::shared_ptr<QPromise<void>> release;
  bool fails = false;
};

// The arguments are taken by value because the coroutine outlives the call that started it; hand
// is a plain pointer and must outlive the coroutine.
QCoro::Task<> RunLanguageByHand(LanguageHandDownload* hand, QString model, TranslationDownloadCoordinator::FractionSink sink,
                        CancellationToken cancel) {
  hand->started.append(model);
  hand->sink = std::move(sink);
  // The promise is started before it is published, so a test that sees a non-null release may
  // finish it at once. The local copy keeps it alive during the wait even if another download
  // replaces the one in hand.
  auto release = std::make_shared<QPromise<void>>();
  release->start();
  hand->release = release;
  co_await release->future();
  // Cancellation is checked before the failure flag, so a cancelled download ends as cancelled
  // even when it was also told to fail.
  cancel.ThrowIfCancellationRequested();
  if (hand->fails) throw SystemFailureException::Refused(u"сервер пропал"_s);
}

class ChosenTranslationLanguagesTest : public InTemporaryFolder {
 protected:
  void SetUp() override {
    LanguagesContentServer().Serve({{.Body = R"({"models":[{"id":"opus/de-ru","bytes":1000,
        "routes":[{"from":"de","to":"ru"},{"from":"ru","to":"de"}]}]})"}});
    const std::shared_ptr<PelkoHttp> http = SenderTo(LanguagesContentServer());
    TranslationCatalog reader(http.get());
    // The catalogue must be read before a test takes a snapshot: the routes tell which model a
    // chosen language needs.
    Await(reader.ReadAsync(QUrl(u"https://content.example/translation/catalog.json"_s)));
    // Both languages start out chosen, stored as "de", "ru"; the snapshot lists them the other way
    // round.
    store->Persist({uR"({"preset":"none","target":"ru","targets":["de","ru"]})"_s, QString(), u"de"_s, u"ru"_s});
  }

  // The models built here share the fixture's store and coordinator, so a change a test makes
  // directly in the store reaches them. Passing false plays a connection on which automatic
  // downloads are not allowed.
  std::shared_ptr<ChosenTranslationLanguages> Languages(bool allows = true) {
    ChosenTranslationLanguages::Wiring with;
    // Records each id in the order it is reported, which lets a test tell a deleted model from one
    // that was left alone.
    with.OnModelRemoved = [this](const QString& id) { released.append(id); };
    with.Store = store;
    with.Coordinator = coordinator;
    with.Folders = {Path("program"), Path("translation")};
    with.AllowsAutomaticDownloads = [allows] { return allows; };
    return std::make_shared<ChosenTranslationLanguages>(std::move(with));
  }
  QString KindOf(const ChosenTranslationLanguages& languages, const QString& code) const {
    // A code with no row yields a default row, so a missing language shows up as a wrong kind and
    // not as a crash.
    return languages.Snapshot().Rows.value(code).Readiness.Kind;
  }

  // Built with the fixture, before SetUp runs, so SetUp can already save into it. Its files lie in
  // the temporary folder, so nothing carries over between tests.
  std::shared_ptr<TranslationLanguagesStore> store = std::make_shared<TranslationLanguagesStore>(
      TranslationStyleStore(Path("translation-style.json")), SubtitleAppearanceStore(Path("subtitles.json")),
      HoverSettingsStore(Path("hover-settings.json")));
  // A model unpacked into the translation models folder, with a file of the given size.
  void Install(const QString& id, const char* routes, int bytes) {
    // The id contains a slash, so "opus/de-ru" becomes two nested folders.
    const QString folder = Path("translation") + u'/' + id;
    // The manifest claims one byte whatever the real size, so a size taken from it would not match
    // SizeOf.
    WriteBytes(folder + u"/manifest.json"_s, QByteArray(R"({"id":")") + id.toUtf8() + R"(","bytes":1,"routes":)" + routes + "}");
    WriteBytes(folder + u"/model.bin"_s, QByteArray(bytes, 'x'));
  }
  // The manifest's size on disk plus the 700 bytes of model.bin, so it holds only for a model
  // installed with 700 bytes.
  qint64 SizeOf(const QString& id) { return QFileInfo(Path("translation") + u'/' + id + u"/manifest.json"_s).size() + 700; }

  LanguageHandDownload hand;
  QStringList released;
  // The coordinator's answer to whether a model is present. The hand-driven download writes no
  // files, so a test that wants success sets this itself.
  bool installed = false;
  std::shared_ptr<TranslationDownloadCoordinator> coordinator = std::make_shared<TranslationDownloadCoordinator>(
      [this](const QString&) { return installed; },
      [this](QString model, TranslationDownloadCoordinator::FractionSink sink, CancellationToken cancel) {
        return RunLanguageByHand(&hand, std::move(model), std::move(sink), std::move(cancel));
      });
};

TEST_F(ChosenTranslationLanguagesTest, AMissingModelIsDownloadedWithItsProgressShownAndItsFailureKept) {
  const auto languages = Languages();
  EXPECT_EQ(languages->Snapshot().Languages, QStringList({u"ru"_s, u"de"_s})) << "in the core's order";
  EXPECT_EQ(KindOf(*languages, u"de"_s), u"needsDownload"_s);
  int changes = 0;
  QObject::connect(languages.get(), &ChosenTranslationLanguages::Changed, [&changes] { ++changes; });

  std::optional<bool> ready;
  // The coroutine reaches its captures through the lambda object, so the lambda is named and must
  // live until the task has ended.
  const auto wait = [&]() -> QCoro::Task<> { ready = co_await languages->Download(u"de"_s); };
  QCoro::Task<> running = wait();
  ASSERT_TRUE(EventsUntil([&] { return hand.release != nullptr; }));
  EXPECT_EQ(hand.started, QStringList{kLanguageModel});
  EXPECT_EQ(languages->PreparingLanguages(), QSet<QString>{u"de"_s});
  // Plays a progress report by hand: a quarter done must appear in the row as "downloading" with
  // 0.25.
  hand.sink(0.25);
  EXPECT_EQ(KindOf(*languages, u"de"_s), u"downloading"_s);
  EXPECT_EQ(languages->Snapshot().Rows.value(u"de"_s).Readiness.Progress, 0.25);

  // Set before the release, because the coroutine reads it as soon as it resumes.
  hand.fails = true;
  hand.release->finish();
  Await(std::move(running));
  EXPECT_EQ(ready, false);
  // The job is gone although the row still says "failed": preparing and readiness are separate
  // facts.
  EXPECT_TRUE(languages->PreparingLanguages().isEmpty());
  EXPECT_EQ(KindOf(*languages, u"de"_s), u"failed"_s) << "the failure stays until a retry";
  EXPECT_GT(changes, 2);
}

TEST_F(ChosenTranslationLanguagesTest, OnlyAChosenLanguageOnAFreeConnectionDownloads) {
  const auto languages = Languages(false);
  // Through the model's own face, as the windows ask.
  TranslationLanguagesModel& model = *languages;
  EXPECT_TRUE(model.Snapshot().CatalogIsComplete) << "the catalogue was read before the snapshot";
  // Both refusals come before the coordinator is asked to run anything, so no download is started
  // and no job is left behind.
  EXPECT_FALSE(Await(model.DownloadAsync(u"fr"_s))) << "not a chosen language";
  EXPECT_FALSE(Await(model.DownloadAsync(u"de"_s))) << "a metered connection admits no download";
  EXPECT_TRUE(hand.started.isEmpty());
  EXPECT_TRUE(languages->PreparingLanguages().isEmpty());
}

TEST_F(ChosenTranslationLanguagesTest, AddingALanguageGoesThroughTheStoreAndTheSnapshotFollows) {
  const auto languages = Languages(false);
  Await(languages->Add(u"uk"_s));
  EXPECT_TRUE(languages->Snapshot().Languages.contains(u"uk"_s)) << languages->Snapshot().Languages.join(u',').toStdString();
  // The quotes are part of the search, so only a whole JSON string "uk" matches, not the same
  // letters inside another word.
  EXPECT_TRUE(store->Current().Style.contains(u"\"uk\""_s));
  // A store that changes on its own is seen at once.
  store->Remove(u"uk"_s);
  EXPECT_FALSE(languages->Snapshot().Languages.contains(u"uk"_s));
}

TEST_F(ChosenTranslationLanguagesTest, RemovingALanguageOffersOnlyTheModelsItFreedAndDeletesThoseStillUnused) {
  Install(kLanguageModel, R"([{"from":"de","to":"ru"},{"from":"ru","to":"de"}])", 700);
  // Neither French nor English is chosen, so this model is unused from the start and serves as the
  // control.
  Install(u"opus/fr-en"_s, R"([{"from":"fr","to":"en"}])", 300);
  const auto languages = Languages();
  EXPECT_EQ(languages->UnusedModelIds(), QStringList{u"opus/fr-en"_s}) << "the pair model is in use";
  EXPECT_EQ(languages->Remove(u"fr"_s), std::nullopt) << "not a chosen language";

  // The offer is the difference between two lists of unused models: only opus/fr-en before the
  // removal, and opus/de-ru as well after it, which leaves opus/de-ru.
  const std::optional<UnusedFilesOffer> offer = languages->Remove(u"de"_s);
  ASSERT_TRUE(offer.has_value()) << languages->Snapshot().Languages.join(u',').toStdString();
  EXPECT_EQ(offer->ModelIds, QStringList{kLanguageModel}) << "the model that was unused before is not offered";
  EXPECT_EQ(offer->Bytes, SizeOf(kLanguageModel));
  EXPECT_EQ(offer->RemovedLanguage, u"de"_s);
  EXPECT_EQ(languages->Snapshot().Languages, QStringList{u"ru"_s}) << "removed whatever becomes of the offer";

  Await(languages->DeleteAsync(*offer));
  EXPECT_EQ(released, QStringList{kLanguageModel}) << "the open model is closed before its folder goes";
  EXPECT_FALSE(QFileInfo::exists(Path("translation") + u'/' + kLanguageModel));
  EXPECT_TRUE(QFileInfo::exists(Path("translation") + u"/opus/fr-en"_s)) << "only the offered models go";

  Await(languages->DeleteModelAsync(DictationTranslator::BuiltInId));
  // Joined to the models folder, this id would lead back to that folder itself; it names no
  // installed model, so nothing is removed.
  Await(languages->DeleteModelAsync(u"../translation"_s));
  EXPECT_EQ(released, QStringList{kLanguageModel}) << "the built-in model and unknown ids are left alone";
  // An unused model can also be deleted by its id, without an offer.
  Await(languages->DeleteModelAsync(u"opus/fr-en"_s));
  EXPECT_FALSE(QFileInfo::exists(Path("translation") + u"/opus/fr-en"_s));
}

TEST_F(ChosenTranslationLanguagesTest, AModelAChosenLanguageUsesAgainIsKeptAndAKeptLanguageOffersNothing) {
  Install(kLanguageModel, R"([{"from":"de","to":"ru"},{"from":"ru","to":"de"}])", 700);
  const auto languages = Languages();
  const std::optional<UnusedFilesOffer> offer = languages->Remove(u"de"_s);
  ASSERT_TRUE(offer.has_value());
  // Makes the offer out of date: it still names the model, but German needs that model again.
  // Deleting therefore has to check the use at that moment and not rely on the list in the offer.
  Await(languages->Add(u"de"_s));
  Await(languages->DeleteAsync(*offer));
  EXPECT_TRUE(released.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Path("translation") + u'/' + kLanguageModel));

  // Brings the selection down to Russian alone, so the next removal meets the last language.
  languages->Remove(u"de"_s);
  EXPECT_EQ(languages->Remove(u"ru"_s), std::nullopt) << "the core keeps the last language";
  EXPECT_EQ(languages->Snapshot().Languages, QStringList{u"ru"_s});
}

TEST_F(ChosenTranslationLanguagesTest, TheWholeSelectionIsPreparedOnAnyConnectionAndOneLanguageCannotCancelIt) {
  const auto languages = Languages(false);
  std::optional<bool> ready;
  const auto wait = [&]() -> QCoro::Task<> { ready = co_await languages->PrepareSelectedAsync(); };
  QCoro::Task<> running = wait();
  ASSERT_TRUE(EventsUntil([&] { return hand.release != nullptr; })) << "a metered connection does not stop it";
  EXPECT_EQ(languages->PreparingLanguages(), (QSet<QString>{u"de"_s, u"ru"_s}));
  int changes = 0;
  QObject::connect(languages.get(), &ChosenTranslationLanguages::Changed, [&changes] { ++changes; });
  // Cancelling by language reaches only a job started for that language. Here one job covers the
  // whole selection, so both languages stay in preparation.
  languages->Cancel(u"de"_s);
  EXPECT_EQ(changes, 0) << "no job of that language: nothing to refresh";
  EXPECT_EQ(languages->PreparingLanguages().size(), 2);
  // Set before the release, so the model counts as present when the download ends and the
  // preparation answers true.
  installed = true;
  hand.release->finish();
  Await(std::move(running));
  EXPECT_EQ(ready, true);
  EXPECT_TRUE(languages->PreparingLanguages().isEmpty());
}

TEST_F(ChosenTranslationLanguagesTest, ACancelledDownloadAnswersNoAndLeavesNoJob) {
  const auto languages = Languages();
  std::optional<bool> ready;
  const auto wait = [&]() -> QCoro::Task<> { ready = co_await languages->Download(u"de"_s); };
  QCoro::Task<> running = wait();
  ASSERT_TRUE(EventsUntil([&] { return hand.release != nullptr; }));
  // The download is still held at this point: the language stops counting as preparing at once,
  // without waiting for the download to end.
  languages->Cancel(u"de"_s);
  EXPECT_TRUE(languages->PreparingLanguages().isEmpty()) << "a cancelled job is no longer preparing";
  // Lets the held coroutine go on to its cancellation check. The fails flag is still false, so the
  // answer "no" comes from the cancellation and not from a failed download.
  hand.release->finish();
  Await(std::move(running));
  EXPECT_EQ(ready, false);
}

}  // namespace
