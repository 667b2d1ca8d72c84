#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::demo_catalog {

// The form in which search texts are compared: compatibility-decomposed, without combining marks,
// fully case-folded. White space, punctuation and digits pass unchanged.
std::string fold_search_text(std::string_view text);

struct Document {
  std::string id;
  std::string title;
  std::string content;
};

// The ids of the documents whose title or content holds every word of the query (anywhere, even
// inside a longer word), in the documents' order. A query without words matches everything.
std::vector<std::string_view> search(std::string_view query, std::span<const Document> documents);

// The id `offset` places from the first occurrence of `selected`; none past either end or when
// `selected` is not listed.
std::optional<std::string_view> neighbor(std::span<const std::string> ids, std::string_view selected,
                                         std::int64_t offset);

}  // namespace pelko::demo_catalog
