// The entries against the real engine on the tiny models. In them each next token depends on
// the current token alone, so a prompt's last letter picks a known answer:
//   "a" -> " one two three" then end of sequence;   "b" -> " stop<end_of_turn> after...";
//   "c" -> " im<|im_end|> after...";                 "d" -> " loop" for ever;
//   "e" -> " word!" for ever;                        "f" -> "? " for ever;
//   "u" -> " x" or " y", equally likely;             "q" -> "r";   a line feed -> " one two three".
// A prompt of n letters is n + 2 tokens (start token, word boundary, letters).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "pelko_llama.h"

namespace {

std::string model(const char* name) { return std::string(PELKO_LLAMA_FIXTURES) + "/" + name; }

// Opens a model for one scope and closes it at the end. A failed open leaves a null handle, which
// llb_close accepts. The object must not be copied, or the same handle would be closed twice.
struct Handle {
  llb_handle* handle;
  explicit Handle(const char* name, int32_t context = 128) : handle(llb_open(model(name).c_str(), context)) {}
  ~Handle() { llb_close(handle); }
};

// An answer as text, "(null)" for none.
std::string answer(char* text) {
  // The text is copied before llb_free releases it, so tests can compare answers without caring
  // about ownership.
  std::string value = text != nullptr ? text : "(null)";
  llb_free(text);
  return value;
}

std::string greedy(llb_handle* handle, const std::string& prompt, int32_t max_new_tokens = 40) {
  return answer(llb_generate_raw(handle, prompt.c_str(), max_new_tokens, 0, 0.0f, 1, 1.0f, 64));
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Shares one open model among the tests of this suite, so the model is loaded once. The handle's
// figures carry over from test to test, which is why a test makes its own successful call before
// it checks them.
class Generation : public testing::Test {
 protected:
  static void SetUpTestSuite() { tiny_ = new Handle("tiny.gguf"); }
  static void TearDownTestSuite() { delete tiny_; }
  llb_handle* tiny() { return tiny_->handle; }

  static Handle* tiny_;
};

Handle* Generation::tiny_ = nullptr;

TEST_F(Generation, GreedyAnswerEndsAtTheEndOfSequenceWhichIsNotCounted) {
  ASSERT_NE(tiny(), nullptr) << llb_last_error();
  EXPECT_EQ(greedy(tiny(), "a"), " one two three");
  // The three words are one token each; the end-of-sequence token leaves the loop before it is
  // added to the list.
  EXPECT_EQ(llb_last_tokens(tiny()), 3);
  EXPECT_GT(llb_last_seconds(tiny()), 0.0);
  ASSERT_NE(llb_last_error(), nullptr);
  EXPECT_STREQ(llb_last_error(), "");
}

TEST_F(Generation, TokenBudgetEndsTheAnswer) {
  // Budgets of 1 and 2 end the answer before the model's own end, and a spent budget is a success,
  // not an error.
  EXPECT_EQ(greedy(tiny(), "a", 1), " one");
  EXPECT_EQ(llb_last_tokens(tiny()), 1);
  EXPECT_EQ(greedy(tiny(), "a", 2), " one two");
  // Both values are refused before any token is generated.
  for (int32_t budget : {0, -1}) {
    EXPECT_EQ(greedy(tiny(), "a", budget), "(null)");
    EXPECT_STREQ(llb_last_error(), "нет модели, текста или бюджета ответа");
  }
  EXPECT_EQ(answer(llb_generate_raw(nullptr, "a", 5, 0, 0.0f, 1, 1.0f, 64)), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели, текста или бюджета ответа");
  EXPECT_EQ(answer(llb_generate_raw(tiny(), nullptr, 5, 0, 0.0f, 1, 1.0f, 64)), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели, текста или бюджета ответа");
}

TEST_F(Generation, StopTextsCutTheAnswer) {
  EXPECT_EQ(greedy(tiny(), "b"), " stop");
  // One token for the word and two for the stop text: the count includes tokens whose text was cut
  // away.
  EXPECT_EQ(llb_last_tokens(tiny()), 3);
  EXPECT_EQ(greedy(tiny(), "c"), " im");
}

TEST_F(Generation, TemperatureZeroIsGreedyWhateverTheSeed) {
  for (uint32_t seed : {1u, 2u, 4294967295u}) {
    // Both continuations are equally likely, yet the greedy stage never reads the seed, so the
    // same one comes back each time.
    EXPECT_EQ(answer(llb_generate_raw(tiny(), "u", 5, 0, 0.0f, seed, 1.0f, 64)), " x") << seed;
  }
}

TEST_F(Generation, SamplingFollowsTheSeedAndTopK) {
  std::set<std::string> without_top_k, with_top_k_1;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    const std::string first = answer(llb_generate_raw(tiny(), "u", 5, 0, 1.0f, seed, 1.0f, 64));
    // The chain is built anew for each call, so the same seed starts the same draws again.
    EXPECT_EQ(answer(llb_generate_raw(tiny(), "u", 5, 0, 1.0f, seed, 1.0f, 64)), first) << seed;
    without_top_k.insert(first);
    // Top-k 1 leaves a single candidate, so the draw has nothing to choose from and the seed no
    // longer matters.
    with_top_k_1.insert(answer(llb_generate_raw(tiny(), "u", 5, 1, 1.0f, seed, 1.0f, 64)));
  }
  // Sixteen seeds are enough to meet both answers: sixteen fair draws would all agree about once
  // in 32768 tries.
  EXPECT_EQ(without_top_k, std::set<std::string>({" x", " y"}));
  EXPECT_EQ(with_top_k_1.size(), 1u);
}

TEST_F(Generation, RepetitionLoopStopsAtTheTwentyFourthEqualWord) {
  // One token short of the 24 copies that period 1 needs, so the budget ends the answer normally.
  EXPECT_EQ(greedy(tiny(), "d", 23), repeated(" loop", 23));
  // The budget and the loop are reached on the same token, and the loop wins because it is checked
  // first.
  EXPECT_EQ(greedy(tiny(), "d", 24), "(null)");
  // The 24 words make 120 characters, fewer than the 240 the message may show, so the whole answer
  // appears in it.
  EXPECT_EQ(llb_last_error(), "модель пошла по кругу на 24 токене: …" + repeated(" loop", 24));
  // A loop is a failure that still records its figures, unlike the others.
  EXPECT_EQ(llb_last_tokens(tiny()), 24);
  EXPECT_GT(llb_last_seconds(tiny()), 0.0);

  EXPECT_EQ(greedy(tiny(), "e", 40), "(null)");
  // Each word takes two tokens, the word and the mark, so period 2 reaches its 12 repetitions at
  // token 24. One piece with letters is enough to make the period count.
  EXPECT_EQ(llb_last_error(), "модель пошла по кругу на 24 токене: …" + repeated(" word!", 12));
}

TEST_F(Generation, PunctuationRepeatsUntilTheBudget) {
  // Two tokens per repetition give 30 tokens, well past the 24 that would stop a word. No piece
  // holds a letter or digit, so the loop check lets them pass.
  EXPECT_EQ(greedy(tiny(), "f", 30), repeated("? ", 15));
  EXPECT_EQ(llb_last_tokens(tiny()), 30);
}

TEST_F(Generation, PromptLongerThanTheContextFailsAndKeepsTheLastFigures) {
  EXPECT_EQ(greedy(tiny(), "a"), " one two three");
  // 127 letters are 127 + 2 = 129 tokens, one more than the default context of 128.
  EXPECT_EQ(greedy(tiny(), std::string(127, 'a')), "(null)");
  EXPECT_STREQ(llb_last_error(), "промпт (129 токенов) длиннее окна (128)");
  // The figure is still that of the first call, since the refusal comes before anything is
  // recorded.
  EXPECT_EQ(llb_last_tokens(tiny()), 3);
}

// An answer that fills the context is cut: it fails rather than pass for a whole one, and leaves
// the figures of the last whole answer.
TEST(ContextEnd, AnAnswerThatFillsTheContextFails) {
  Handle small("tiny.gguf", 16);
  // 11 letters are 13 tokens, so the three words take the last positions, 13 to 15. The end of
  // sequence that follows needs no position.
  EXPECT_EQ(greedy(small.handle, std::string(11, 'a')), " one two three");
  EXPECT_EQ(llb_last_tokens(small.handle), 3);
  // 14 letters are 16 tokens and fill the window exactly: the prompt is accepted, but the first
  // answer token finds no position.
  EXPECT_EQ(greedy(small.handle, std::string(14, 'a')), "(null)");
  EXPECT_STREQ(llb_last_error(), "генерация оборвалась на 1 токене");
  EXPECT_EQ(llb_last_tokens(small.handle), 3);
  // 14 prompt tokens leave two positions, so the third word fails although the answer would have
  // ended right after it.
  EXPECT_EQ(greedy(small.handle, std::string(12, 'a')), "(null)");
  EXPECT_STREQ(llb_last_error(), "генерация оборвалась на 3 токене");
  EXPECT_EQ(greedy(small.handle, std::string(15, 'a')), "(null)");
  EXPECT_STREQ(llb_last_error(), "промпт (17 токенов) длиннее окна (16)");
}

// The number of tokens of a prompt, read from the refusal of a context too small for it.
size_t prompt_tokens(char* refused) {
  EXPECT_EQ(answer(refused), "(null)");
  // Read at once and copied, because the next entry called on this thread would overwrite the
  // text.
  const std::string error = llb_last_error();
  EXPECT_EQ(error.rfind("промпт (", 0), 0u) << error;
  // stoul reads the digits after the opening bracket and stops at the space. The offset is in
  // bytes, as substr expects, so the Cyrillic letters do no harm.
  return std::stoul(error.substr(std::string("промпт (").size()));
}

TEST(ChatPrompt, FollowsTheStoredTemplateOrChatMlOrThePlainForm) {
  const std::string system = "Be brief.", user = "Hi there";
  // This template has no system turn: the system text opens the user's turn.
  const std::string gemma = "<start_of_turn>user\n" + system + "\n\n" + user +
                            "<end_of_turn>\n<start_of_turn>model\n";
  const std::string chatml = "<|im_start|>system\n" + system + "<|im_end|>\n<|im_start|>user\n" +
                             user + "<|im_end|>\n<|im_start|>assistant\n";
  const std::string plain = system + "\n\n" + user + "\n";
  const std::string thinking = "<think>\n\n</think>\n\n";
  struct Case {
    const char* model;
    std::string prompt;
    int32_t closed_thinking;
  };
  // The four cases cover a stored template, none at all, one the engine cannot apply, and the
  // closed thinking block after ChatML.
  for (const Case& c : {Case{"tiny.gguf", gemma, 0}, Case{"tiny_no_template.gguf", chatml, 0},
                        Case{"tiny_odd_template.gguf", plain, 0},
                        Case{"tiny_no_template.gguf", chatml + thinking, 1}}) {
    SCOPED_TRACE(c.model + std::to_string(c.closed_thinking));
    // No prompt here fits a window of 4 tokens, so each call is refused with its token count.
    // Equal counts for the hand-written prompt and the built one show, without access to the
    // prompt itself, that they agree in length.
    Handle small(c.model, 4);
    const size_t expected =
        prompt_tokens(llb_generate_raw(small.handle, c.prompt.c_str(), 5, 0, 0.0f, 1, 1.0f, 64));
    EXPECT_EQ(prompt_tokens(llb_generate_sampled(small.handle, system.c_str(), user.c_str(), 5,
                                                 c.closed_thinking, 0, 0.0f, 1, 1.0f, 64)),
              expected);
    Handle roomy(c.model);
    // Each prompt ends in a line feed, which the model answers with these words, so this checks
    // the prompt's end as well.
    EXPECT_EQ(answer(llb_generate_sampled(roomy.handle, system.c_str(), user.c_str(), 5,
                                          c.closed_thinking, 0, 0.0f, 1, 1.0f, 64)),
              " one two three");
  }
}

TEST(ChatPrompt, RefusesWithoutHandleOrTexts) {
  Handle tiny("tiny.gguf");
  EXPECT_EQ(answer(llb_generate_sampled(nullptr, "s", "u", 5, 0, 0, 0.0f, 1, 1.0f, 64)), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели или нет текста");
  EXPECT_EQ(answer(llb_generate_sampled(tiny.handle, nullptr, "u", 5, 0, 0, 0.0f, 1, 1.0f, 64)), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели или нет текста");
  EXPECT_EQ(answer(llb_generate_sampled(tiny.handle, "s", nullptr, 5, 0, 0, 0.0f, 1, 1.0f, 64)), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели или нет текста");
}

TEST(Open, FailuresLeaveTheirRussianTexts) {
  struct Case {
    const char* path;
    int32_t context;
    std::string error;
  };
  const std::string absent = model("absent.gguf"), broken = model("not_a_model.gguf");
  // The last case has both an empty path and a context of 0, and must report the path, which is
  // checked first. A folder given as the model fails like a missing file.
  for (const Case& c : {Case{nullptr, 64, "путь к модели пуст"}, Case{"", 64, "путь к модели пуст"},
                        Case{absent.c_str(), 64, "модель не открылась: " + absent},
                        Case{broken.c_str(), 64, "модель не открылась: " + broken},
                        Case{PELKO_LLAMA_FIXTURES, 64, "модель не открылась: " PELKO_LLAMA_FIXTURES},
                        Case{"", 0, "путь к модели пуст"}}) {
    EXPECT_EQ(llb_open(c.path, c.context), nullptr);
    EXPECT_EQ(llb_last_error(), c.error);
  }
  const std::string tiny = model("tiny.gguf");
  // The path is good here, so the context size alone causes the refusal.
  EXPECT_EQ(llb_open(tiny.c_str(), 0), nullptr);
  EXPECT_STREQ(llb_last_error(), "контекст не создался");

  llb_handle* opened = llb_open(tiny.c_str(), 32);
  ASSERT_NE(opened, nullptr);
  EXPECT_STREQ(llb_last_error(), "");
  // A new handle has generated nothing, so its figures are still zero.
  EXPECT_EQ(llb_last_tokens(opened), 0);
  EXPECT_EQ(llb_last_seconds(opened), 0.0);
  llb_close(opened);
}

TEST(LastError, BelongsToTheThreadThatFailed) {
  EXPECT_EQ(llb_open(nullptr, 64), nullptr);
  std::string seen_elsewhere = "unset";
  // A new thread starts with its own empty text. Joining it before the comparison ensures that the
  // string has been written.
  std::thread([&] { seen_elsewhere = llb_last_error(); }).join();
  EXPECT_EQ(seen_elsewhere, "");
  EXPECT_STREQ(llb_last_error(), "путь к модели пуст");
}

TEST(NullHandle, FiguresAreZeroAndReleasesAcceptNull) {
  EXPECT_EQ(llb_last_tokens(nullptr), 0);
  EXPECT_EQ(llb_last_seconds(nullptr), 0.0);
  llb_free(nullptr);
  llb_close(nullptr);
}

TEST(ScoreWords, GivesEachCandidateTheLogProbabilityOfItsTokens) {
  Handle tiny("tiny.gguf");
  const std::string scores = answer(llb_score_words(tiny.handle, "q", R"(["r", "s", "", "rr"])"));
  double likely = 1, unlikely = 1, empty = 1, twice = 1;
  ASSERT_EQ(std::sscanf(scores.c_str(), "[%lf,%lf,%lf,%lf]", &likely, &unlikely, &empty, &twice), 4)
      << scores;
  // The model follows "q" with "r" almost surely, and the logarithm of a probability near 1 is
  // near 0.
  EXPECT_NEAR(likely, 0.0, 0.01);
  EXPECT_LT(unlikely, -15.0);
  // The empty candidate adds no token to the context, so its sum stays exactly 0.
  EXPECT_EQ(empty, 0.0);
  // The second "r" must be predicted from the first, where it is unlikely, so the sum falls below
  // that of a single "r".
  EXPECT_LT(twice, likely - 1.0);
  EXPECT_STREQ(llb_last_error(), "");
}

TEST(ScoreWords, RefusesWithoutHandleTextsOrAListOfTexts) {
  Handle tiny("tiny.gguf");
  EXPECT_EQ(answer(llb_score_words(nullptr, "q", "[]")), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели или нет текста");
  EXPECT_EQ(answer(llb_score_words(tiny.handle, "q", nullptr)), "(null)");
  EXPECT_STREQ(llb_last_error(), "нет модели или нет текста");
  // Broken JSON, an object, a number in the list and a null beside a good text: one wrong item
  // refuses the whole list.
  for (const char* candidates : {"{", R"({"a": 1})", "[1]", R"(["r", null])"}) {
    EXPECT_EQ(answer(llb_score_words(tiny.handle, "q", candidates)), "(null)") << candidates;
    EXPECT_STREQ(llb_last_error(), "кандидаты не разобрались");
  }
  // An empty list is valid: there is nothing to score, and the answer is an empty list too.
  EXPECT_EQ(answer(llb_score_words(tiny.handle, "q", "[]")), "[]");
}

}  // namespace
