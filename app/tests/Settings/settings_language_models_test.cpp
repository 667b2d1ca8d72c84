// The local language models card: the installed rows until the catalogue arrives, each row's
// button through download, cancel, failure, choice and deletion, and the card drawn offscreen in
// each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/TermJudgeModelInstaller.h"
#include "Translation/local_sender.h"
#include "await_task.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;
using Answer = LocalHttpsServer::Answer;

// The whole content of the served file. Manifest() takes its digest and its length of 7 bytes from
// here, so the text can change without the download's checks failing.
const QByteArray kModelWeights = "weights";

QByteArray Body(const json& value) { return QByteArray::fromStdString(value.dump()); }

// The fixture puts the window's storage in a temporary folder and sends its requests to a local
// server. A test queues answers with Serve, opens the window, presses rows, and compares what the
// card shows with what a fresh store reads from the folder.
class SettingsLanguageModelsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Downloads and catalogue requests of the window end before the test does.
    EXPECT_TRUE(EventsUntil([this] { return !window || !Busy(); }));
    // The window goes before the warnings are read, so that one raised while it closes is counted
    // too. It also has to go while troubles is alive: that list is declared after window, so plain
    // member destruction would end it first, with the Trouble handler still connected.
    window.reset();
    EXPECT_EQ(warnings.Text(), QString());
  }

  // Answers have to be queued before this call, because the card is already checking the catalogue
  // when it returns. A repeated call builds the new window first and destroys the former one
  // afterwards, in the assignment to the pointer.
  void Open(const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    places.TermJudge = &judge;
    places.IntelligenceModels = Root();
    places.Http = [this] { return SenderTo(server); };
    window = std::make_unique<SettingsWindow>(Strings::For(language), u"dictionaries"_s, std::move(places));
    QObject::connect(window.get(), &ShellSettingsWindow::Trouble, [this](const QString&, const QString& message) { troubles << message; });
    // The tab is chosen after Trouble is connected, so that a failure told while the tab is built
    // reaches troubles.
    window->ChooseTab(u"dictionaries"_s, u"localAI"_s);
  }

  QString Root() const { return data.filePath(u"intelligence"_s); }
  // Each call makes a new store over the folder, so the tests read what the window left on disk
  // and not the state of an object it holds.
  IntelligenceModelStore Store() const { return IntelligenceModelStore(Root()); }
  QString Text(const char* key) const { return Strings::For(u"en"_s).get_Item(QString::fromLatin1(key)); }

  QVariantMap Card() const { return window->View().property("languageModels").toMap(); }
  QVariantList Rows() const { return Card().value(u"rows"_s).toList(); }
  // Gives an empty map for an id the card does not list; State then yields two empty strings and
  // the comparison fails with readable values.
  QVariantMap Row(const QString& id) const {
    for (const QVariant& row : Rows()) {
      if (row.toMap().value(u"id"_s) == id) return row.toMap();
    }
    return {};
  }
  std::pair<QString, QString> State(const QString& id) const {
    return {Row(id).value(u"status"_s).toString(), Row(id).value(u"caption"_s).toString()};
  }
  // The expected side of a comparison: two text keys in the order the other State uses, status
  // first and button caption second, read in English.
  std::pair<QString, QString> State(const char* status, const char* caption) const { return {Text(status), Text(caption)}; }
  // A row counts as busy while its button offers Cancel, so the wait covers the catalogue check
  // and running downloads without reaching into the window's tasks.
  bool Busy() const {
    const QVariantList rows = Rows();
    return Card().value(u"status"_s) == Text("downloads.status.checking") ||
           std::any_of(rows.cbegin(), rows.cend(), [this](const QVariant& row) {
             return row.toMap().value(u"caption"_s) == Text("downloads.action.cancel");
           });
  }
  // True once the check is over, whether it succeeded or failed, so a test that cares which looks
  // at the status line afterwards.
  bool CatalogueIn() { return EventsUntil([this] { return Card().value(u"status"_s) != Text("downloads.status.checking"); }); }

  // A model folder with one file of four bytes and its manifest.
  void Install(const QString& id) {
    WriteBytes(Root() + u'/' + id + u"/a.gguf"_s, "1234");
    // The size agrees with the four bytes on disk, but 64 times "a" is not the digest of "1234".
    // The row reads ready all the same, so the tests rely on an installed model being listed
    // without its digest being compared.
    Store().KeepManifest(id, QString::fromUtf8(Body(
                                 {{"files", {{{"name", "a.gguf"}, {"url", "https://models.example/a.gguf"}, {"sha256", std::string(64, 'a')}, {"bytes", 4}}}}})));
  }
  // Built on each call because the file's address contains the server's own. Repeated calls give
  // equal values, which lets a test serve the manifest and later compare the kept one with it.
  json Manifest() const {
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(kModelWeights, QCryptographicHash::Sha256).toHex());
    return {{"id", "qwen"},
            {"files", {{{"name", "qwen.gguf"}, {"url", server.Url(u"/files/qwen.gguf"_s).toStdString()}, {"sha256", digest.toStdString()}, {"bytes", kModelWeights.size()}}}}};
  }
  // The star counts lie outside the scale on purpose: 9 has to come out as five full stars for
  // speed, -3 as five empty ones for intelligence.
  static Answer Catalogue(const QStringList& ids) {
    json models = json::array();
    for (const QString& id : ids) models.push_back({{"id", id.toStdString()}, {"displayName", "Model " + id.toStdString()}, {"bytes", 2048}, {"speedStars", 9}, {"intelligenceStars", -3}});
    return {.Body = Body({{"models", models}})};
  }

  QmlWarnings warnings;
  // Declared before judge, whose initializer asks it for a path; members are built in the order of
  // their declaration.
  QTemporaryDir data;
  LocalHttpsServer server;
  TermJudgeModelInstaller judge{data.filePath(u"term-judge"_s),
                                json{{"id", "term-judge-v1"},
                                     {"files", {{{"name", "judge.gguf"}, {"sha256", std::string(64, 'a')}, {"bytes", 10}}}},
                                     {"originalURL", "https://models.example/Maker/Judge-1B/"},
                                     {"sourceRevision", std::string(40, 'c')},
                                     {"license", "Apache-2.0"},
                                     {"sourceURL", "https://models.example/judge/"}},
                                [](QString, PinnedModelManifest, ModelDownload::Progress, CancellationToken) -> QCoro::Task<> { co_return; }};
  std::unique_ptr<SettingsWindow> window;
  QStringList troubles;
};

TEST(SettingsLanguageModelStars, CountsAreHeldBetweenNoneAndFive) {
  // Both limits are tried on the limit and beyond it: 0 and -3 give no full star, 5 and 9 give
  // five. Between them, 2 gives two full stars followed by three empty ones.
  const std::pair<int, const char*> cases[] = {{-3, "☆☆☆☆☆"}, {0, "☆☆☆☆☆"}, {2, "★★☆☆☆"}, {5, "★★★★★"}, {9, "★★★★★"}};
  for (const auto& [count, stars] : cases) EXPECT_EQ(SettingsWindow::Stars(count), QString::fromUtf8(stars)) << count;
}

// The installed models show at once, unrated; the catalogue replaces them, an installed model it
// does not list included. Without a catalogue the installed rows stay under a failure line.
TEST_F(SettingsLanguageModelsTest, TheCatalogueReplacesTheInstalledRows) {
  Install(u"old"_s);
  server.Serve({Catalogue({u"qwen"_s})});
  Open();
  // These checks stand before CatalogueIn runs the event loop, so the row is still the one built
  // from the folder, with the id for its name.
  ASSERT_EQ(Rows().size(), 1);
  EXPECT_EQ(Row(u"old"_s).value(u"name"_s), u"old"_s);
  // Two runs of five empty stars, one for speed and one for intelligence.
  EXPECT_EQ(Row(u"old"_s).value(u"detail"_s).toString().count(u"☆☆☆☆☆"_s), 2);
  EXPECT_EQ(State(u"old"_s), State("downloads.status.ready", "localAI.action.makeActive"));
  EXPECT_EQ(Card().value(u"status"_s), Text("downloads.status.checking"));

  ASSERT_TRUE(CatalogueIn());
  ASSERT_EQ(Rows().size(), 1);
  EXPECT_EQ(Row(u"qwen"_s).value(u"name"_s), u"Model qwen"_s);
  EXPECT_TRUE(Row(u"qwen"_s).value(u"detail"_s).toString().startsWith(Text("localAI.rating.speed") + u" ★★★★★   "_s +
                                                                       Text("localAI.rating.intelligence") + u" ☆☆☆☆☆   "_s));
  EXPECT_EQ(State(u"qwen"_s), State("downloads.status.notStarted", "downloads.action.download"));
  EXPECT_EQ(Card().value(u"status"_s), QString());
  EXPECT_EQ(server.Requests().last().Path, QByteArray("/intelligence/catalog.json"));

  // An empty catalogue is still a success: "old" is on disk, yet no row is left. The failure below
  // differs in just this, as it brings the installed row back.
  server.Serve({Catalogue({})});
  window->Show(u"dictionaries"_s);
  ASSERT_TRUE(CatalogueIn());
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(Card().value(u"status"_s), QString());

  server.Serve({{.Status = 500}});
  window->Show(u"dictionaries"_s);
  ASSERT_TRUE(CatalogueIn());
  EXPECT_EQ(Card().value(u"status"_s), Text("downloads.status.failed"));
  EXPECT_EQ(Rows().size(), 1) << "the installed model stays";
  // One trouble in all also shows that the two successful loads before it told none.
  EXPECT_EQ(troubles.size(), 1);
}

// A download keeps the very manifest whose files it checked; the installed model is then made
// active and deleted from the same button.
TEST_F(SettingsLanguageModelsTest, ARowDownloadsMakesActiveAndDeletesItsModel) {
  // The answers stand in the order of the requests: the catalogue on opening, then the manifest
  // and the weights after the press.
  server.Serve({Catalogue({u"qwen"_s}), {.Body = Body(Manifest())}, {.Body = kModelWeights}});
  Open();
  ASSERT_TRUE(CatalogueIn());
  window->languageModelPressed(u"qwen"_s);
  EXPECT_EQ(State(u"qwen"_s), State("downloads.status.downloading", "downloads.action.cancel"));
  ASSERT_TRUE(EventsUntil([this] { return !Busy(); }));
  EXPECT_EQ(State(u"qwen"_s), State("downloads.status.ready", "localAI.action.makeActive"));
  EXPECT_TRUE(Store().IsInstalled(u"qwen"_s));
  EXPECT_EQ(Store().RawManifest(u"qwen"_s), Manifest());
  QList<QByteArray> paths;
  for (const auto& request : server.Requests()) paths << request.Path;
  EXPECT_EQ(paths, (QList<QByteArray>{"/intelligence/catalog.json", "/intelligence/qwen/manifest.json", "/files/qwen.gguf"}));
  EXPECT_TRUE(troubles.isEmpty());

  window->languageModelPressed(u"qwen"_s);
  EXPECT_EQ(State(u"qwen"_s), State("localAI.status.active", "localAI.action.delete"));
  EXPECT_EQ(Store().Chosen(), u"qwen"_s);
  // Deleting the active model takes back the choice as well, so the store does not go on naming a
  // model whose files are gone.
  window->languageModelPressed(u"qwen"_s);
  EXPECT_EQ(State(u"qwen"_s), State("downloads.status.notStarted", "downloads.action.download"));
  EXPECT_FALSE(Store().IsInstalled(u"qwen"_s));
  EXPECT_EQ(Store().Chosen(), std::nullopt);
}

// A second press cancels, a third starts anew; a manifest that lists no file fails the row with
// its message and a retry.
TEST_F(SettingsLanguageModelsTest, ASecondPressCancelsAndAFailureOffersARetry) {
  server.Serve({Catalogue({u"qwen"_s}), {.Silent = true}});
  Open();
  ASSERT_TRUE(CatalogueIn());
  window->languageModelPressed(u"qwen"_s);
  // No events are run between the two presses, so the second one meets the row while it still
  // offers Cancel.
  window->languageModelPressed(u"qwen"_s);
  ASSERT_TRUE(EventsUntil([this] { return !Busy(); }));
  EXPECT_EQ(State(u"qwen"_s), State("downloads.status.cancelled", "downloads.action.download"));
  EXPECT_TRUE(troubles.isEmpty());

  server.Serve({{.Body = Body({{"files", json::array()}})}});
  window->languageModelPressed(u"qwen"_s);
  ASSERT_TRUE(EventsUntil([this] { return !Busy(); }));
  EXPECT_EQ(State(u"qwen"_s), State("downloads.failure.unknown", "downloads.action.retry"));
  EXPECT_EQ(troubles.size(), 1);
  EXPECT_FALSE(Store().IsInstalled(u"qwen"_s));
}

// Choosing another model leaves the former active row as it was drawn until the section is built
// again.
TEST_F(SettingsLanguageModelsTest, MakingAModelActiveRepaintsOnlyItsOwnRow) {
  Install(u"first"_s);
  Install(u"second"_s);
  Store().Choose(u"first"_s);
  server.Serve({Catalogue({u"first"_s, u"second"_s})});
  Open();
  ASSERT_TRUE(CatalogueIn());
  EXPECT_EQ(State(u"first"_s), State("localAI.status.active", "localAI.action.delete"));
  window->languageModelPressed(u"second"_s);
  EXPECT_EQ(State(u"second"_s), State("localAI.status.active", "localAI.action.delete"));
  EXPECT_EQ(State(u"first"_s), State("localAI.status.active", "localAI.action.delete"));
  EXPECT_EQ(Store().Chosen(), u"second"_s);
  window->Show(u"dictionaries"_s);
  ASSERT_TRUE(CatalogueIn());
  EXPECT_EQ(State(u"first"_s), State("downloads.status.ready", "localAI.action.makeActive"));
}

TEST_F(SettingsLanguageModelsTest, TheCardDrawsInEachLanguage) {
  Install(u"first"_s);
  Store().Choose(u"first"_s);
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    server.Serve({Catalogue({u"first"_s, u"qwen"_s})});
    Open(language);
    // CatalogueIn compares with the English text and so cannot tell when a Russian or Ukrainian
    // window is done. Two rows can: one model is installed, and the second row comes with the
    // catalogue.
    ASSERT_TRUE(EventsUntil([this] { return Rows().size() == 2; }));
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/dictionaries-localAI-models-"_s + language + u".png"_s));
  }
}

}  // namespace
