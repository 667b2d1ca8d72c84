#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::downloads {

// The recognition resources, in order: the recogniser, voice activity, "ctc" and speaker model.
inline constexpr std::array<std::string_view, 4> recognition_resources = {"parakeet", "vad", "ctc", "speaker"};

inline constexpr std::string_view intelligence_prefix = "intelligence/";
inline constexpr std::string_view local_model_prefix = "translation/";
// Dictionaries of the operating system's own translation service.
inline constexpr std::string_view apple_translation_prefix = "apple-translation/";
// Speech assets of the operating system's own recogniser: the prefix and a language code.
inline constexpr std::string_view apple_speech_prefix = "apple-speech-";

// The only languages that have a speech asset, in order.
inline constexpr std::array<std::string_view, 12> speech_asset_languages = {
    "en", "ru", "de", "es", "fr", "it", "pt", "hi", "ja", "ko", "zh-Hans", "zh-Hant",
};

// What a download id names, by its prefix (exact bytes; an id equal to a prefix counts).
struct ResourceKind {
  bool is_intelligence_model = false;
  bool is_local_model = false;
  bool is_apple_dictionary = false;
  // "downloads.resource." and the id; none for local language and translation models.
  std::optional<std::string> label_key;
};

ResourceKind resource_kind(std::string_view id);

// `all` without the speech assets of supported languages the user has not chosen, in order,
// duplicates kept.
std::vector<std::string> worth_checking(const std::vector<std::string>& all,
                                        const std::vector<std::string>& source_languages,
                                        const std::vector<std::string>& supported_source_languages);

}  // namespace pelko::downloads
