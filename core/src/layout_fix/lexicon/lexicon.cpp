#include "layout_fix/lexicon/lexicon.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/lexicon/fst_image.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

constexpr std::uint64_t smallest_image = 36;
constexpr std::size_t longest_fuzzy_query = 24;

struct LexiconEntry {
  std::string bytes;
  std::uint64_t version = 0;
  std::uint64_t map_type = 0;
  std::uint64_t words = 0;
  std::uint64_t root = 0;
  std::uint32_t checksum = 0;
  std::size_t end = 0;  // where the trailer ends: before the checksum of a version-3 image

  FstImage image() const { return FstImage(std::string_view(bytes).substr(0, end - 16), version, root); }
};

struct LexiconStore {
  std::shared_mutex lock;
  std::unordered_map<std::uint8_t, std::shared_ptr<const LexiconEntry>> entries;
};

LexiconStore& lexicon_store() {
  static LexiconStore store;
  return store;
}

template <class Integer>
Integer read_little_endian(std::string_view bytes, std::size_t at) {
  Integer value = 0;
  for (std::size_t i = sizeof(Integer); i-- > 0;) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Runs `use` on the language's image under the read lock; `fallback` without one.
template <class Use, class Answer>
Answer with_image(std::uint8_t language, Answer fallback, Use use) {
  if (!is_layout_language(language)) return fallback;
  LexiconStore& store = lexicon_store();
  std::shared_lock reading(store.lock);
  const auto found = store.entries.find(language);
  if (found == store.entries.end()) return fallback;
  return use(found->second->image());
}

std::vector<LexiconMatch> near_matches(std::uint8_t language, std::string_view word, int max_distance) {
  const std::u32string query = text::to_code_points(word);
  return with_image(language, std::vector<LexiconMatch>{}, [&](const FstImage& image) {
    std::vector<LexiconMatch> matches;
    image.for_each_near(query, max_distance, [&](std::string_view stored, int distance) {
      matches.push_back({std::string(stored), static_cast<std::uint8_t>(distance)});
    });
    return matches;
  });
}

std::size_t char_count(std::string_view word) {
  std::size_t count = 0;
  for (const char c : word) count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

bool lexicon_load(std::string_view code, const unsigned char* bytes, std::uint64_t length) {
  if (bytes == nullptr || !text::is_valid_utf8(code)) return false;
  const auto language = language_from_code(code);
  if (!language || length == 0 || length > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return false;
  }
  if (!is_layout_language(*language) || length < smallest_image) return false;

  auto entry = std::make_shared<LexiconEntry>();
  entry->bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  const std::string_view image = entry->bytes;
  entry->version = read_little_endian<std::uint64_t>(image, 0);
  if (entry->version == 0 || entry->version > 3) return false;
  entry->end = image.size();
  if (entry->version == 3) {
    entry->checksum = read_little_endian<std::uint32_t>(image, image.size() - 4);
    entry->end -= 4;
  }
  entry->map_type = read_little_endian<std::uint64_t>(image, 8);
  entry->words = read_little_endian<std::uint64_t>(image, entry->end - 16);
  entry->root = read_little_endian<std::uint64_t>(image, entry->end - 8);
  if (entry->root == 0 && !(entry->version == 3 && length == smallest_image)) return false;

  LexiconStore& store = lexicon_store();
  std::unique_lock writing(store.lock);
  store.entries[*language] = std::move(entry);
  return true;
}

bool lexicon_loaded(std::uint8_t language) {
  return with_image(language, false, [](const FstImage&) { return true; });
}

bool lexicon_contains(std::uint8_t language, std::string_view word) {
  return with_image(language, false, [&](const FstImage& image) { return image.contains(word); });
}

std::vector<LexiconMatch> lexicon_fuzzy_matches(std::uint8_t language, std::string_view word) {
  const std::size_t count = char_count(word);
  if (!is_layout_language(language) || count == 0 || count > longest_fuzzy_query) return {};
  return near_matches(language, word, count <= 3 ? 1 : count <= 7 ? 2 : 3);
}

bool lexicon_has_close_word(std::uint8_t language, std::string_view word) {
  const std::size_t count = char_count(word);
  if (count < 5 || count > longest_fuzzy_query) return false;
  // Words within one edit are the same whatever larger distance the search would allow.
  return !near_matches(language, word, 1).empty();
}

}  // namespace pelko::layout_fix
