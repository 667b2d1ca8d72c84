/*
 * Checks the speaker-embedding functions against a toy model whose answer is known in advance. The
 * fixture opens one extractor per test and feeds it a tone; the tests then look at both the
 * returned count and the array, to see what was written and what was left alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"
#include "pelko_sherpa.h"

namespace pelko::sherpa::test {
namespace {

// The toy speaker model answers the embedding 1, 2, ..., 8 for any voice.
constexpr int kDim = 8;

class ExtractorTest : public testing::Test {
 protected:
  void SetUp() override {
    // The thread count of 0 must still open an extractor, as it is raised to 1.
    extractor_ = pelko_speaker_open(fixture("speaker.onnx").c_str(), 0);
    ASSERT_NE(extractor_, nullptr);
  }
  void TearDown() override { pelko_speaker_close(extractor_); }

  void* extractor_ = nullptr;
  // One second of tone is 16000 samples, which is why kRate also serves as the sample count below.
  std::vector<float> voice_ = tone(1.0);
};

TEST_F(ExtractorTest, WritesAtMostTheDimension) {
  EXPECT_EQ(pelko_speaker_dim(extractor_), kDim);
  for (int32_t capacity : {20, kDim, 3}) {
    SCOPED_TRACE(capacity);
    // Filled with -1 so that untouched slots show: a capacity of 3 must leave 1, 2, 3 and then
    // seventeen times -1.
    std::vector<float> embedding(20, -1.0f);
    const int32_t written = pelko_speaker_embedding(extractor_, voice_.data(), kRate, kRate,
                                                    embedding.data(), capacity);
    EXPECT_EQ(written, std::min(capacity, kDim));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(embedding[i], i < written ? i + 1.0f : -1.0f) << i;
  }
}

TEST_F(ExtractorTest, RefusedArgumentsWriteNothing) {
  float embedding[kDim] = {};
  EXPECT_EQ(pelko_speaker_embedding(nullptr, voice_.data(), kRate, kRate, embedding, kDim), 0);
  EXPECT_EQ(pelko_speaker_embedding(extractor_, nullptr, kRate, kRate, embedding, kDim), 0);
  EXPECT_EQ(pelko_speaker_embedding(extractor_, voice_.data(), kRate, kRate, nullptr, kDim), 0);
  EXPECT_EQ(pelko_speaker_embedding(extractor_, voice_.data(), 0, kRate, embedding, kDim), 0);
  EXPECT_EQ(pelko_speaker_embedding(extractor_, voice_.data(), kRate, kRate, embedding, 0), 0);
  // The toy model would put 1 here, so a 0 shows that no refused call wrote the first slot.
  EXPECT_EQ(embedding[0], 0.0f);
}

TEST(Extractor, MissingModelGivesNoExtractor) {
  EXPECT_EQ(pelko_speaker_open(nullptr, 1), nullptr);
  EXPECT_EQ(pelko_speaker_open(fixture("absent.onnx").c_str(), 1), nullptr);
  EXPECT_EQ(pelko_speaker_open(fixture("empty.onnx").c_str(), 1), nullptr);
  EXPECT_EQ(pelko_speaker_dim(nullptr), 0);
  pelko_speaker_close(nullptr);
}

}  // namespace
}  // namespace pelko::sherpa::test
