#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/keys.h"

namespace pelko::onboarding {

// The wizard's steps in order; only "account" and "permissions" cannot be skipped.
inline constexpr std::array<std::string_view, 8> steps = {"account", "languages", "permissions", "tryout",
                                                          "usage",   "tour",      "about",       "done"};
inline constexpr std::array<std::string_view, 2> unskippable_steps = {"account", "permissions"};
inline constexpr std::array<std::string_view, 6> tour_pages = {"secretary", "pasteLast", "hover",
                                                               "autoKeyboard", "meeting", "prompt"};
// What the try-out needs when the caller names nothing.
inline constexpr std::array<std::string_view, 3> tryout_resources = {"parakeet", "vad", "apple-speech-en"};

struct AboutQuestion {
  std::string_view key;
  bool multiple;
  std::span<const std::string_view> options;
};

std::span<const AboutQuestion> about_questions();

struct Progress {
  std::string_view current;
  std::optional<std::string_view> next;
  bool is_skippable;
};

// Where the wizard stands, from the step it saved; a missing or stale step starts it over.
Progress progress(const std::optional<std::string>& raw_current_step);

// The valid answers of the about step as an object, or null when no question was answered. Each
// question's value may be a text or an array (only its texts count); anything else is no answer.
json::Value about_answers(const json::Keys& request);

}  // namespace pelko::onboarding
