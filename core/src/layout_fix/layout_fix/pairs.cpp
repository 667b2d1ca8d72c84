/*
 * Turns pair texts such as "en-ru" into language pairs, then uses those pairs to find a language's
 * partners and to pick the layouts that take part.
 */
#include "layout_fix/layout_fix/pairs.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"

namespace pelko::layout_fix {

std::optional<std::vector<LanguagePair>> language_pairs_from_layouts(const std::vector<std::string>& texts) {
  std::vector<LanguagePair> pairs;
  for (const std::string& text : texts) {
    // The split is at the first dash, so any further dash stays in the right half, which must read
    // as a language code on its own.
    const auto dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto left = language_from_code(std::string_view(text).substr(0, dash));
    const auto right = language_from_code(std::string_view(text).substr(dash + 1));
    // One bad text discards the pairs already read. An empty list of texts is no failure: it gives
    // an empty list, not none.
    if (!left || !right || *left == *right || !is_layout_language(*left) || !is_layout_language(*right)) {
      return std::nullopt;
    }
    pairs.push_back({*left, *right});
  }
  return pairs;
}

std::vector<std::uint8_t> partner_language_in_pairs(std::uint8_t language, const std::vector<LanguagePair>& pairs) {
  std::vector<std::uint8_t> partners;
  for (const auto& pair : pairs) {
    if (pair.first == language) partners.push_back(pair.second);
    else if (pair.second == language) partners.push_back(pair.first);
  }
  return partners;
}

std::vector<const DecodedLayout*> layouts_in_pairs(const std::vector<DecodedLayout>& layouts,
                                                   const std::vector<LanguagePair>& pairs) {
  std::vector<const DecodedLayout*> chosen;
  for (const auto& layout : layouts) {
    if (std::any_of(pairs.begin(), pairs.end(), [&](const LanguagePair& pair) {
          return pair.first == layout.language || pair.second == layout.language;
        })) {
      // The result points into `layouts`, so that vector must outlive it and must not grow
      // meanwhile.
      chosen.push_back(&layout);
    }
  }
  return chosen;
}

}  // namespace pelko::layout_fix
