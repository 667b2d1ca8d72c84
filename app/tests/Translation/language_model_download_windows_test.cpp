// A translation model downloaded from the settings window's languages card, over the program's
// own languages model, coordinator and model download, with the content server played by the
// tests' HTTPS server.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Settings/SettingsWindow.h"
#include "Speech/ModelDownload.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/TranslationCatalog.h"
#include "Translation/TranslationModelDownload.h"
#include "Translation/local_sender.h"
#include "Windows/DisplayFacts.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace language_model_download_windows {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

// The id serves both as a folder path under the models folder and as part of the address.
// kModelPath repeats it by hand, so the two must change together, or Answering falls through to
// its 404.
const QString kModel = u"opus/de-ru@7"_s;
const QByteArray kModelPath = "/translation/opus/de-ru@7/";

// Built on first use and shared by the whole process, so it outlives each fixture. That is why a
// fixture must take its route back before it goes.
LocalHttpsServer& ContentServer() {
  static LocalHttpsServer server;
  return server;
}

// How the content server answers the model's requests.
enum class Serving { Whole, RefusedManifest, CutShort, Damaged, Stalled };

// Puts the program's own download chain over a server whose behaviour the test switches through
// "serving". The models go to the program's models folder, not to the temporary one, which holds
// only the settings, so the fixture clears that folder itself.
class LanguageModelDownloadWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the test as well as after it, as a run that was broken off may have left
    // models behind.
    RemoveModelFolders();
    // The user already had another model; nothing done for this one may touch it.
    WriteBytes(Installed(u"opus/uk-en@1"_s) + u"/manifest.json"_s,
               R"({"id":"opus/uk-en@1","bytes":5,"routes":[{"from":"uk","to":"en"}]})");
    // Five bytes, as the manifest above declares.
    WriteBytes(Installed(u"opus/uk-en@1"_s) + u"/model.bin"_s, "older");
    // The route captures this fixture; TearDown empties it before the fixture is destroyed.
    ContentServer().Route([this](const LocalHttpsServer::Request& request) { return Answering(request); });
    // With German and Russian as the targets, both directions of the model are between the user's
    // own languages, and the card has a row for "de".
    store->Persist({uR"({"preset":"none","target":"ru","targets":["de","ru"]})"_s, QString(), u"de"_s, u"ru"_s});
  }
  // The order matters: the route goes first so that no request reaches a dying fixture, then the
  // languages model, then the events still queued. The QML warnings are read last so that those
  // from these final events count too.
  void TearDown() override {
    ContentServer().Route({});
    languages.reset();
    QCoreApplication::processEvents();
    RemoveModelFolders();
    EXPECT_EQ(warnings.Text(), QString());
  }

  static QString Installed(const QString& id) { return AppFolders::get_TranslationModels() + u'/' + id; }
  // Both models' ids begin with "opus/", so removing this one folder takes them both.
  static void RemoveModelFolders() {
    QDir(AppFolders::get_TranslationModels() + u"/opus"_s).removeRecursively();
  }
  // Asks the program's own reader instead of looking for files: no routes means the model is not
  // installed for the program, whatever lies on the disk.
  bool IsInstalled() const { return !TranslationModelDownload::InstalledRoutes(kModel).isEmpty(); }
  void ExpectTheOtherModelKept() const {
    EXPECT_EQ(ReadBytes(Installed(u"opus/uk-en@1"_s) + u"/model.bin"_s), QByteArray("older"));
    EXPECT_FALSE(TranslationModelDownload::InstalledRoutes(u"opus/uk-en@1"_s).isEmpty());
  }

  // Size and digest are computed from body_, so the manifest is true for the whole body, and a
  // damaged one can be told from it.
  QByteArray Manifest() const {
    const nlohmann::json manifest = {{"id", kModel.toStdString()},
                                     {"bytes", body_.size()},
                                     {"routes", {{{"from", "de"}, {"to", "ru"}}, {{"from", "ru"}, {"to", "de"}}}},
                                     {"files", {{"model.bin", DigestOf(body_).toStdString()}}}};
    return QByteArray::fromStdString(manifest.dump());
  }
  // Reads "serving" at each request, so the test can change the server's behaviour between two
  // clicks without a new route. The catalogue is answered the same way in each mode: the row keeps
  // offering the model while its download fails.
  std::optional<Answer> Answering(const LocalHttpsServer::Request& request) const {
    if (request.Path == "/translation/catalog.json") {
      return Answer{.Body = QByteArray(R"({"models":[{"id":")") + kModel.toUtf8() + R"(","bytes":)" +
                            QByteArray::number(body_.size()) +
                            R"(,"routes":[{"from":"de","to":"ru"},{"from":"ru","to":"de"}]}]})"};
    }
    if (request.Path == kModelPath + "manifest.json") {
      if (serving == Serving::RefusedManifest) return Answer{.Status = 404, .Body = "no"};
      return Answer{.Body = Manifest()};
    }
    if (request.Path == kModelPath + "model.bin") {
      if (request.Method == "HEAD") {
        // A HEAD answer has the length in its headers and no body, so it is written out raw. It is
        // the same in each mode; the faults appear only when the body is fetched.
        return Answer{.Raw = "HTTP/1.1 200 X\r\nContent-Length: " + QByteArray::number(body_.size()) +
                             "\r\nConnection: close\r\n\r\n"};
      }
      // The body has 300005 bytes. Cut short ends after 50000; damaged sends the full 300005 but
      // all "x", so the size agrees and only the digest tells; stalled sends 100000 and then
      // holds, which leaves the download under way until it is cancelled.
      switch (serving) {
        case Serving::CutShort: return Answer{.Body = body_, .CutAfter = 50000};
        case Serving::Damaged: return Answer{.Body = QByteArray(body_.size(), 'x')};
        case Serving::Stalled: return Answer{.Body = body_, .StallAfter = 100000};
        default: return Answer{.Body = body_};
      }
    }
    return Answer{.Status = 404};
  }

  // The program's languages model with its own coordinator and download, sending to the local server.
  std::shared_ptr<ChosenTranslationLanguages> Languages() {
    ChosenTranslationLanguages::Wiring with;
    with.Store = store;
    // ModelDownload gets a plain pointer to "files", so that member must outlive the languages
    // model. It is declared earlier, and TearDown releases the model first.
    with.Coordinator = std::make_shared<TranslationDownloadCoordinator>(
        nullptr, TranslationDownloadCoordinator::Through(
                     std::make_shared<TranslationModelDownload>(http, std::make_shared<ModelDownload>(&files))));
    with.AllowsAutomaticDownloads = [] { return true; };
    // Kept in the fixture as well as returned, so that TearDown can let go of it at a chosen
    // moment.
    languages = std::make_shared<ChosenTranslationLanguages>(std::move(with));
    return languages;
  }
  // The catalogue read through the program's reader from the local server.
  std::function<QCoro::Task<void>()> CatalogueReader() {
    // The captured sender lives in the function object, not in the coroutine's frame, so the
    // function object must last until its task is done. In Await(CatalogueReader()()) the
    // temporary lasts to the end of the whole expression.
    return [http = http]() -> QCoro::Task<void> {
      TranslationCatalog reader(http.get());
      // The host is never contacted: the sender goes to the local port whatever the address names,
      // and Answering looks only at the path.
      co_await reader.ReadAsync(QUrl(u"https://content.example/translation/catalog.json"_s));
    };
  }

  QmlWarnings warnings;
  QTemporaryDir data;
  // Longer than both cut points in Answering, so a cut or stalled body is always a true part of
  // it.
  const QByteArray body_ = QByteArray(300000, 'm') + "model";
  Serving serving = Serving::Whole;
  std::shared_ptr<PelkoHttp> http = SenderTo(ContentServer());
  ToLocalServer files{QUrl(ContentServer().Url()).port()};
  // The three settings files lie in "data", which is declared earlier and so already exists here.
  std::shared_ptr<TranslationLanguagesStore> store = std::make_shared<TranslationLanguagesStore>(
      TranslationStyleStore(data.filePath(u"translation-style.json"_s)),
      SubtitleAppearanceStore(data.filePath(u"subtitles.json"_s)), HoverSettingsStore(data.filePath(u"hover-settings.json"_s)));
  std::shared_ptr<ChosenTranslationLanguages> languages;
};

// Follows visual children, depth first, starting with the item itself. findChild would follow
// QObject ownership instead, which need not match what is drawn.
QQuickItem* Named(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = Named(child, name)) return found;
  }
  return nullptr;
}

// A drawn row of the card: its status text and its action's caption, each empty when hidden.
struct ShownRow {
  QString status;
  QString action;
  QQuickItem* button = nullptr;
};

// Gives an empty row when the card or the language is not there yet, so it can be polled while the
// window is being built. The tests look the row up anew each time instead of holding its items,
// and the button is returned even when hidden.
ShownRow RowOf(SettingsWindow& window, const QString& code) {
  QQuickItem* place = Named(&window.View(), u"Host_myLanguages0"_s);
  QQuickItem* row = place ? Named(place, u"Language_"_s + code) : nullptr;
  if (!row) return {};
  QQuickItem* status = Named(row, u"Status"_s);
  QQuickItem* action = Named(row, u"Action"_s);
  return {status->isVisible() ? status->property("text").toString() : QString(),
          action->isVisible() ? action->property("text").toString() : QString(), action};
}

// Each way the content server lets a download down is told on the language's row, installs
// nothing, keeps the model the user had, and the row's button then downloads it whole.
TEST_F(LanguageModelDownloadWindows, TheSettingsCardTellsAFailedDownloadAndItsRetryInstallsTheModel) {
  // The catalogue is kept process-wide: an earlier test's must not stand for this server's.
  Await(CatalogueReader()());
  const auto model = Languages();
  SettingsWindow::Places places;
  places.DataFolder = data.path();
  places.Languages = model;
  places.RefreshCatalog = CatalogueReader();
  places.Confirm = [](QString, QString, QString) -> QCoro::Task<bool> { co_return false; };
  QStringList troubles;
  auto window = std::make_unique<SettingsWindow>(Strings::For(u"en"_s), u"translation"_s, std::move(places));
  // Declared before the window, the list is still there for as long as the window can report into
  // it.
  QObject::connect(window.get(), &SettingsWindow::Trouble, [&](const QString&, const QString& text) { troubles << text; });
  const Strings strings = Strings::For(u"en"_s);
  const QString again = strings.get_Item(u"translation.languages.retryDownload"_s);
  // The card reads the catalogue when built; the row then offers the model's download with its size.
  ASSERT_TRUE(EventsUntil([&] { return model->Snapshot().CatalogIsComplete; }));
  // The model's snapshot can be complete before the row is drawn from it; the queued events bring
  // the row up to date.
  QCoreApplication::processEvents();
  EXPECT_EQ(RowOf(*window, u"de"_s).action,
            strings.get_Item(u"translation.languages.download"_s).arg(ByteSize::Spell(body_.size())));

  const struct {
    const char* name;
    Serving serving;
  } failures[] = {{"refused", Serving::RefusedManifest}, {"cut short", Serving::CutShort}, {"damaged", Serving::Damaged}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    // Set before the click, because the click starts the requests.
    serving = failure.serving;
    QMetaObject::invokeMethod(RowOf(*window, u"de"_s).button, "clicked");
    ASSERT_TRUE(EventsUntil([&] { return model->Snapshot().Rows.value(u"de"_s).Readiness.Kind == u"failed"_s; }))
        << model->Snapshot().Rows.value(u"de"_s).Readiness.Kind.toStdString();
    QCoreApplication::processEvents();
    const ShownRow row = RowOf(*window, u"de"_s);
    EXPECT_EQ(row.action, again);
    EXPECT_EQ(row.status, strings.get_Item(u"settings.translation.readiness.downloadFailed"_s)) << "told on the row";
    EXPECT_FALSE(IsInstalled());
    EXPECT_FALSE(QFileInfo::exists(Installed(kModel) + u"/model.bin"_s)) << "no unchecked bytes at the model's name";
    ExpectTheOtherModelKept();
  }

  // A download under way shows its progress and can be cancelled from the row; nothing is installed.
  serving = Serving::Stalled;
  QMetaObject::invokeMethod(RowOf(*window, u"de"_s).button, "clicked");
  // The colon matters: a percentage follows it, so this waits for real progress and not merely for
  // a started download.
  ASSERT_TRUE(EventsUntil([&] { return RowOf(*window, u"de"_s).status.startsWith(u"Downloading: "_s); }))
      << RowOf(*window, u"de"_s).status.toStdString();
  EXPECT_EQ(RowOf(*window, u"de"_s).action, strings.get_Item(u"translation.languages.cancel"_s));
  // The same button now cancels: its action follows the row's state.
  QMetaObject::invokeMethod(RowOf(*window, u"de"_s).button, "clicked");
  // Both conditions are needed, as the model can drop the download before the row is redrawn.
  ASSERT_TRUE(EventsUntil([&] { return model->PreparingLanguages().isEmpty() && !RowOf(*window, u"de"_s).status.startsWith(u"Downloading"_s); }));
  EXPECT_FALSE(IsInstalled());

  serving = Serving::Whole;
  // This download follows three failures and a cancellation, so it also shows that none of them
  // leaves a state that blocks a later one.
  QMetaObject::invokeMethod(RowOf(*window, u"de"_s).button, "clicked");
  ASSERT_TRUE(EventsUntil([&] { return RowOf(*window, u"de"_s).status == strings.get_Item(u"translation.languages.ready"_s); }))
      << RowOf(*window, u"de"_s).status.toStdString();
  EXPECT_TRUE(IsInstalled());
  // The complete body byte for byte, with nothing left from the cut, damaged or stalled attempts.
  EXPECT_EQ(ReadBytes(Installed(kModel) + u"/model.bin"_s), body_);
  EXPECT_EQ(RowOf(*window, u"de"_s).action, QString());
  ExpectTheOtherModelKept();
  EXPECT_EQ(troubles, QStringList()) << "a failed download is the row's to tell";
  // The window goes before the languages model it draws, and before TearDown reads the QML
  // warnings, so any from its closing are counted.
  window.reset();
}

}  // namespace language_model_download_windows
