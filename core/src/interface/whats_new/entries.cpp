/*
 * Answers the two questions a what's-new window asks: whether to show at launch, and which slide
 * follows a user's action. The operation key picks one of two functions, each computing its answer
 * from the request's keys alone. No state is kept between calls, so the last seen build and the
 * slide index come in with the request and go back in the answer.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"

namespace pelko::whats_new {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view operations[] = {"launch", "page"};
constexpr std::string_view actions[] = {"start", "next", "skip", "previous", "skipAll", "close"};

// A build number: an optional "+", then ASCII digits, worth at most 2^64-1.
std::optional<std::uint64_t> build_number(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checks before multiplying, since unsigned arithmetic would wrap silently. With
    // 1844674407370955161 read so far, a digit 5 still fits 2^64-1, while a digit 6 lowers the
    // bound to 1844674407370955160 and gives none.
    if (number > (largest - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

// An absent text and an unreadable one both come out as none, so a last seen build of "abc" counts
// as never seen.
std::optional<std::uint64_t> optional_build_number(const std::optional<std::string>& text) {
  return text ? build_number(*text) : std::nullopt;
}

// Every launch with unseen news stores the current build, shown or not: news that a first run,
// an open wizard or a manifest of another build kept back are used up for good.
Value launch_answer(const Keys& keys) {
  const auto current_text = keys.required<json::Text>("currentBuild");
  const auto release = optional_build_number(keys.optional<json::Text>("releaseBuild"));
  const auto last_seen_text = keys.optional<json::Text>("lastSeenBuild");
  const bool existing = keys.required<json::Truth>("isExistingInstallation");
  const bool onboarding_open = keys.required<json::Truth>("onboardingOpen");
  const auto slides = keys.required<json::Unsigned>("slideCount");
  const auto current = build_number(current_text);
  // Without a readable current build nothing can be compared, so the stored text goes back
  // unchanged.
  if (!current) return {{"lastSeenBuild", json::or_null(last_seen_text)}, {"shouldShow", false}};
  const auto last_seen = optional_build_number(last_seen_text);
  const bool unseen = !last_seen || *current > *last_seen;
  // `current` holds a number here, so an absent or unreadable release build never equals it and
  // keeps the window closed.
  const bool show = unseen && release == current && existing && !onboarding_open && slides != 0;
  return {{"lastSeenBuild", unseen ? Value(current_text) : json::or_null(last_seen_text)}, {"shouldShow", show}};
}

Value page_answer(const Keys& keys) {
  const auto index = keys.required<json::Unsigned>("index");
  const auto slides = keys.required<json::Unsigned>("slideCount");
  const auto action = keys.required("action", json::Enumerator{actions});
  // Zero slides must not reach the subtraction, which would wrap to 2^64-1.
  const std::uint64_t last = slides == 0 ? 0 : slides - 1;
  // An index past the end is pulled back to the last slide: index 9 of 3 slides becomes 2, and
  // "next" then finishes with 2 still shown.
  const std::uint64_t current = std::min(index, last);
  std::uint64_t shown = current;
  bool finished = slides == 0;
  if (action == "next" || action == "skip") {
    if (current == last) finished = true;
    if (!finished) shown = current + 1;
  } else if (action == "previous") {
    if (current > 0) shown = current - 1;
  } else if (action == "skipAll" || action == "close") {
    finished = true;
  }
  return {{"index", shown}, {"isFinished", finished}};
}

Value whats_new_state_answer(const Keys& keys) {
  return keys.required("operation", json::Enumerator{operations}) == "launch" ? launch_answer(keys)
                                                                               : page_answer(keys);
}

}  // namespace
}  // namespace pelko::whats_new

extern "C" char* pelko_whats_new_state(const char* request) {
  return pelko::json::answer_keys(request, pelko::whats_new::whats_new_state_answer);
}
