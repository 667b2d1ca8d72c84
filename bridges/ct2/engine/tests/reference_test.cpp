// The forward pass and decoding against the generator's float64 reference: logits of every
// greedy step, the greedy and beam search hypotheses with their scores, for post-norm, pre-norm
// and int8-stored models.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "decoding.h"
#include "model_config.h"
#include "model_file.h"
#include "transformer.h"
#include "translator.h"

namespace {

using namespace pelko::ct2;

constexpr int kEnd = 0;
constexpr int kStart = 1;  // "<s>" is not in the vocabulary: the unknown token starts decoding

// Parsed on the first call and kept until the process ends, so tests may hold references into it.
// It is const, and indexing a const object with an absent key is undefined, so each key used must
// be in the fixture.
const nlohmann::json& reference() {
  static const nlohmann::json json = [] {
    std::ifstream file(PELKO_CT2_FIXTURES "/reference.json");
    return nlohmann::json::parse(file);
  }();
  return json;
}

// Without a Compute argument the model loads with the default settings. The epsilon comes from the
// folder's configuration rather than from model.bin.
std::unique_ptr<Transformer> load(const std::string& name) {
  const std::string folder = std::string(PELKO_CT2_FIXTURES "/") + name;
  return Transformer::load(ModelFile::read(folder + "/model.bin"), read_config(folder).layer_norm_epsilon);
}

// The parameter serves twice: as the fixture's folder name and as its key under "models" in the
// reference.
class Reference : public ::testing::TestWithParam<std::string> {};

TEST_P(Reference, LogitsOfEveryGreedyStep) {
  const auto model = load(GetParam());
  for (const auto& source : reference()["models"][GetParam()]) {
    const EncoderMemory memory = model->encode(source["source_ids"].get<std::vector<int>>());
    // One cache for the one sequence decoded; it is handed to every step, so the steps must run in
    // order from 0.
    std::vector<DecoderCache> caches{model->empty_cache()};
    std::vector<float> logits;
    std::vector<int> inputs = {kStart};
    // The inputs are the reference's tokens, not the model's own choices, so a wrong step cannot
    // change what later steps are fed.
    for (const int token : source["greedy"]["tokens"]) inputs.push_back(token);
    const auto& steps = source["greedy"]["logits"];
    // One row of logits per input: n tokens after the start token make n + 1 steps.
    ASSERT_EQ(steps.size(), inputs.size());
    for (size_t step = 0; step < steps.size(); ++step) {
      model->decode_step(memory, {inputs[step]}, step, caches, logits);
      ASSERT_EQ(logits.size(), steps[step].size());
      for (size_t v = 0; v < logits.size(); ++v)
        ASSERT_NEAR(logits[v], steps[step][v].get<double>(), 1e-5) << "step " << step << " token " << v;
    }
  }
}

void expect_hypotheses(const std::vector<Hypothesis>& got, const nlohmann::json& expected) {
  // A failed ASSERT returns from this helper only, which protects the indexing below; the calling
  // test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].tokens, expected[i]["tokens"].get<std::vector<int>>()) << i;
    EXPECT_NEAR(got[i].score, expected[i]["score"].get<double>(), 1e-5) << i;
  }
}

TEST_P(Reference, GreedyAndBeamSearch) {
  const auto model = load(GetParam());
  for (const auto& source : reference()["models"][GetParam()]) {
    const EncoderMemory memory = model->encode(source["source_ids"].get<std::vector<int>>());
    DecodingOptions options;
    options.beam_size = 1;
    // The reference keeps a single greedy hypothesis, wrapped in an array here to fit the list the
    // helper compares.
    expect_hypotheses(decode(*model, memory, kStart, kEnd, options), nlohmann::json::array({source["greedy"]}));
    options.beam_size = options.num_hypotheses = 4;
    expect_hypotheses(decode(*model, memory, kStart, kEnd, options), source["beam"]);
    // Without a length penalty the search ends once the best beam has finished.
    options.num_hypotheses = 2;
    // beam_size is still 4 from the search above, so two hypotheses are asked of four beams.
    options.length_penalty = 0;
    expect_hypotheses(decode(*model, memory, kStart, kEnd, options), source["beam_no_penalty"]);
  }
}

// Sharing the work out (the beam's rows, the products' columns) changes no sum: the same beams
// to the last bit, in float32 and in int8.
TEST_P(Reference, ThreadsGiveTheSameBeams) {
  const std::string folder = std::string(PELKO_CT2_FIXTURES "/") + GetParam();
  const ModelFile file = ModelFile::read(folder + "/model.bin");
  const float epsilon = read_config(folder).layer_norm_epsilon;
  for (const bool int8 : {false, true}) {
    // The two models differ only in the last member, the number of threads.
    const auto one = Transformer::load(file, epsilon, Compute{int8, false, 1});
    const auto three = Transformer::load(file, epsilon, Compute{int8, false, 3});
    for (const auto& source : reference()["models"][GetParam()]) {
      const auto ids = source["source_ids"].get<std::vector<int>>();
      DecodingOptions options;
      options.beam_size = options.num_hypotheses = 4;
      const auto expected = decode(*one, one->encode(ids), kStart, kEnd, options);
      const auto got = decode(*three, three->encode(ids), kStart, kEnd, options);
      ASSERT_EQ(got.size(), expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].tokens, expected[i].tokens) << int8 << " " << i;
        // Exact on purpose, with no tolerance: float32 addition depends on its order, so a sum
        // split differently between threads could differ in its last bits.
        EXPECT_EQ(got[i].score, expected[i].score) << int8 << " " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Reference, ::testing::Values("post_f32", "post_int8", "pre_f32"));

TEST(Decoding, LengthLimitsAndStopping) {
  const auto model = load("post_f32");
  const auto& source = reference()["models"]["post_f32"][2];
  const EncoderMemory memory = model->encode(source["source_ids"].get<std::vector<int>>());
  const size_t natural = source["greedy"]["tokens"].size();
  // The callback check at the end expects two tokens, which a shorter natural output could not
  // give.
  ASSERT_GE(natural, 2u);
  for (const size_t beam : {1u, 3u}) {
    DecodingOptions options;
    options.beam_size = beam;
    options.max_length = 1;
    for (const auto& hypothesis : decode(*model, memory, kStart, kEnd, options))
      EXPECT_EQ(hypothesis.tokens.size(), 1u);
    options.max_length = 256;
    options.min_length = natural + 3;
    // Forces the search past its natural end. With a natural length of 5, min_length is 8 and at
    // least 7 tokens are required, one fewer than the option.
    EXPECT_GE(decode(*model, memory, kStart, kEnd, options)[0].tokens.size(), natural + 2);
  }
  DecodingOptions greedy;
  greedy.beam_size = 1;
  std::vector<size_t> steps;
  greedy.on_token = [&](size_t step, int) {
    steps.push_back(step);
    // True at step 0 lets decoding go on, false at step 1 ends it. The token of the refusing step
    // is kept, hence two tokens and two calls.
    return step < 1;
  };
  EXPECT_EQ(decode(*model, memory, kStart, kEnd, greedy)[0].tokens.size(), 2u);
  EXPECT_EQ(steps, (std::vector<size_t>{0, 1}));
}

TEST(Translator, MapsPiecesAndTruncatesLongSources) {
  const std::string folder = PELKO_CT2_FIXTURES "/post_f32";
  const auto translator = Translator::load(folder);
  const auto& ref = reference();
  std::vector<std::string> pieces = ref["sources"][0]["pieces"];
  // The reference's pieces come without the end token, so it is added by hand.
  pieces.push_back("</s>");
  TranslationOptions options;
  options.decoding.beam_size = 1;
  const auto result = translator->translate(pieces, options);
  ASSERT_EQ(result.size(), 1u);
  std::vector<std::string> expected;
  for (const int token : ref["models"]["post_f32"][0]["greedy"]["tokens"]) expected.push_back(ref["vocabulary"][token]);
  EXPECT_EQ(result[0].tokens, expected);

  // Past 1024 tokens only the head counts: anything after it changes nothing.
  std::vector<std::string> long_source(1100, "▁the");
  long_source.back() = "</s>";
  std::vector<std::string> other_tail = long_source;
  // Pieces 0 to 1022 stay equal, 1023 to 1098 differ, and the closing "</s>" at 1099 is the same
  // in both. Equal results therefore mean that at most 1023 pieces of text count, leaving one
  // place of the 1024 for the end token.
  for (size_t i = 1023; i + 1 < other_tail.size(); ++i) other_tail[i] = "x";
  EXPECT_EQ(translator->translate(long_source, options)[0].tokens, translator->translate(other_tail, options)[0].tokens);
  // An empty source still gives one result, with no tokens in it.
  EXPECT_EQ(translator->translate({}, options)[0].tokens.size(), 0u);
}

TEST(ModelConfig, VocabulariesAndConfigErrors) {
  // The process's own: the tests of this file run side by side.
  const std::string folder = ::testing::TempDir() + "/ct2_config_" + std::to_string(getpid());
  // Clears what an earlier process with the same number may have left, such as a config.json that
  // would spoil the first error check.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream(folder + "/source_vocabulary.txt") << "a\r\nb\r\n";
    std::ofstream(folder + "/target_vocabulary.txt") << "a\nb\r\n<unk>\n";
  }
  const Vocabularies vocabularies = read_vocabularies(folder, "<unk>");
  // Every line of the source file ends in "\r\n", so the "\r" is dropped and "b" is found below.
  // The two entries and the added "<unk>" make three.
  EXPECT_EQ(vocabularies.source.size(), 3u);  // "<unk>" appended
  EXPECT_EQ(vocabularies.source.id("b"), 1);
  EXPECT_EQ(vocabularies.source.id("zzz"), 2);
  EXPECT_EQ(vocabularies.target.token(1), "b\r");  // not every line has "\r"
  // The target file already lists "<unk>", at index 2, and unknown words map to it.
  EXPECT_EQ(vocabularies.target.id("zzz"), 2);

  // Two separate errors: first there is no config.json at all, then one that lacks most of its
  // keys.
  EXPECT_THROW(read_config(folder), std::runtime_error);
  std::ofstream(folder + "/config.json") << R"({"add_source_bos": false})";
  EXPECT_THROW(read_config(folder), std::runtime_error);
  std::ofstream(folder + "/config.json")
      << R"({"add_source_bos": false, "add_source_eos": true, "bos_token": "<s>", "decoder_start_token": null,
             "eos_token": "</s>", "layer_norm_epsilon": 1e-6, "unk_token": "<unk>"})";
  const ModelConfig config = read_config(folder);
  // A null in the file reads as no value, not as an error or an empty string.
  EXPECT_FALSE(config.decoder_start_token.has_value());
  EXPECT_TRUE(config.add_source_eos);
  EXPECT_FLOAT_EQ(config.layer_norm_epsilon, 1e-6f);
  std::filesystem::remove_all(folder);
}

}  // namespace
