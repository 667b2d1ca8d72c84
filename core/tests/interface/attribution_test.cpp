/*
 * Checks the calls that write licence credits as Markdown: the full credits page, the paragraph
 * for translation models and the card of one local model. The helpers glue JSON fragments into a
 * request, so a test can add or leave out single fields. They expect a request that parses and is
 * answered; refused requests go to the call directly and must bring no answer. Many results are
 * compared word for word, so a change to the credit wording has to be repeated here. The page is a
 * list whose first entries belong to the recognition engine, with translation and local models
 * after them.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

// A fragment without outer braces or an outer comma: whoever joins it to other fields must supply
// the comma.
const std::string onnx_links = R"("engine":"onnx","links":{"parakeetConverted":"https://p","sileroSource":"https://s"})";
const std::string cc_by = "https://creativecommons.org/licenses/by/4.0/";
const std::string apache = "https://www.apache.org/licenses/LICENSE-2.0";

// Takes the inside of the request object and adds the braces. The value() call needs text that
// parses, so broken JSON does not belong here.
json::Value credits(const std::string& fields) {
  return call_json(pelko_attribution_all_credits, json::parse("{" + fields + "}").value());
}

// The manifests argument is raw JSON and may be "null" as well as a list. The answer is a JSON
// string, which get unwraps so that it compares as plain text.
std::string translation(const std::string& manifests) {
  return call_json(pelko_attribution_translation,
                   json::parse(R"({"language":"en","manifests":)" + manifests + "}").value())
      .get<std::string>();
}

// The manifest goes in as raw JSON, so a test decides which keys are present, null or absent.
std::string local_model(const std::string& manifest, const char* language = "en") {
  return call_json(pelko_attribution_intelligence,
                   json::parse(std::string(R"({"language":")") + language + R"(","manifest":)" + manifest + "}").value())
      .get<std::string>();
}

TEST(AttributionAllCredits, CreditsTheEnginesModelsInTheInterfaceLanguage) {
  const auto english = credits(R"("language":"en",)" + onnx_links);
  // The ONNX engine brings three credits in a fixed order: recognition, voice activity, speaker
  // embeddings. Later tests count on this and look for added entries from index 3.
  ASSERT_EQ(english.size(), 3u);
  // The parakeetConverted address must end up behind the converted snapshot, while the link to the
  // original model is fixed text.
  EXPECT_EQ(english[0],
            "**Speech recognition.** Parakeet TDT 0.6B v3, created by NVIDIA Corporation. Licensed under [CC BY 4.0](" +
                cc_by +
                "). Modified by k2-fsa (sherpa-onnx): converted to ONNX and quantized to int8. Original: "
                "[huggingface.co/nvidia/parakeet-tdt-0.6b-v3](https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3). "
                "Converted snapshot: [sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8](https://p). This project is not "
                "affiliated with or endorsed by NVIDIA Corporation or k2-fsa.");
  EXPECT_EQ(english[1],
            "**Voice activity detection.** Silero VAD, created by Silero Team. MIT License. The model is used "
            "unmodified, in the ONNX format. Source: [github.com/snakers4/silero-vad](https://s). This project is not "
            "affiliated with or endorsed by Silero Team.");
  EXPECT_TRUE(english[2].get<std::string>().starts_with("**Speaker embeddings.** WeSpeaker CAM++ (VoxCeleb)"));
  // Language codes are matched exactly. A region suffix, capitals, an unknown code or an empty one
  // falls back to English instead of being refused.
  for (const char* language : {"ru-RU", "RU", "ua", ""}) {
    EXPECT_EQ(credits(std::string(R"("language":")") + language + "\"," + onnx_links), english) << language;
  }
  const auto russian = credits(R"("language":"ru",)" + onnx_links);
  EXPECT_TRUE(russian[0].get<std::string>().starts_with("**Распознавание речи.** Parakeet TDT 0.6B v3, создано"));
  EXPECT_TRUE(russian[0].get<std::string>().ends_with(
      "Проект не аффилирован с NVIDIA Corporation или k2-fsa и не одобрен ими."));
  EXPECT_TRUE(credits(R"("language":"uk",)" + onnx_links)[1].get<std::string>().starts_with(
      "**Визначення голосової активності.**"));
  // A null engine selects the Core ML credits. These need other links than ONNX, sileroConverted
  // and ctcConverted instead of sileroSource, and add the term vocabulary and the term judge,
  // which makes five entries.
  const auto coreml = credits(
      R"("language":"en","links":{"parakeetConverted":"P","sileroConverted":"S","ctcConverted":"C"},"engine":null)");
  ASSERT_EQ(coreml.size(), 5u);
  EXPECT_TRUE(coreml[0].get<std::string>().find("Converted snapshot: [FluidInference/parakeet-tdt-0.6b-v3-coreml](P)") !=
              std::string::npos);
  EXPECT_TRUE(coreml[2].get<std::string>().starts_with("**Term vocabulary.**"));
  EXPECT_TRUE(coreml[4].get<std::string>().starts_with("**Term judge model.** Qwen3-1.7B, created by Alibaba Cloud"));
}

TEST(AttributionAllCredits, NamesTheOwnRecognitionBuild) {
  struct Case {
    const char* fields;
    const char* needle;
  };
  // With a modification but no build name, ONNX still credits the usual converted snapshot. Core
  // ML takes the modification alone as a sign of an own build and falls back to a default build
  // label. A build licence of CC-BY-4.0 adds no sentence, while "Proprietary" adds one about
  // ownership. The needles run on into "This project" to prove what stands, or does not stand,
  // between the link and the disclaimer.
  const Case cases[] = {
      // The ONNX engine names its own build only with a build name.
      {R"("engine":"onnx","links":{"parakeetConverted":"P","sileroSource":"S","parakeetModification":"pruned"})",
       "Converted snapshot: [sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8](P)."},
      {R"("engine":"onnx","links":{"parakeetConverted":"P","sileroSource":"S","parakeetModification":"pruned","parakeetBuildName":"B"})",
       "Modifications: pruned. Original: [huggingface.co/nvidia/parakeet-tdt-0.6b-v3]"
       "(https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3). Build: [B](P). This project"},
      {R"("engine":"coreml","links":{"parakeetConverted":"P","sileroConverted":"S","ctcConverted":"C","parakeetModification":"pruned"})",
       "Build: [harnwick/parakeet-tdt-0.6b-v3](P). This project"},
      {R"("engine":"coreml","links":{"parakeetConverted":"P","sileroConverted":"S","ctcConverted":"C","parakeetModification":"m","parakeetBuildLicense":"CC-BY-4.0"})",
       "(P). This project"},
      {R"("engine":"coreml","links":{"parakeetConverted":"P","sileroConverted":"S","ctcConverted":"C","parakeetModification":"m","parakeetBuildLicense":"Proprietary"})",
       "(P). The weights of this build are the property of Harnwick and are distributed under the application's "
       "terms. This project"},
  };
  for (const auto& c : cases) {
    const auto answer = credits(std::string(R"("language":"en",)") + c.fields);
    // Recognition is the first credit, so the search is limited to that entry. The whole entry is
    // printed on failure because the needle alone would not show what was written instead.
    EXPECT_NE(answer[0].get<std::string>().find(c.needle), std::string::npos) << c.fields << "\n" << answer[0];
  }
}

TEST(AttributionAllCredits, RefusesMissingAddressesAndMalformedKeys) {
  // Every element is made a std::string because the loop deduces one type from the braces; mixing
  // in plain literals would not compile. Among the refusals, capitals in "ONNX" do not name the
  // engine, an optional build name must still be text when given, and one malformed manifest
  // refuses the whole page even when the one before it is good.
  for (const std::string& fields : {
           std::string(R"("language":"en","engine":"onnx","links":{"parakeetConverted":"P"})"),
           std::string(R"("language":"en","engine":"onnx","links":{"parakeetConverted":"P","sileroSource":5})"),
           std::string(R"("language":"en","links":{"parakeetConverted":"P","sileroSource":"S"})"),
           std::string(R"("language":"en","engine":"ONNX","links":{"parakeetConverted":"P","sileroSource":"S"})"),
           std::string(R"("language":"en","engine":1,"links":{"parakeetConverted":"P","sileroSource":"S"})"),
           std::string(R"("language":"en","engine":"onnx","links":{"parakeetConverted":"P","sileroSource":"S","parakeetBuildName":7})"),
           std::string(R"("language":"en","engine":"onnx","links":[])"),
           std::string(R"("engine":"onnx","links":{"parakeetConverted":"P","sileroSource":"S"})"),
           std::string(R"("language":"en",)") + onnx_links + R"(,"manifests":{})",
           std::string(R"("language":"en",)") + onnx_links + R"(,"manifests":[{"id":"a","license":"MIT","sourceURL":"u"}])",
           std::string(R"("language":"en",)") + onnx_links +
               R"(,"manifests":[{"id":"a","license":"MIT","sourceURL":"u","sourceRevision":"r"},)"
               R"({"id":"b","license":1,"sourceURL":"u","sourceRevision":"r"}])",
           std::string(R"("language":"en",)") + onnx_links + R"(,"intelligenceManifests":{})",
           std::string(R"("language":"en",)") + onnx_links + R"(,"intelligenceManifest":{"displayName":"Q","license":"MIT"})",
       }) {
    EXPECT_FALSE(call(pelko_attribution_all_credits, "{" + fields + "}")) << fields;
  }
}

TEST(AttributionTranslation, NamesAndLinksEachModel) {
  // Builds one manifest as text. The values are not escaped, so they must hold no quotes or
  // backslashes.
  const auto model = [](const char* id, const char* license, const char* url, const char* revision) {
    return std::string(R"({"id":")") + id + R"(","license":")" + license + R"(","sourceURL":")" + url +
           R"(","sourceRevision":")" + revision + "\"}";
  };
  // Having no models is not an error: an empty list and null both give empty text.
  EXPECT_EQ(translation("[]"), "");
  EXPECT_EQ(translation("null"), "");
  // The four manifests cover the ways a link is built. For x the revision is appended to the
  // address. For y the address already ends in its revision, which must not be added twice, and
  // the licence in another spelling still counts as the same. For z no model name follows the
  // organisation, so the id is shown and the trailing slash dropped. For w the empty revision
  // leaves the address as it is.
  const std::string list =
      "[" + model("x", "CC-BY-4.0", "https://h/Helsinki-NLP/opus-mt-en-ru", "r1") + "," +
      model("y", "cc by 4.0", "https://h/Helsinki-NLP/opus-mt-en-de/tree/r2", "r2") + "," +
      model("z", "CC-BY-4.0", "https://h/Helsinki-NLP/", "r3") + "," + model("w", "MIT", "https://h/m/opus-mt-x", "") + "]";
  // The first three models share one paragraph. The fourth, with another licence and another path,
  // gets a line of its own after a blank line.
  EXPECT_EQ(translation(list),
            "**Translation models.** OPUS-MT, created by the Language Technology Research Group at the University of "
            "Helsinki (Helsinki-NLP). Models used: [opus-mt-en-ru](https://h/Helsinki-NLP/opus-mt-en-ru/tree/r1), "
            "[opus-mt-en-de](https://h/Helsinki-NLP/opus-mt-en-de/tree/r2), [z](https://h/Helsinki-NLP/tree/r3). "
            "Licensed under [CC BY 4.0](" + cc_by +
            "). Modified by Harnwick: converted to the CTranslate2 format and quantized to int8. The weights were not "
            "retrained. The project is not affiliated with the University of Helsinki.\n\n"
            "opus-mt-x \u2014 MIT \u2014 https://h/m/opus-mt-x");
  // The page credits one model per id, sorted by id; the translation entry takes the list as it is.
  const std::string twice = "[" + model("b", "MIT", "https://h/two", "q1") + "," + model("a", "MIT", "https://h/one", "q1") +
                            "," + model("b", "MIT", "https://h/three", "q1") + "]";
  // All three models appear in the order given, the repeated id b included.
  EXPECT_EQ(translation(twice),
            "two \u2014 MIT \u2014 https://h/two/tree/q1\n\none \u2014 MIT \u2014 https://h/one/tree/q1\n\n"
            "three \u2014 MIT \u2014 https://h/three/tree/q1");
  const auto page = credits(R"("language":"en",)" + onnx_links + R"(,"manifests":)" + twice);
  // Three engine credits plus one entry: the translation models share a single entry however many
  // there are.
  ASSERT_EQ(page.size(), 4u);
  // For the repeated id b the first manifest wins, so "two" stays and "three" is dropped. Sorting
  // then puts a, which is "one", in front.
  EXPECT_EQ(page[3], "one \u2014 MIT \u2014 https://h/one/tree/q1\n\ntwo \u2014 MIT \u2014 https://h/two/tree/q1");
  // The language is required even when there is nothing to credit, and a list entry that is not an
  // object refuses the request.
  EXPECT_FALSE(call(pelko_attribution_translation, R"({"manifests":[]})"));
  EXPECT_FALSE(call(pelko_attribution_translation, R"({"language":"en","manifests":[5]})"));
}

TEST(AttributionIntelligence, CreditsALocalModel) {
  // With no creator given, a default one is named, both as the author and in the disclaimer. With
  // no modification given, the weights are called unmodified and sourceURL counts as the original.
  // The licence id is turned into a readable name with a link.
  EXPECT_EQ(local_model(R"({"displayName":"Qwen3","license":"apache-2.0","sourceURL":"https://q"})"),
            "**Local style-rewrite model.** Qwen3, created by Alibaba Cloud (Qwen Team). Licensed under [Apache 2.0](" +
                apache +
                "). Weights were not modified. Original: [https://q](https://q). This project is not affiliated with "
                "or endorsed by Alibaba Cloud (Qwen Team).");
  // Once a modification is given, sourceURL is credited as the build used and originalURL as the
  // original. The MIT licence is written without a link.
  EXPECT_EQ(local_model(R"({"displayName":"M","license":"MIT","sourceURL":"https://b","creator":"Me","modification":"Tuned.","originalURL":"https://o"})"),
            "**Local style-rewrite model.** M, created by Me. Licensed under MIT. Tuned. Original: [https://o](https://o). "
            "Build used: [https://b](https://b). This project is not affiliated with or endorsed by Me.");
  // A null creator counts as absent. A modification without originalURL leaves out the original
  // altogether, so the build is not passed off as the original. "Apache 2.0" gets the same link as
  // "apache-2.0".
  EXPECT_EQ(local_model(R"({"displayName":"M","license":"Apache 2.0","sourceURL":"https://b","creator":null,"modification":"Tuned."})"),
            "**Local style-rewrite model.** M, created by Alibaba Cloud (Qwen Team). Licensed under [Apache 2.0](" +
                apache + "). Tuned. Build used: [https://b](https://b). This project is not affiliated with or endorsed "
                "by Alibaba Cloud (Qwen Team).");
  // The defaults for creator and modification apply in Ukrainian too, with the sentences
  // translated and the name kept.
  EXPECT_EQ(local_model(R"({"displayName":"M","license":"MIT","sourceURL":"https://b"})", "uk"),
            "**Локальна модель стилізації.** M, створено Alibaba Cloud (Qwen Team). Ліцензія MIT. Ваги не змінювалися. "
            "Оригінал: [https://b](https://b). Проєкт не афілійований з Alibaba Cloud (Qwen Team) і не схвалений нею.");
  // An absent or null creator is fine, but a number is refused. The address, the manifest and the
  // language are required.
  for (const char* request : {R"({"language":"en","manifest":{"displayName":"M","license":"MIT","sourceURL":"u","creator":5}})",
                              R"({"language":"en","manifest":{"displayName":"M","license":"MIT"}})",
                              R"({"language":"en","manifest":null})", R"({"language":"en"})",
                              R"({"manifest":{"displayName":"M","license":"MIT","sourceURL":"u"}})"}) {
    EXPECT_FALSE(call(pelko_attribution_intelligence, request)) << request;
  }
}

TEST(AttributionAllCredits, ListsLocalModelsOncePerIdWithoutTheTermJudge) {
  const std::string judge = R"({"id":"term-judge-qwen3-1.7b-v1","displayName":"J","license":"MIT","sourceURL":"j"})";
  // The list and the single manifest are pooled, which gives five models: z, the judge, two
  // without an id, and b.
  const auto page = credits(
      R"("language":"en",)" + onnx_links +
      R"(,"intelligenceManifests":[{"id":"z","displayName":"Z","license":"MIT","sourceURL":"z"},)" + judge +
      R"(,{"displayName":"First","license":"MIT","sourceURL":"f"},{"displayName":"Second","license":"MIT","sourceURL":"s"}],)"
      R"("intelligenceManifest":{"id":"b","displayName":"B","license":"MIT","sourceURL":"b"})");
  // Three engine credits and three local models. The judge is left out, and the two manifests
  // without an id count as the same one, so "First" stays and "Second" goes. Sorted by id, the
  // missing id comes before b and z.
  ASSERT_EQ(page.size(), 6u);
  EXPECT_TRUE(page[3].get<std::string>().starts_with("**Local style-rewrite model.** First,"));
  EXPECT_TRUE(page[4].get<std::string>().starts_with("**Local style-rewrite model.** B,"));
  EXPECT_TRUE(page[5].get<std::string>().starts_with("**Local style-rewrite model.** Z,"));
  // Its own card names the judge for what it does.
  EXPECT_TRUE(local_model(judge).starts_with("**Term judge model.** J,"));
  EXPECT_TRUE(local_model(judge, "ru").starts_with("**Модель судьи терминов.** J,"));
  EXPECT_TRUE(local_model(judge, "uk").starts_with("**Модель судді термінів.** J,"));
}

}  // namespace
}  // namespace pelko::testing
