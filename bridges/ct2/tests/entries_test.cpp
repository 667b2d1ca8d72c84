// The bridge's entries on the tiny fixture models: errors, options, n-best, streaming and the
// source token counts.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "pelko_ct2.h"

namespace {

const std::string kFixtures = PELKO_CT2_FIXTURES;
// Has to stay below `kFixtures`: globals of one file are initialised in the order they are
// written.
const std::string kSpm = kFixtures + "/spm.model";

nlohmann::json reference() {
  std::ifstream file(kFixtures + "/reference.json");
  return nlohmann::json::parse(file);
}

// Takes over an error text returned by the bridge.
std::string taken(char* error) {
  // The text is copied before the bridge's memory is released. Null becomes an empty string, so
  // comparing with "" checks that no error was reported.
  std::string text = error == nullptr ? "" : error;
  ct2b_free_string(error);
  return text;
}

// One SentencePiece model serves as both source and target. The expectation does not stop the
// test, so a failed open still returns its null handle.
ct2b_handle* open_model(const std::string& name) {
  char* error = nullptr;
  ct2b_handle* handle = ct2b_open((kFixtures + "/" + name).c_str(), kSpm.c_str(), kSpm.c_str(), 1, 1, &error);
  EXPECT_EQ(taken(error), "");
  return handle;
}

// Opens a fresh handle for each test, so the last source token count starts from 0 and does not
// carry over from another test.
class Ct2Bridge : public ::testing::Test {
 protected:
  void SetUp() override { handle = open_model("post_f32"); }
  void TearDown() override { ct2b_close(handle); }

  // Releases both the error and the answer through `taken`; a failed translation shows as a failed
  // expectation and an empty string.
  std::string translate(const char* text, int32_t beam, const char* prefix = nullptr) {
    char* error = nullptr;
    char* out = ct2b_translate(handle, text, beam, prefix, &error);
    EXPECT_EQ(taken(error), "");
    return taken(out);
  }

  ct2b_handle* handle = nullptr;
};

TEST(Ct2Open, RefusesMissingPathsAndFiles) {
  // A non-null starting value that is no real address: the entry has to overwrite it without
  // reading or freeing it.
  char* error = reinterpret_cast<char*>(1);
  EXPECT_EQ(ct2b_open((kFixtures + "/post_f32").c_str(), kSpm.c_str(), nullptr, 1, 1, &error), nullptr);
  EXPECT_EQ(taken(error), "ct2b_open: путь не задан");

  // The source processor loads before the target one, and the start of the error tells which of
  // the two was refused.
  EXPECT_EQ(ct2b_open((kFixtures + "/post_f32").c_str(), "/nonexistent.spm", kSpm.c_str(), 1, 1, &error), nullptr);
  EXPECT_EQ(taken(error).rfind("source.spm: ", 0), 0u);
  EXPECT_EQ(ct2b_open((kFixtures + "/post_f32").c_str(), kSpm.c_str(), "/nonexistent.spm", 1, 1, &error), nullptr);
  EXPECT_EQ(taken(error).rfind("target.spm: ", 0), 0u);

  // The fixtures' root stands in for a model directory, so the failure comes as an exception and
  // carries the entry's name. The zero counts are not what is refused, since the thread count is
  // raised to 1.
  EXPECT_EQ(ct2b_open(kFixtures.c_str(), kSpm.c_str(), kSpm.c_str(), 0, 0, &error), nullptr);
  EXPECT_EQ(taken(error).rfind("ct2b_open: ", 0), 0u);
  // Without an error out the failure is the null handle alone.
  EXPECT_EQ(ct2b_open(kFixtures.c_str(), kSpm.c_str(), kSpm.c_str(), 1, 1, nullptr), nullptr);
}

// A copy of the float32 model whose "model.bin" is cut short or has one byte changed.
TEST(Ct2Open, DamagedModelFilesAreErrors) {
  // The process's own: the tests of this file run side by side.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("ct2_damaged_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, because the copy below would
  // fail on files that already exist.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(kFixtures + "/post_f32", folder);
  std::ifstream in(kFixtures + "/post_f32/model.bin", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto opened_with = [&](const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the bridge opens it.
    std::ofstream(folder / "model.bin", std::ios::binary | std::ios::trunc) << bytes;
    char* error = nullptr;
    ct2b_handle* handle = ct2b_open(folder.c_str(), kSpm.c_str(), kSpm.c_str(), 1, 1, &error);
    ct2b_close(handle);
    return handle == nullptr ? taken(error) : "opened";
  };
  // The cuts run from an empty file to one that lacks just its last byte, so even the smallest
  // loss has to be noticed.
  for (const size_t length : {size_t{0}, size_t{3}, size_t{40}, whole.size() / 2, whole.size() - 1})
    EXPECT_EQ(opened_with(whole.substr(0, length)).rfind("ct2b_open: model.bin: truncated", 0), 0u) << length;
  std::string newer = whole;
  newer[0] = 7;
  EXPECT_EQ(opened_with(newer), "ct2b_open: model.bin: unsupported binary version 7");
  std::string headless = whole;  // "decoder/num_heads" stored as 0
  const std::string name = std::string("decoder/num_heads") + '\0';
  // The NUL is part of the text searched for, so a longer name with the same beginning cannot
  // match. The offset counts from just past that NUL.
  headless[headless.find(name) + name.size() + 1 + 1 + 4] = 0;
  EXPECT_EQ(opened_with(headless).rfind("ct2b_open: model.bin: the number of heads", 0), 0u);
  std::filesystem::remove_all(folder);
}

TEST(Ct2Open, OpensEveryFixtureModel) {
  for (const char* name : {"post_f32", "post_int8", "pre_f32"}) {
    ct2b_handle* handle = open_model(name);
    EXPECT_NE(handle, nullptr) << name;
    EXPECT_EQ(ct2b_last_source_token_count(handle), 0);
    ct2b_close(handle);
  }
}

TEST_F(Ct2Bridge, NullArgumentsGiveTheirErrors) {
  char* error = nullptr;
  // Starts at 9 so that the 0 checked below proves the entry resets the count even when it refuses
  // its arguments.
  uint64_t count = 9;
  EXPECT_EQ(ct2b_translate(nullptr, "a", 1, nullptr, &error), nullptr);
  EXPECT_EQ(taken(error), "ct2b_translate: нет переводчика или текста");
  EXPECT_EQ(ct2b_translate(handle, nullptr, 1, nullptr, &error), nullptr);
  EXPECT_EQ(taken(error), "ct2b_translate: нет переводчика или текста");
  EXPECT_EQ(ct2b_translate_n(handle, "a", 2, 2, nullptr, nullptr, &error), nullptr);
  EXPECT_EQ(taken(error), "ct2b_translate_n: не хватает аргументов");
  EXPECT_EQ(ct2b_translate_n(handle, nullptr, 2, 2, nullptr, &count, &error), nullptr);
  EXPECT_EQ(taken(error), "ct2b_translate_n: не хватает аргументов");
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(ct2b_translate_streaming(handle, "a", nullptr, nullptr, nullptr, &error), nullptr);
  EXPECT_EQ(taken(error), "ct2b_translate_streaming: не хватает аргументов");
  EXPECT_EQ(ct2b_count_source_tokens(nullptr, "a", 0), 0);
  EXPECT_EQ(ct2b_count_source_tokens(handle, nullptr, 0), 0);
  EXPECT_EQ(ct2b_last_source_token_count(nullptr), 0);
  // The count of 3 shows that a null array is left alone whatever the count says.
  ct2b_free_variants(nullptr, 3);
  ct2b_free_string(nullptr);
  ct2b_close(nullptr);
}

TEST_F(Ct2Bridge, BeamZeroTranslatesAsBeamOne) {
  const std::string text = reference()["sources"][2]["text"];
  // A beam of 0 is raised to 1, so both calls run the same search. The check for a non-empty text
  // below keeps two empty answers from passing as equal.
  EXPECT_EQ(translate(text.c_str(), 0), translate(text.c_str(), 1));
  EXPECT_FALSE(translate(text.c_str(), 0).empty());
}

TEST_F(Ct2Bridge, NBestIsBoundedByTheBeamAndOrdered) {
  const std::string text = reference()["sources"][0]["text"];
  // Pairs of the number wanted and the most allowed under a beam of 4: min(4, 10) = 4, min(4, 2) =
  // 2, and 0 is raised to 1.
  for (const auto& [wanted, most] : std::vector<std::pair<int32_t, uint64_t>>{{10, 4}, {2, 2}, {0, 1}}) {
    char* error = nullptr;
    uint64_t count = 0;
    ct2b_variant* variants = ct2b_translate_n(handle, text.c_str(), 4, wanted, nullptr, &count, &error);
    EXPECT_EQ(taken(error), "");
    ASSERT_NE(variants, nullptr);
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, most);
    for (uint64_t i = 1; i < count; ++i) EXPECT_GE(variants[i - 1].score, variants[i].score);
    for (uint64_t i = 0; i < count; ++i) EXPECT_NE(variants[i].text, nullptr);
    ct2b_free_variants(variants, count);
  }
  // Checked when compiling: an 8-byte pointer, a 4-byte float and 4 bytes of padding, the spacing
  // the header promises.
  static_assert(sizeof(ct2b_variant) == 16);
}

TEST_F(Ct2Bridge, NBestScoresAreTheBeamSearchScores) {
  const auto ref = reference();
  char* error = nullptr;
  uint64_t count = 0;
  const std::string text = ref["sources"][0]["text"];
  ct2b_variant* variants = ct2b_translate_n(handle, text.c_str(), 4, 4, nullptr, &count, &error);
  // The bridge computes int8_float32.
  const auto& expected = ref["models"]["post_f32"][0]["int8"]["beam"];
  // Stops the test on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(count, expected.size());
  for (uint64_t i = 0; i < count; ++i) EXPECT_NEAR(variants[i].score, expected[i]["score"].get<double>(), 1e-3);
  ct2b_free_variants(variants, count);
  EXPECT_EQ(taken(error), "");
}

TEST_F(Ct2Bridge, SourceTokenCounts) {
  // "good morning" gives five pieces.
  const auto ref = reference();
  const std::string text = ref["sources"][1]["text"];
  ASSERT_EQ(ref["sources"][1]["pieces"].size(), 5u);
  // Five pieces and "</s>" make 6, a prefix makes 7, and an empty text leaves "</s>" alone.
  EXPECT_EQ(ct2b_count_source_tokens(handle, text.c_str(), 0), 6);
  EXPECT_EQ(ct2b_count_source_tokens(handle, text.c_str(), 1), 7);
  EXPECT_EQ(ct2b_count_source_tokens(handle, "", 0), 1);

  // The prefix is added as a single token: 1 + 5 + 1 = 7.
  translate(text.c_str(), 1, "▁the");
  EXPECT_EQ(ct2b_last_source_token_count(handle), 7);
  uint64_t count = 0;
  // The n-best entry does not store its source count, so the 7 of the previous call is still there
  // afterwards.
  ct2b_variant* variants = ct2b_translate_n(handle, "a", 2, 2, nullptr, &count, nullptr);
  ct2b_free_variants(variants, count);
  EXPECT_EQ(ct2b_last_source_token_count(handle), 7);
  // An empty prefix counts as none, which brings the count back to 5 + 1 = 6.
  translate(text.c_str(), 1, "");
  EXPECT_EQ(ct2b_last_source_token_count(handle), 6);
}

TEST_F(Ct2Bridge, OneHandleServesSeveralThreads) {
  const std::string text = reference()["sources"][2]["text"];
  const std::string alone = translate(text.c_str(), 2);
  // Sized before the threads start, so the elements stay in place and each thread writes its own
  // without a lock.
  std::vector<std::string> answers(4);
  std::vector<std::thread> threads;
  for (auto& answer : answers)
    threads.emplace_back([&] { answer = taken(ct2b_translate(handle, text.c_str(), 2, nullptr, nullptr)); });
  for (auto& thread : threads) thread.join();
  for (const auto& answer : answers) EXPECT_EQ(answer, alone);
}

// What `record` collects through the callback's user pointer; setting `answer` to 0 makes it ask
// for a stop.
struct Steps {
  std::vector<std::string> pieces;
  std::vector<std::string> texts;
  int32_t answer = 1;
};

int32_t record(void* user, uint64_t step, const char* piece, const char* text) {
  auto* steps = static_cast<Steps*>(user);
  // Compared before the piece is added, so the steps have to run 0, 1, 2 without a gap or a
  // repeat.
  EXPECT_EQ(step, steps->pieces.size());
  // Copied at once, because both pointers are valid only during the call.
  steps->pieces.emplace_back(piece);
  steps->texts.emplace_back(text);
  return steps->answer;
}

TEST_F(Ct2Bridge, StreamingSeesEveryTokenAndStopsWhenAsked) {
  // The third source translates greedily into three tokens.
  const auto ref = reference();
  const std::string text = ref["sources"][2]["text"];
  const auto& tokens = ref["models"]["post_f32"][2]["int8"]["greedy"]["tokens"];
  // With a single token, stopping after the first could not be told from a translation that ends
  // by itself.
  ASSERT_GE(tokens.size(), 2u);
  char* error = nullptr;

  Steps all;
  const std::string whole = taken(ct2b_translate_streaming(handle, text.c_str(), nullptr, record, &all, &error));
  EXPECT_EQ(taken(error), "");
  EXPECT_EQ(all.pieces.size(), tokens.size());
  // The text passed at the last step already equals the final answer, so the end of decoding adds
  // nothing to it.
  EXPECT_EQ(all.texts.back(), whole);
  EXPECT_EQ(whole, translate(text.c_str(), 1));
  EXPECT_EQ(ct2b_last_source_token_count(handle), ct2b_count_source_tokens(handle, text.c_str(), 0));

  Steps first;
  // The stop takes effect after the current token, so that one piece is still recorded and makes
  // up the returned text.
  first.answer = 0;
  const std::string shortened = taken(ct2b_translate_streaming(handle, text.c_str(), nullptr, record, &first, &error));
  EXPECT_EQ(taken(error), "");
  EXPECT_EQ(first.pieces.size(), 1u);
  EXPECT_EQ(shortened, first.texts[0]);
}

}  // namespace
