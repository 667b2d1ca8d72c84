/*
 * Checks the recogniser's C interface against a toy model whose output follows from the length of
 * the tone, so texts, token counts and start times can be compared exactly. Most tests share one
 * recogniser opened for the suite, while those about opening make their own. Returned strings go
 * into a small owner that frees them through the bridge. Output arrays are filled with -1
 * beforehand, which shows what a call wrote and what it left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "pelko_sherpa.h"

namespace pelko::sherpa::test {
namespace {

// The toy transducer emits one token per loud encoder frame (40 ms), cycling through these.
const std::vector<std::string> kCycle = {" he", "llo", " wor", "ld"};

// Each token ends with a newline, the last one too. The index wraps after four, so a count of 5
// gives " he", "llo", " wor", "ld", " he".
std::string expected_tokens(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kCycle[i % kCycle.size()] + "\n";
  return text;
}

// Samples of a tone that makes exactly `tokens` encoder frames (four 10 ms frames each).
std::vector<float> tone_for(int tokens) { return tone(tokens * 0.04 - 0.02); }

// Owns one string from the bridge and frees it at the end of the scope. Build it in place and do
// not copy it: a copy would hold the same pointer and free it again.
struct Text {
  char* text;
  ~Text() { pelko_sherpa_free_string(text); }
  // Turns null into a visible word, since a std::string cannot be built from a null pointer; a
  // failed comparison then prints it.
  std::string value() const { return text != nullptr ? text : "(null)"; }
};

// Decoder and joiner are fixed, while encoder and tokens are passed on as given, null included,
// for the tests of failed opening.
void* open_recognizer(const char* encoder, const char* tokens, int32_t threads = 2,
                      const char* hot_terms = nullptr) {
  return pelko_sherpa_open_with_terms(encoder, fixture("decoder.onnx").c_str(),
                                      fixture("joiner.onnx").c_str(), tokens, threads, hot_terms,
                                      1.5f);
}

void* open_toy(int32_t threads = 2, const char* hot_terms = nullptr) {
  return open_recognizer(fixture("encoder.onnx").c_str(), fixture("tokens.txt").c_str(), threads,
                         hot_terms);
}

// The recogniser is opened once before the suite's first test and closed after its last, so a test
// must not close it or count on being the first to use it.
class RecognizerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { recognizer_ = open_toy(); }
  static void TearDownTestSuite() { pelko_sherpa_close(recognizer_); }

  static void* recognizer_;
  // One second of zero samples, built anew for each test because googletest makes a new fixture
  // object every time.
  std::vector<float> silence_ = std::vector<float>(kRate, 0.0f);
};

void* RecognizerTest::recognizer_ = nullptr;

// Six tokens join to " hello world hello"; the expected text shows that the leading space is
// dropped.
TEST_F(RecognizerTest, RecognisesTheToneAndGivesAnEmptyTextForSilence) {
  ASSERT_NE(recognizer_, nullptr);
  std::vector<float> audio = tone_for(6);
  Text text{pelko_sherpa_recognize(recognizer_, audio.data(), static_cast<int32_t>(audio.size()), kRate)};
  EXPECT_EQ(text.value(), "hello world hello");

  // Silence is a success with an empty text here, whereas the tokens call answers null for the
  // same samples.
  Text quiet{pelko_sherpa_recognize(recognizer_, silence_.data(), kRate, kRate)};
  ASSERT_NE(quiet.text, nullptr);
  EXPECT_EQ(quiet.value(), "");
}

// Each call spoils one argument and keeps the others usable, so every check has its own reason to
// be refused.
TEST_F(RecognizerTest, RefusesWithoutRecogniserSamplesOrCount) {
  std::vector<float> audio = tone_for(4);
  EXPECT_EQ(pelko_sherpa_recognize(nullptr, audio.data(), 100, kRate), nullptr);
  EXPECT_EQ(pelko_sherpa_recognize(recognizer_, nullptr, 100, kRate), nullptr);
  EXPECT_EQ(pelko_sherpa_recognize(recognizer_, audio.data(), 0, kRate), nullptr);
  EXPECT_EQ(pelko_sherpa_recognize(recognizer_, audio.data(), -5, kRate), nullptr);

  // A refused tokens call still sets the count to 0 but leaves the times array untouched.
  int32_t count = -1;
  float times[4] = {-1, -1, -1, -1};
  EXPECT_EQ(pelko_sherpa_tokens(recognizer_, audio.data(), 0, kRate, times, 4, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(times[0], -1);
  EXPECT_EQ(pelko_sherpa_timestamps(nullptr, audio.data(), 100, kRate, times, 4), 0);
  EXPECT_EQ(times[0], -1);
}

TEST_F(RecognizerTest, TokensCarryTheirTextCountAndStartTimes) {
  std::vector<float> audio = tone_for(8);
  const auto size = static_cast<int32_t>(audio.size());
  // capacity: what the array holds; copied: how many start times must arrive.
  struct Case {
    int32_t capacity;
    int copied;
  };
  // The capacity is above, equal to and below the eight tokens, and zero. It limits the copied
  // times only: with 3, the array gets 0, 0.04 and 0.08 while text and count still cover all
  // eight.
  for (Case c : {Case{20, 8}, Case{8, 8}, Case{3, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.capacity);
    // Holds 20 whatever capacity is announced, so a write past the capacity lands on a -1 and is
    // noticed.
    std::vector<float> times(20, -1.0f);
    int32_t count = -1;
    Text tokens{pelko_sherpa_tokens(recognizer_, audio.data(), size, kRate, times.data(), c.capacity, &count)};
    EXPECT_EQ(tokens.value(), expected_tokens(8));
    EXPECT_EQ(count, 8);
    for (int i = 0; i < 20; ++i) {
      EXPECT_FLOAT_EQ(times[i], i < c.copied ? i * 0.04f : -1.0f) << i;
    }
  }

  // Both output pointers may be null, even with a capacity of 8; the text arrives all the same.
  Text without_out_parameters{pelko_sherpa_tokens(recognizer_, audio.data(), size, kRate, nullptr, 8, nullptr)};
  EXPECT_EQ(without_out_parameters.value(), expected_tokens(8));
}

TEST_F(RecognizerTest, SilenceHasNoTokens) {
  int32_t count = -1;
  float time = -1;
  EXPECT_EQ(pelko_sherpa_tokens(recognizer_, silence_.data(), kRate, kRate, &time, 1, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(time, -1);
  EXPECT_EQ(pelko_sherpa_timestamps(recognizer_, silence_.data(), kRate, kRate, &time, 1), 0);
}

// Twelve tokens with room for five: the result is 12, the times 0 to 0.16 are copied and the other
// seven entries stay at -1.
TEST_F(RecognizerTest, TimestampsReturnTheFullCountButCopyOnlyTheCapacity) {
  std::vector<float> audio = tone_for(12);
  const auto size = static_cast<int32_t>(audio.size());
  std::vector<float> times(12, -1.0f);
  EXPECT_EQ(pelko_sherpa_timestamps(recognizer_, audio.data(), size, kRate, times.data(), 5), 12);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(times[i], i < 5 ? i * 0.04f : -1.0f) << i;
  // Without an array the full count is still returned, so a caller can ask for the size first.
  EXPECT_EQ(pelko_sherpa_timestamps(recognizer_, audio.data(), size, kRate, nullptr, 5), 12);
}

TEST(Recognizer, OpensWithAnyThreadCountAndWithOrWithoutHotTerms) {
  std::vector<float> audio = tone_for(6);
  const auto size = static_cast<int32_t>(audio.size());
  const std::string hot_terms = fixture("hot_terms.txt");
  // The first pair fixes the element type for the bare braces after it, hence the cast: a plain
  // nullptr would give the pair a different type. Thread counts of 0 and -4 must open a working
  // recogniser too.
  for (auto [threads, terms] : {std::pair{0, (const char*)nullptr}, {-4, ""}, {1, hot_terms.c_str()}}) {
    SCOPED_TRACE(threads);
    void* recognizer = open_toy(threads, terms);
    ASSERT_NE(recognizer, nullptr);
    Text text{pelko_sherpa_recognize(recognizer, audio.data(), size, kRate)};
    EXPECT_EQ(text.value(), "hello world hello");
    pelko_sherpa_close(recognizer);
  }
  void* greedy = pelko_sherpa_open(fixture("encoder.onnx").c_str(), fixture("decoder.onnx").c_str(),
                                   fixture("joiner.onnx").c_str(), fixture("tokens.txt").c_str(), 1);
  ASSERT_NE(greedy, nullptr);
  pelko_sherpa_close(greedy);
}

// Opening answers null if a required path is null or a file cannot be used. That includes a
// hot-terms path that cannot be read: the recogniser is refused, not opened without its terms.
TEST(Recognizer, MissingOrUnusableFilesGiveNoRecogniser) {
  const std::string encoder = fixture("encoder.onnx"), tokens = fixture("tokens.txt");
  const std::string absent = fixture("absent.onnx"), empty = fixture("empty.onnx");
  EXPECT_EQ(open_recognizer(nullptr, tokens.c_str()), nullptr);
  EXPECT_EQ(open_recognizer(encoder.c_str(), nullptr), nullptr);
  EXPECT_EQ(open_recognizer(absent.c_str(), tokens.c_str()), nullptr);
  EXPECT_EQ(open_recognizer(empty.c_str(), tokens.c_str()), nullptr);
  EXPECT_EQ(open_recognizer(PELKO_SHERPA_FIXTURES, tokens.c_str()), nullptr);
  EXPECT_EQ(open_recognizer(encoder.c_str(), tokens.c_str(), 1, absent.c_str()), nullptr);
  EXPECT_EQ(pelko_sherpa_open(encoder.c_str(), nullptr, encoder.c_str(), tokens.c_str(), 1), nullptr);
  // Nothing to compare here: both calls must simply return when given null, which the cleanup code
  // in these tests relies on.
  pelko_sherpa_close(nullptr);
  pelko_sherpa_free_string(nullptr);
}

}  // namespace
}  // namespace pelko::sherpa::test
