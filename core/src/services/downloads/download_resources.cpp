/*
 * Sorts download ids by their prefix and leaves out speech assets that need no check.
 */
#include "services/downloads/download_resources.h"

#include <algorithm>
#include <set>

namespace pelko::downloads {
namespace {

template <class Texts>
bool contains(const Texts& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

ResourceKind resource_kind(std::string_view id) {
  ResourceKind kind;
  kind.is_intelligence_model = id.starts_with(intelligence_prefix);
  kind.is_local_model = id.starts_with(local_model_prefix);
  kind.is_apple_dictionary = id.starts_with(apple_translation_prefix);
  // An Apple dictionary keeps a label key, as does an id without a known prefix: "vad" gives
  // "downloads.resource.vad".
  if (!kind.is_intelligence_model && !kind.is_local_model) kind.label_key = "downloads.resource." + std::string(id);
  return kind;
}

std::vector<std::string> worth_checking(const std::vector<std::string>& all,
                                        const std::vector<std::string>& source_languages,
                                        const std::vector<std::string>& supported_source_languages) {
  const std::set<std::string_view, std::less<>> chosen(source_languages.begin(), source_languages.end());
  std::set<std::string, std::less<>> skipped;
  for (const std::string& code : supported_source_languages) {
    // Only a supported, unchosen language with a speech asset is skipped. With "en" and "de"
    // supported and "en" chosen, "apple-speech-de" goes; an asset whose language is not in the
    // supported list stays.
    if (chosen.contains(code) || !contains(speech_asset_languages, code)) continue;
    skipped.insert(std::string(apple_speech_prefix) + code);
  }
  std::vector<std::string> resources;
  for (const std::string& id : all) {
    if (!skipped.contains(id)) resources.push_back(id);
  }
  return resources;
}

}  // namespace pelko::downloads
