#include <optional>

#include "interface/audio_meter/level.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::audio_meter {
namespace {

using json::Keys;
using json::Value;

// The meter must keep moving on whatever the pump sends: a value that is not a number is absent.
std::optional<double> number_or_none(const Keys& keys, std::string_view key) {
  const Value* value = keys.find(key);
  return value != nullptr ? json::Number{}.read(*value) : std::nullopt;
}

Value audio_level_answer(const Keys& keys) {
  const auto minimum = number_or_none(keys, "minimumDecibels");
  const auto maximum = number_or_none(keys, "maximumDecibels");
  // A lone or inverted end would give no range: both ends fall back together.
  const DecibelRange range = minimum && maximum && *maximum > *minimum ? DecibelRange{*minimum, *maximum} : DecibelRange{};
  const double level = meter_level(keys.lenient<json::Number>("rms", 0.0), keys.lenient<json::Number>("smoothed", 0.0), range);
  return {{"level", level}, {"maximumDecibels", range.maximum}, {"minimumDecibels", range.minimum}};
}

Value audio_level_constants_answer() {
  const DecibelRange defaults;
  return {{"attack", attack},
          {"defaultMaximumDecibels", defaults.maximum},
          {"defaultMinimumDecibels", defaults.minimum},
          {"release", release}};
}

}  // namespace
}  // namespace pelko::audio_meter

extern "C" {

char* pelko_audio_level(const char* request) {
  return pelko::json::answer_keys(request, pelko::audio_meter::audio_level_answer);
}

char* pelko_audio_level_constants(const char*) {
  return pelko::json::answer_constant(pelko::audio_meter::audio_level_constants_answer);
}

}
