/*
 * Checks loading of word lists stored as FST images and the exact and near lookups on them. An
 * image goes in through the C entry point and stays in place for its language until a later load
 * succeeds, while lookups name only the language. The fixture therefore loads the real English and
 * Russian images again before each test, as some tests replace them with empty or damaged ones.
 * German is left unloaded on purpose and serves as the case without a lexicon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/lexicon/lexicon.h"
#include "pelko_core.h"

namespace pelko::testing {
namespace {

using namespace layout_fix;

// A file that cannot be opened gives an empty string, which then fails the load in SetUp instead
// of going unnoticed.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The image may contain zero bytes, so its length is passed along with the pointer.
bool load(const char* code, const std::string& image) {
  return pelko_layout_fix_lexicon_load(code, reinterpret_cast<const unsigned char*>(image.data()), image.size());
}

// An image made of a header, `middle` and the trailer (number of words, root address, checksum).
std::string image_of(std::uint64_t version, std::uint64_t root, std::size_t middle, bool checksum) {
  // The size is 16 bytes of header, the middle, 16 bytes of trailer and 4 more for a checksum.
  // With a middle of 8 and no checksum that makes 40 bytes, and the root address starts at byte
  // 32. What is not set below stays zero, including the number of words.
  std::string image(16 + middle + 16 + (checksum ? 4 : 0), '\0');
  image[0] = static_cast<char>(version);
  const std::size_t root_at = image.size() - (checksum ? 4 : 0) - 8;
  // Writes the root address least significant byte first.
  for (int i = 0; i < 8; ++i) image[root_at + i] = static_cast<char>(root >> (8 * i));
  if (checksum) image.replace(image.size() - 4, 4, "\x12\x34\x56\x78");
  return image;
}

class LayoutFixLexicon : public ::testing::Test {
 protected:
  // The files are read once for the whole suite, and only the loading is repeated for each test.
  static void SetUpTestSuite() {
    english_ = read_file(PELKO_LEXICON_DIR "/en.fst");
    russian_ = read_file(PELKO_LEXICON_DIR "/ru.fst");
  }
  void SetUp() override {
    ASSERT_TRUE(load("en", english_));
    ASSERT_TRUE(load("ru", russian_));
  }
  static inline std::string english_, russian_;
};

TEST_F(LayoutFixLexicon, ExactLookupsMatchWholeStoredWords) {
  EXPECT_TRUE(lexicon_loaded(en));
  EXPECT_FALSE(lexicon_loaded(de));
  // These cover a prefix of a stored word, a word with one letter too many, a capital that is not
  // folded to lower case, the empty word and a byte that is not valid UTF-8.
  const std::pair<std::string, bool> cases[] = {{"hello", true},  {"hel", false},    {"helloo", false},
                                                {"Hello", false}, {"", false},      {"zebra", true},
                                                {"don't", true},  {"\xFF", false}};
  for (const auto& [word, stored] : cases) EXPECT_EQ(lexicon_contains(en, word), stored) << word;
  EXPECT_TRUE(lexicon_contains(ru, "привет"));
  EXPECT_FALSE(lexicon_contains(ru, "ghbdtn"));
  EXPECT_FALSE(lexicon_contains(de, "hello"));
}

TEST_F(LayoutFixLexicon, NearMissesWidenWithTheWordLength) {
  // For three letters only distance 1 is allowed. Exchanging two neighbouring letters counts as
  // one step, so "teh" reaches "the".
  const auto short_matches = lexicon_fuzzy_matches(en, "teh");
  ASSERT_FALSE(short_matches.empty());
  EXPECT_TRUE(std::is_sorted(short_matches.begin(), short_matches.end(),
                             [](const LexiconMatch& a, const LexiconMatch& b) { return a.word < b.word; }));
  bool exchanged = false;
  for (const auto& match : short_matches) {
    EXPECT_LE(match.distance, 1) << match.word;
    exchanged = exchanged || (match.word == "the" && match.distance == 1);
  }
  EXPECT_TRUE(exchanged);

  // Ten letters widen the limit to 3. "elephants" is at distance 2: one step exchanges n and a,
  // the other drops the extra s.
  const auto long_matches = lexicon_fuzzy_matches(en, "elephnatss");
  int widest = 0;
  for (const auto& match : long_matches) widest = std::max<int>(widest, match.distance);
  EXPECT_EQ(widest, 3);
  EXPECT_NE(std::find(long_matches.begin(), long_matches.end(), LexiconMatch{"elephants", 2}), long_matches.end());

  // The exchanged letters take two bytes each, yet the distance is 1, so characters are counted
  // and not bytes.
  const auto russian = lexicon_fuzzy_matches(ru, "првиет");
  EXPECT_NE(std::find(russian.begin(), russian.end(), LexiconMatch{"привет", 1}), russian.end());
  // An empty word, a word of 25 letters and a language without a lexicon all give an empty list.
  EXPECT_TRUE(lexicon_fuzzy_matches(en, "").empty());
  EXPECT_TRUE(lexicon_fuzzy_matches(en, std::string(25, 'a')).empty());
  EXPECT_TRUE(lexicon_fuzzy_matches(de, "hello").empty());
}

TEST_F(LayoutFixLexicon, CloseWordsNeedFiveCharacters) {
  // A stored word such as "zebra" counts as close to itself, while "teh" is refused for its length
  // although "the" is one step away.
  EXPECT_TRUE(lexicon_has_close_word(en, "heloo"));
  EXPECT_FALSE(lexicon_has_close_word(en, "teh"));
  EXPECT_TRUE(lexicon_has_close_word(en, "zebra"));
  EXPECT_FALSE(lexicon_has_close_word(en, "qxzvkw"));
}

TEST_F(LayoutFixLexicon, LoadsAreCheckedAndAFailedLoadKeepsTheEarlierLexicon) {
  struct Case {
    const char* name;
    const char* code;
    std::string image;
    bool accepted;
  };
  // Only the first case is accepted: the region is cut off and the image becomes the English
  // lexicon. The others fail on the language code, the length, the version or, in versions 1 and
  // 2, an empty map with root 0.
  const Case cases[] = {
      {"a region part", "en-US", english_, true},
      {"capitals", "EN", english_, false},
      {"an underscore", "en_US", english_, false},
      {"no code", "", english_, false},
      {"a language without lexicons", "de", english_, false},
      {"35 bytes", "en", english_.substr(0, 35), false},
      {"version 4", "en", image_of(4, 20, 8, false), false},
      {"version 0", "en", image_of(0, 20, 8, false), false},
      {"version 2 empty map", "en", image_of(2, 0, 8, false), false},
      {"version 1 empty map", "en", image_of(1, 0, 8, false), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(c.code, c.image), c.accepted) << c.name;
    // Holds after refused loads too, so a failed load must leave the words already in place
    // untouched.
    EXPECT_TRUE(lexicon_contains(en, "hello")) << c.name;
  }
  // Null pointers, a length of 0 and a code that is not valid UTF-8 are refused as well.
  EXPECT_FALSE(pelko_layout_fix_lexicon_load(nullptr, reinterpret_cast<const unsigned char*>("x"), 1));
  EXPECT_FALSE(pelko_layout_fix_lexicon_load("en", nullptr, 40));
  EXPECT_FALSE(pelko_layout_fix_lexicon_load("en", reinterpret_cast<const unsigned char*>(english_.data()), 0));
  EXPECT_FALSE(pelko_layout_fix_lexicon_load("\xC3", reinterpret_cast<const unsigned char*>(english_.data()), 40));

  // An empty version-3 map (its checksum is never verified) replaces the words.
  EXPECT_TRUE(load("en", image_of(3, 0, 0, true)));
  // A lexicon without words still counts as loaded, so lexicon_loaded says nothing about whether a
  // word can be found.
  EXPECT_TRUE(lexicon_loaded(en));
  EXPECT_FALSE(lexicon_contains(en, "hello"));
  EXPECT_TRUE(lexicon_fuzzy_matches(en, "hello").empty());
}

TEST_F(LayoutFixLexicon, DamagedImagesAnswerNothingRatherThanReadOutside) {
  // Cut images keep a trailer that points past their nodes; bent images point into the wrong bytes.
  for (std::size_t cut : {std::size_t{40}, std::size_t{1000}, russian_.size() / 2}) {
    std::string image = russian_.substr(0, cut);
    image += russian_.substr(russian_.size() - 16);
    // Loading accepts the cut image, so the check against its bounds has to happen during the
    // lookup.
    ASSERT_TRUE(load("ru", image));
    EXPECT_FALSE(lexicon_contains(ru, "привет")) << cut;
    // The result is not compared; the call only has to return.
    lexicon_fuzzy_matches(ru, "привет");
  }
  std::string bent = russian_;
  // Starts after the 16 header bytes and stops before the last 16, so the image still loads and
  // the damage is met only while its nodes are followed. XOR with 0x5A changes each byte it
  // touches.
  for (std::size_t at = 17; at + 16 < bent.size(); at += 97) bent[at] = static_cast<char>(bent[at] ^ 0x5A);
  ASSERT_TRUE(load("ru", bent));
  for (const char* word : {"привет", "дом", "стол", "а"}) {
    // A bent image may still hold some words by chance, so neither answer is compared.
    lexicon_contains(ru, word);
    lexicon_fuzzy_matches(ru, word);
  }
  // A root address of 1 lies inside the header; the load takes it, and the lookup must then find
  // nothing.
  ASSERT_TRUE(load("ru", image_of(2, 1, 8, false)));
  EXPECT_FALSE(lexicon_contains(ru, "а"));
}

}  // namespace
}  // namespace pelko::testing
