// The language-model catalogue's readers and requests, and the store of downloaded models.
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <nlohmann/json.hpp>

#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/SystemFailureException.h"
#include "Translation/IntelligenceCatalog.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/local_sender.h"
#include "await_task.h"
#include "store_json.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;

// Sixty-four hexadecimal characters, the length of a written SHA-256, so the parser takes it as
// well formed. The files Install writes do not hash to it and are still listed as installed: the
// store's listing goes by presence and size, not by content.
const std::string kFileDigest(64, 'a');

// The default of 4 bytes matches the "1234" that Install writes, so a file described without a
// size counts as complete on disk.
Json File(const std::string& name, std::int64_t bytes = 4) {
  return {{"name", name}, {"url", "https://models.example/" + name}, {"sha256", kFileDigest}, {"bytes", bytes}};
}

// Turns the parser's answer into one comparable string. A manifest accepted by mistake gives
// "(read)", which matches no expected reason, and an exception of another type escapes and fails
// the test.
QString RefusalOf(const Json& manifest) {
  try {
    IntelligenceCatalog::ParseManifest(Text(manifest));
  } catch (const SystemFailureException& refused) {
    return refused.Reason();
  }
  return QStringLiteral("(read)");
}

TEST(IntelligenceCatalog, CatalogueEntriesTakeTheirDefaultsAndHostileIdsAreSkipped) {
  // The first entry has a fractional star count and a count given as text: both are dropped to 0
  // and the entry is kept. Without a displayName the id serves as the name.
  Json entries = {{{"id", "qwen"}, {"intelligenceStars", 4.5}, {"speedStars", "3"}},
                  {{"id", "gemma"}, {"displayName", "Gemma"}, {"bytes", 7}, {"speedStars", 2}},
                  "text",
                  5,
                  {{"id", "maker/small"}},
                  {{"id", ""}}};
  // Empty levels, dot levels, a backslash and percent-encoded separators in either letter case
  // would each change which folder or address the id names.
  for (const char* hostile : {"../../etc", "a//b", "a/./b", "/a", "a/", "a\\b", "a%2Fb", "a%5cb"}) {
    entries.push_back({{"id", hostile}});
  }
  // Of the 14 entries (six above, eight hostile) three remain, in the order they came; a bad entry
  // costs only itself.
  const auto models = IntelligenceCatalog::ParseCatalog(Text({{"models", entries}}));
  ASSERT_EQ(models.size(), 3);
  EXPECT_EQ(models[0], (IntelligenceCatalog::Model{QStringLiteral("qwen"), QStringLiteral("qwen"), 0, 0, 0}));
  EXPECT_EQ(models[1], (IntelligenceCatalog::Model{QStringLiteral("gemma"), QStringLiteral("Gemma"), 7, 2, 0}));
  EXPECT_EQ(models[2].Id, QStringLiteral("maker/small")) << "an id of plain levels";
  // Damage to the catalogue itself is not skipped like a bad entry: cut-off JSON, an array at the
  // top and "models" as an object each throw.
  for (const char* broken : {"{", "[]", R"({"models":{}})"}) {
    EXPECT_THROW(IntelligenceCatalog::ParseCatalog(QString::fromUtf8(broken)), SystemFailureException) << broken;
  }
}

// A manifest is read whole or refused whole; no file gets in without an https address, a
// well-formed digest and a plain name.
TEST(IntelligenceCatalog, ManifestsAreRefusedWholeForAnyUncheckedOrHostileFile) {
  // Each variant spoils one property of an otherwise good file, so the reason returned can come
  // only from that property.
  Json plain = File("model.gguf");
  plain["url"] = "http://models.example/model.gguf";
  Json undigested = File("model.gguf");
  undigested.erase("sha256");
  Json shortDigest = File("model.gguf");
  // Dropping one character leaves 63, and the refusal is the same as for a digest that is absent.
  shortDigest["sha256"] = kFileDigest.substr(1);
  Json noUrl = File("b.gguf");
  noUrl.erase("url");
  // In the case of the second file, a.gguf before it is good and the manifest is still refused.
  // The reasons for http and for digests end with the file's name, while those for a name that is
  // not plain leave it out.
  const struct {
    const char* name;
    Json manifest;
    const char* reason;
  } cases[] = {
      {"no files", {{"files", Json::array()}}, "в манифесте нет ни одного файла"},
      {"not an object", Json::array(), "манифест модели не разобрался"},
      {"a file that is no object", {{"files", {5}}}, "файл в манифесте не разобрался"},
      {"the second file without an address", {{"files", {File("a.gguf"), noUrl}}}, "у файла в манифесте нет имени или адреса"},
      {"plain http", {{"files", {plain}}}, "файл в манифесте лежит не по https: model.gguf"},
      {"no digest", {{"files", {undigested}}}, "у файла в манифесте нет контрольной суммы: model.gguf"},
      {"a short digest", {{"files", {shortDigest}}}, "у файла в манифесте нет контрольной суммы: model.gguf"},
      {"a name leading out", {{"files", {File("../model.gguf")}}}, "файл в манифесте назван не простым именем"},
      {"a name with a level", {{"files", {File("sub/model.gguf")}}}, "файл в манифесте назван не простым именем"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalOf(c.manifest), QString::fromUtf8(c.reason)) << c.name;

  // The counterpart to the refusals: the same good file passes, and a missing creator or licence
  // is no ground for refusal. The creator is then without a value and the licence empty.
  const auto manifest = IntelligenceCatalog::ParseManifest(Text({{"files", {File("model.gguf")}}, {"id", "qwen"}}));
  EXPECT_EQ(manifest.Id, QStringLiteral("qwen"));
  EXPECT_FALSE(manifest.Creator);
  EXPECT_TRUE(manifest.License.isEmpty());
  EXPECT_EQ(manifest.Files.first().Sha256, QString::fromStdString(kFileDigest));
}

// The manifest lies beside the catalogue in a folder named by the model: each level of the id goes
// into the address as one percent-encoded segment; an id with a level that is not plain is refused
// before any request.
TEST(IntelligenceCatalog, ManifestAddressesNameTheModelLevelByLevel) {
  LocalHttpsServer server;
  const auto http = SenderTo(server);
  IntelligenceCatalog catalog(http.get());
  server.Serve({{.Body = QByteArray::fromStdString(Json{{"files", {File("model.gguf")}}}.dump())}});
  // Left as they are, "?" would begin the query and "#" the fragment, and the server would see a
  // shorter path. Encoded, the whole id stays one segment.
  const auto manifest = IntelligenceCatalog::ParseManifest(Await(catalog.ManifestTextAsync(QStringLiteral("qwen 3?#"))));
  EXPECT_EQ(manifest.Files.size(), 1);
  EXPECT_EQ(server.Requests().last().Path, QByteArray("/intelligence/qwen%203%3F%23/manifest.json"));
  server.Serve({{.Body = QByteArray::fromStdString(Json{{"files", {File("model.gguf")}}}.dump())}});
  // The slash between levels stays a slash; only the text inside each level is encoded.
  Await(catalog.ManifestTextAsync(QStringLiteral("maker/qwen 3")));
  EXPECT_EQ(server.Requests().last().Path, QByteArray("/intelligence/maker/qwen%203/manifest.json"));

  for (const char* id : {"", "..", "../x", "a//b", "a/../b", "a/", "a\\b", "a%2fb"}) {
    EXPECT_THROW(Await(catalog.ManifestTextAsync(QString::fromUtf8(id))), std::invalid_argument) << id;
  }
  // Still the two requests made above: none of the eight refused ids reached the server.
  EXPECT_EQ(server.Requests().size(), 2);

  // A status other than success arrives as an exception carrying the code, not as an empty
  // catalogue.
  server.Serve({{.Status = 404}});
  try {
    Await(catalog.ModelsAsync());
    ADD_FAILURE() << "a missing catalogue was read";
  } catch (const HttpRequestFailure& failure) {
    EXPECT_EQ(failure.StatusCode(), 404);
  }
  EXPECT_EQ(server.Requests().last().Path, QByteArray("/intelligence/catalog.json"));
  EXPECT_THROW(IntelligenceCatalog(nullptr), std::invalid_argument);
}

class IntelligenceModelStoreTest : public InTemporaryFolder {
 protected:
  QString Root() const { return Path("intelligence"); }
  // A model folder with its files of four bytes each and its manifest.
  void Install(const QString& id, std::initializer_list<Json> list) {
    // Each file gets the same four bytes whatever size its description declares; the tests use the
    // difference to make a model that is incomplete.
    Json files = Json::array();
    for (const Json& file : list) {
      files.push_back(file);
      WriteBytes(Root() + QLatin1Char('/') + id + QLatin1Char('/') + QString::fromStdString(file["name"]), "1234");
    }
    store.KeepManifest(id, Text({{"files", files}}));
  }
  // The base class is constructed before this member, so Root() can already be called here.
  IntelligenceModelStore store{Root()};
};

TEST_F(IntelligenceModelStoreTest, InstalledModelsNeedEveryFileAndAReadableManifest) {
  Install(QStringLiteral("qwen"), {File("notes.txt"), File("first.GGUF"), File("second.gguf")});
  // A declared size of 0 means there is nothing to compare: the four bytes on disk are accepted
  // and the model is listed.
  Install(QStringLiteral("Zeta"), {File("model.gguf", 0)});
  // Declares 5 bytes with 4 on disk, so it must not be listed.
  Install(QStringLiteral("sized"), {File("model.gguf", 5)});
  Install(QStringLiteral("undigested"), {{{"name", "model.gguf"}, {"url", "https://models.example/m"}}});
  // A part file alone, with no manifest: neither installed nor given a weights path, though its 2
  // bytes count in Bytes.
  WriteBytes(Root() + QStringLiteral("/unfinished/model.gguf.part"), "12");

  // Capital Z sorts before small q by character code; an order blind to case would put qwen first.
  EXPECT_EQ(store.Installed(), QStringList({QStringLiteral("Zeta"), QStringLiteral("qwen")}));
  // The weights are a file with the gguf ending in any letter case: notes.txt comes first in the
  // manifest and is passed over.
  EXPECT_EQ(store.WeightsPath(QStringLiteral("qwen")), Root() + QStringLiteral("/qwen/first.GGUF"));
  EXPECT_FALSE(store.WeightsPath(QStringLiteral("unfinished")));
  EXPECT_FALSE(store.CachedManifest(QStringLiteral("undigested")));
  EXPECT_EQ(store.Bytes(QStringLiteral("unfinished")), 2);
  // Three files of four bytes each, plus the manifest kept beside them.
  EXPECT_EQ(store.Bytes(QStringLiteral("qwen")), 12 + QFileInfo(*store.ManifestFile(QStringLiteral("qwen"))).size());
  EXPECT_EQ(store.Bytes(QStringLiteral("absent")), 0);
  // A lookup answers a hostile id with no value, where Remove below throws.
  EXPECT_FALSE(store.ManifestFile(QStringLiteral("../qwen")));
}

TEST_F(IntelligenceModelStoreTest, RemovingTheChosenModelClearsTheChoiceAndHostileIdsRemoveNothing) {
  Install(QStringLiteral("qwen"), {File("model.gguf")});
  Install(QStringLiteral("gemma"), {File("model.gguf")});
  store.Choose(QStringLiteral("qwen"));
  // Removing a model that is not the chosen one must leave the choice alone; only the second
  // removal clears it.
  store.Remove(QStringLiteral("gemma"));
  EXPECT_EQ(store.Chosen(), QStringLiteral("qwen"));
  store.Remove(QStringLiteral("qwen"));
  EXPECT_FALSE(store.Chosen());
  EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/qwen")));

  // This folder lies beside the store's root, so "../outside" would really reach it if the id were
  // joined to the path unchecked.
  WriteBytes(Path("outside/keep.txt"), "keep");
  for (const char* id : {"../outside", "..", "", "a/b"}) {
    EXPECT_THROW(store.Remove(QString::fromUtf8(id)), std::invalid_argument) << id;
  }
  EXPECT_TRUE(QFileInfo::exists(Path("outside/keep.txt")));
  // Clearing a choice that is already empty must pass without an exception.
  store.Choose(std::nullopt);
}

}  // namespace
