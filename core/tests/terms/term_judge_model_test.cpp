/*
 * Checks the yes-or-no question put to a language model about a heard word, the reading of its
 * answer, and the fixed data describing the model file. The prompt demands a single word, and the
 * verdict accepts what begins like a yes. Texts are compared exactly, so a change of wording or
 * punctuation in the prompt fails here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(TermJudge, PromptIsTheExactQuestion) {
  const Value answer = call_json(pelko_term_judge_prompt, {{"word", "кубер"}, {"term", "Kubernetes"}, {"phrase", "разверни это в кубере"}});
  EXPECT_EQ(answer, (Value{{"instruction", "Ты определяешь, о чём идёт речь. Отвечай ровно одним словом: да или нет."},
                           {"question",
                            "Фраза: «разверни это в кубере»\nВ этой фразе слово «кубер» означает Kubernetes — название из мира "
                            "программирования и техники? Ответь «да» или «нет»."}}));
  // The phrase goes in untouched: its own quotation marks, line break and trailing space survive,
  // which doubles the opening mark.
  const Value unchanged = call_json(pelko_term_judge_prompt, {{"word", "w"}, {"term", "t"}, {"phrase", "«a»\n b "}});
  EXPECT_TRUE(unchanged["question"].get<std::string>().starts_with("Фраза: ««a»\n b »\n")) << unchanged.dump();
  EXPECT_EQ(call(pelko_term_judge_prompt, R"({"word":"a","term":null,"phrase":"b"})"), std::nullopt);
}

TEST(TermJudge, VerdictAgreesOnlyOnDa) {
  // The answer is trimmed and its case ignored, then its beginning decides. That is why "дам"
  // agrees although it is another word, and "«да»" does not, as it starts with a quotation mark.
  const std::pair<const char*, bool> cases[] = {
      {"Да", true},   {" да.", true},   {"ДА", true},  {"да, это термин", true}, {"дам", true},
      {"Нет", false}, {"нет", false},   {"", false},   {"yes", false},           {"«да»", false},
  };
  for (const auto& [answer, agrees] : cases) {
    EXPECT_EQ(call_json(pelko_term_judge_verdict, {{"answer", answer}}), (Value{{"agrees", agrees}})) << answer;
  }
  EXPECT_EQ(call(pelko_term_judge_verdict, R"({"answer":1})"), std::nullopt);
}

TEST(TermJudge, ManifestAndLimits) {
  const Value manifest = call_json(pelko_term_judge_model_manifest, Value());
  const std::string source = manifest["sourceURL"];
  EXPECT_TRUE(source.starts_with("https://") && source.ends_with("/intelligence/term-judge/term-judge-qwen3-1.7b-v1/"));
  const Value& file = manifest["files"][0];
  // The file's address is the source address with the name appended, so the source must keep its
  // closing slash.
  EXPECT_EQ(file["url"], source + "term-judge-qwen3-1.7b-v1-q8_0.gguf");
  EXPECT_EQ(file["bytes"], 1834426496);
  // A SHA-256 digest is 32 bytes, hence 64 hexadecimal digits.
  EXPECT_EQ(file["sha256"].get<std::string>().size(), 64u);
  EXPECT_EQ(manifest["sourceRevision"].get<std::string>().size(), 40u);
  EXPECT_EQ(manifest["languages"], (Value{"ru", "uk", "en"}));
  EXPECT_EQ(manifest["adapter"], "qwen");
  EXPECT_TRUE(manifest["approximateSpeedHint"].is_null());
  EXPECT_EQ(call(pelko_term_judge_limits, nullptr), R"({"maximumAnswerTokens":2,"timeoutSeconds":10})");
}

}  // namespace
}  // namespace pelko::testing
