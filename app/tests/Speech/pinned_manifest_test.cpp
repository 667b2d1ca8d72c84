/*
 * Parses, rewrites and renders pinned model manifests, and checks what the credits and licence
 * text make of them. The tests start from one valid JSON object, change a key or the file list,
 * and send the dumped text through the real parser, so a different result can be traced to that
 * one change. A parsed manifest is then followed onward: to download addresses, to its written
 * JSON, and to the links that the legal texts show.
 */
#include <nlohmann/json.hpp>

#include <limits>

#include "Foundation/Network/NetworkSettings.h"
#include "Foundation/PinnedModelManifest.h"
#include "Speech/ModelDownload.h"
#include "Speech/PinnedModelLegal.h"

namespace {

using Json = nlohmann::json;

// Length and case both matter: the table below expects a revision of 39 characters, or one in
// upper case, to be refused, and the same goes for a digest of 63.
const std::string kRevision(40, 'a');
const std::string kDigest(64, 'b');

// Holds just the keys that parsing cannot be tested without here; licence, addresses and
// modifications are left out, so tests add them when they matter. Json::array is spelled out
// because nlohmann reads a braced list of pairs that begin with a string as an object, and the
// file list has to stay an array even with one entry.
Json Valid() {
  return {{"id", "parakeet"},
          {"repository", "maker/parakeet-onnx"},
          {"revision", kRevision},
          {"cacheFolder", "ModelsRegistry"},
          {"modelDirectory", "parakeet-v1"},
          {"files", Json::array({{{"path", "encoder.int8.onnx"}, {"bytes", 10}, {"sha256", kDigest}}})}};
}

// Goes through text on purpose: the parser sees what a file would hold. The dump keeps 10.0 apart
// from 10, which the "written as a real" case relies on.
std::optional<PinnedModelManifest> Parse(const Json& json) { return PinnedModelManifest::Parse(QString::fromStdString(json.dump())); }

// Replaces the whole file list and gives each entry an acceptable size and digest, so only the
// paths can decide the result.
Json WithFiles(std::initializer_list<const char*> paths) {
  Json json = Valid();
  json["files"] = Json::array();
  for (const char* path : paths) json["files"].push_back({{"path", path}, {"bytes", 1}, {"sha256", kDigest}});
  return json;
}

TEST(PinnedModelManifest, StrictParseRefusesHostileOrBrokenManifests) {
  struct Case {
    const char* name;
    Json json;
    bool valid;
  };
  // Assigning through the key also adds it when it is absent, which is how downloadBase gets in.
  // Each call starts from a fresh Valid(), so no case sees another's change.
  const auto with = [](const char* key, Json value) {
    Json json = Valid();
    json[key] = std::move(value);
    return json;
  };
  const auto fileWith = [](const char* key, Json value) {
    Json json = Valid();
    json["files"][0][key] = std::move(value);
    return json;
  };
  // A backslash counts as a separator, so "sub\a.bin" passes while "\a.bin" is refused as
  // absolute. Sizes must be positive whole numbers: 10 passes, 0, 10.5 and 10.0 do not, and the
  // largest unsigned 64-bit value is refused too, being above what a signed 64-bit count can hold.
  // A null download base is accepted just like an absent one.
  const Case cases[] = {
      {"the valid manifest", Valid(), true},
      {"no files", with("files", Json::array()), false},
      {"files not an array", with("files", "x"), false},
      {"duplicate paths", WithFiles({"a.bin", "a.bin"}), false},
      {"paths differing in case are distinct", WithFiles({"a.bin", "A.bin"}), true},
      {"a backslash separates segments", WithFiles({"sub\\a.bin"}), true},
      {"'..' between segments", WithFiles({"a/../b.bin"}), false},
      {"absolute path", WithFiles({"/a.bin"}), false},
      {"backslash-absolute path", WithFiles({"\\a.bin"}), false},
      {"drive colon", WithFiles({"c:a.bin"}), false},
      {"empty segment", WithFiles({"a//b.bin"}), false},
      {"zero bytes", fileWith("bytes", 0), false},
      {"bytes with a fraction", fileWith("bytes", 10.5), false},
      {"bytes written as a real", fileWith("bytes", 10.0), false},
      {"bytes past 64 bits", fileWith("bytes", std::numeric_limits<std::uint64_t>::max()), false},
      {"upper-case digest", fileWith("sha256", std::string(64, 'B')), false},
      {"short digest", fileWith("sha256", std::string(63, 'b')), false},
      {"a file that is not an object", with("files", Json::array({"a.bin"})), false},
      {"upper-case revision", with("revision", std::string(40, 'A')), false},
      {"short revision", with("revision", std::string(39, 'a')), false},
      {"repository with three parts", with("repository", "a/b/c"), false},
      {"identifier '..'", with("modelDirectory", ".."), false},
      {"identifier with a slash", with("cacheFolder", "a/b"), false},
      {"identifier of Cyrillic letters and digits", with("modelDirectory", "модель-2_v.1"), true},
      {"download base without a final slash", with("downloadBase", "https://models.example"), false},
      {"download base over http", with("downloadBase", "http://models.example/"), false},
      {"download base https", with("downloadBase", "https://models.example/"), true},
      {"null download base", with("downloadBase", nullptr), true},
      {"not an object", Json::array({1}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.json).has_value(), c.valid) << c.name;
  // Text that is not JSON gives an empty result without throwing, unlike the well-formed object
  // with a wrong kind of value checked next.
  EXPECT_FALSE(PinnedModelManifest::Parse(QStringLiteral("{not json")));
  // A key of the wrong kind is the JSON library's failure, which readers take for no manifest.
  EXPECT_THROW(Parse(with("id", 5)), nlohmann::json::exception);
}

TEST(PinnedModelManifest, WritesEveryKeyInOrderAndReadsBackEqual) {
  Json json = Valid();
  json["downloadBase"] = "https://models.example/";
  // Only "en" survives parsing: the empty text and the number are dropped without refusing the
  // manifest. That leaves one entry, and asking for "ru" falls back to the English text.
  json["modifications"] = {{"ru", ""}, {"en", "quantised"}, {"uk", 3}};
  const auto manifest = Parse(json);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->Modifications.size(), 1);
  EXPECT_EQ(manifest->ModificationFor(QStringLiteral("ru")), QStringLiteral("quantised"));
  EXPECT_EQ(manifest->UrlFor(manifest->Files[0]), QStringLiteral("https://models.example/encoder.int8.onnx"));
  // Pins the key order and the defaults: the absent licence and addresses are written as empty
  // strings, the absent modification as null.
  EXPECT_EQ(manifest->ToJsonText().toStdString(),
            R"({"id":"parakeet","repository":"maker/parakeet-onnx","revision":")" + kRevision +
                R"(","cacheFolder":"ModelsRegistry","modelDirectory":"parakeet-v1","license":"","originalURL":"",)"
                R"("convertedURL":"","files":[{"path":"encoder.int8.onnx","bytes":10,"sha256":")" + kDigest +
                R"("}],"downloadBase":"https://models.example/","modification":null,"modifications":{"en":"quantised"}})");
  EXPECT_EQ(PinnedModelManifest::Parse(manifest->ToJsonText()), manifest);
  // A file name goes into its address percent-encoded, level by level.
  PinnedModelManifest named = *manifest;
  // The slash stays a separator while the space becomes %20, "?" %3F, "#" %23 and "%" %25. Left as
  // they are, "?" would begin a query and "#" a fragment, cutting the file name short.
  named.Files[0].Path = QStringLiteral("sub/a b?#%.onnx");
  EXPECT_EQ(named.UrlFor(named.Files[0]), QStringLiteral("https://models.example/sub/a%20b%3F%23%25.onnx"));
  // Without a download base the manifest is valid but has no addresses.
  EXPECT_FALSE(Parse(Valid())->UrlFor(manifest->Files[0]));
}

// Without a manifest the credits link the default archive; with one they name its build, licence
// and the modification in the asked language, falling back to English.
TEST(PinnedModelLegal, AttributionLinksFollowTheManifest) {
  using Links = QMap<QString, QString>;
  EXPECT_EQ(PinnedModelLegal::AttributionLinks(std::nullopt, QStringLiteral("ru")),
            (Links{{QStringLiteral("parakeetConverted"), ModelDownload::Parakeet().Url},
                   {QStringLiteral("sileroSource"), NetworkSettings::VoiceActivitySourcePage()}}));

  Json json = Valid();
  json["license"] = "CC-BY-4.0";
  json["convertedURL"] = "https://models.example/parakeet";
  json["modifications"] = {{"ru", ""}, {"en", "fine-tuned"}};
  const auto manifest = Parse(json);
  ASSERT_TRUE(manifest);
  // The maps are compared whole, so a surplus link fails as well as a missing one. The Russian
  // text is empty, hence the English "fine-tuned".
  EXPECT_EQ(PinnedModelLegal::AttributionLinks(manifest, QStringLiteral("ru")),
            (Links{{QStringLiteral("parakeetConverted"), QStringLiteral("https://models.example/parakeet")},
                   {QStringLiteral("sileroSource"), NetworkSettings::VoiceActivitySourcePage()},
                   {QStringLiteral("parakeetBuildName"), QStringLiteral("maker/parakeet-onnx")},
                   {QStringLiteral("parakeetBuildLicense"), QStringLiteral("CC-BY-4.0")},
                   {QStringLiteral("parakeetModification"), QStringLiteral("fine-tuned")}}));

  // No converted address and no modification text in any language.
  const auto bare = PinnedModelLegal::AttributionLinks(Parse(Valid()), QStringLiteral("uk"));
  // An empty converted address leaves the default link in place, and the modification key is
  // absent rather than present with an empty value.
  EXPECT_EQ(bare.value(QStringLiteral("parakeetConverted")), ModelDownload::Parakeet().Url);
  EXPECT_FALSE(bare.contains(QStringLiteral("parakeetModification")));
}

TEST(PinnedModelLegal, OnlyAnAbsoluteHttpsOriginalReplacesTheBuiltInLink) {
  const QString builtIn = NetworkSettings::RecognitionOriginalPage();
  // The built-in address occurs three times, twice as a Markdown link target and once bare. Only
  // the two in parentheses are replaced; the bare one stays as it was.
  const QString text = QStringLiteral("Original: [page](") + builtIn + QStringLiteral("). Again: [p](") + builtIn +
                       QStringLiteral(") and bare ") + builtIn + QStringLiteral(".");
  const auto with = [](const char* original) {
    Json json = Valid();
    json["originalURL"] = original;
    return Parse(json);
  };
  EXPECT_EQ(PinnedModelLegal::WithOriginalLink(text, with("https://models.example/tdt")),
            QStringLiteral("Original: [page](https://models.example/tdt). Again: [p](https://models.example/tdt) and bare ") +
                builtIn + QStringLiteral("."));

  // Refused in turn for plain http, a missing scheme, being empty, and having no host. In each
  // case the text comes back unchanged.
  for (const char* original : {"http://models.example/tdt", "models.example/tdt", "", "https://"}) {
    SCOPED_TRACE(original);
    EXPECT_EQ(PinnedModelLegal::WithOriginalLink(text, with(original)), text);
  }
  EXPECT_EQ(PinnedModelLegal::WithOriginalLink(text, std::nullopt), text);
}

}  // namespace
