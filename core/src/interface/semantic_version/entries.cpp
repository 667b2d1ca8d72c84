#include <algorithm>
#include <string>

#include "json/entry.h"
#include "pelko_core.h"
#include "text/version_numbers.h"

namespace pelko::semantic_version {
namespace {

using json::Keys;
using json::Value;
using Version = std::vector<std::int64_t>;

// Compares part by part; a shorter version's missing parts count as 0, so 1.2 equals 1.2.0.
int compare(const Version& a, const Version& b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const std::int64_t x = i < a.size() ? a[i] : 0;
    const std::int64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// "v " and the numbers, at least three of them.
std::string display_string(Version version) {
  if (version.size() < 3) version.resize(3, 0);
  std::string text = "v ";
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(version[i]);
  }
  return text;
}

Value semantic_version_answer(const Keys& keys) {
  const auto version = text::parse_version_numbers(keys.required<json::Text>("version"));
  if (!version) return {{"isVersion", false}};
  const auto other_text = keys.optional<json::Text>("other");
  const auto other = other_text ? text::parse_version_numbers(*other_text) : std::nullopt;
  Value answer = {{"displayString", display_string(*version)},
                  {"isNewerThanOther", nullptr},
                  {"isSameAsOther", nullptr},
                  {"isVersion", true}};
  if (other) {
    const int order = compare(*version, *other);
    answer["isNewerThanOther"] = order > 0;
    answer["isSameAsOther"] = order == 0;
  }
  return answer;
}

}  // namespace
}  // namespace pelko::semantic_version

extern "C" char* pelko_semantic_version(const char* request) {
  return pelko::json::answer_keys(request, pelko::semantic_version::semantic_version_answer);
}
