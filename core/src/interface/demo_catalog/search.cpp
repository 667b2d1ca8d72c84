/*
 * Searches texts without regard to case, combining accents or compatibility forms, and steps
 * through a list of ids. Query and documents go through the same folding, which is what makes them
 * comparable; the query is then cut into words, and a document is kept when each word occurs in it
 * as a substring. A reported ICU failure ends the search with an exception instead of a partial
 * result.
 */
#include "interface/demo_catalog/search.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <stdexcept>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::demo_catalog {
namespace {

void check(UErrorCode status) {
  if (U_FAILURE(status)) throw std::runtime_error("search text folding failed");
}

icu::StringPiece piece(std::string_view text) { return {text.data(), static_cast<int32_t>(text.size())}; }

bool is_mark(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK)) != 0;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    // next_code_point moves `offset` on, so the possible end of a word is remembered first. In a
    // run of white space `start` moves along too, so no empty words arise.
    const std::size_t here = offset;
    if (text::is_white_space(text::next_code_point(text, offset))) {
      if (here > start) words.push_back(text.substr(start, here - start));
      start = offset;
    }
  }
  if (text.size() > start) words.push_back(text.substr(start));
  return words;
}

}  // namespace

std::string fold_search_text(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  check(status);
  std::string decomposed;
  icu::StringByteSink<std::string> decomposed_sink(&decomposed, static_cast<int32_t>(text.size()));
  nfkd->normalizeUTF8(0, piece(text), decomposed_sink, nullptr, status);
  check(status);
  std::string bare;
  bare.reserve(decomposed.size());
  // Marks can be dropped only after decomposition has split them from their letters: é becomes e
  // plus an accent, and the e is kept.
  for (std::size_t offset = 0; offset < decomposed.size();) {
    const char32_t c = text::next_code_point(decomposed, offset);
    if (!is_mark(c)) text::append_utf8(bare, c);
  }
  std::string folded;
  icu::StringByteSink<std::string> folded_sink(&folded, static_cast<int32_t>(bare.size()));
  icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, piece(bare), folded_sink, nullptr, status);
  check(status);
  return folded;
}

std::vector<std::string_view> search(std::string_view query, std::span<const Document> documents) {
  const std::string folded_query = fold_search_text(query);
  const auto words = words_of(folded_query);
  std::vector<std::string_view> ids;
  for (const auto& document : documents) {
    // The line break keeps a word from matching across the end of the title and the start of the
    // content, since query words hold no white space.
    const std::string text = fold_search_text(document.title + "\n" + document.content);
    const bool matches = std::all_of(words.begin(), words.end(),
                                     [&](std::string_view word) { return text.find(word) != std::string::npos; });
    if (matches) ids.emplace_back(document.id);
  }
  return ids;
}

std::optional<std::string_view> neighbor(std::span<const std::string> ids, std::string_view selected,
                                         std::int64_t offset) {
  const auto found = std::find(ids.begin(), ids.end(), selected);
  if (found == ids.end()) return std::nullopt;
  std::int64_t target = 0;
  // An offset near the 64-bit limits could overflow a plain signed addition, which is undefined
  // behavior; such an offset simply has no neighbor.
  if (__builtin_add_overflow(static_cast<std::int64_t>(found - ids.begin()), offset, &target)) return std::nullopt;
  if (target < 0 || target >= static_cast<std::int64_t>(ids.size())) return std::nullopt;
  return ids[static_cast<std::size_t>(target)];
}

}  // namespace pelko::demo_catalog
