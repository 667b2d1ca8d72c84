/*
 * Exposes the download rules as C functions that take and give JSON text. A request's keys are
 * read into plain values, passed to a rule from the included headers and answered under fixed
 * names; the constants take no input. The time estimate is the one request with nested data, so
 * read_samples checks its shape by hand before onboarding::remaining_seconds sees it. No state is
 * shared between calls.
 */
#include <vector>

#include "services/downloads/download_resources.h"
#include "services/downloads/download_states.h"
#include "json/entry.h"
#include "json/optional.h"
#include "translation/languages/language_codes.h"
#include "interface/onboarding/tryout_wait.h"
#include "pelko_core.h"

namespace pelko::downloads {
namespace {

using json::Keys;
using json::Value;

Value state_active_answer(const Keys& keys) { return {{"isActive", is_active(keys.required<json::Text>("kind"))}}; }

Value state_offers_retry_answer(const Keys& keys) {
  return {{"offersRetry", offers_retry(keys.required<json::Text>("kind"))}};
}

Value resource_kind_answer(const Keys& keys) {
  const ResourceKind kind = resource_kind(keys.required<json::Text>("id"));
  // The label key is null in the answer for intelligence and local models, which have no fixed
  // label.
  return {
      {"isAppleDictionary", kind.is_apple_dictionary},
      {"isIntelligenceModel", kind.is_intelligence_model},
      {"isLocalModel", kind.is_local_model},
      {"labelKey", json::or_null(kind.label_key)},
  };
}

Value constants_answer() {
  // Maps each language code to its full download id, such as "de" to "apple-speech-de". It uses
  // the same prefix and list as worth_checking, so the ids given out here match the ones that rule
  // skips.
  Value apple_speech = Value::object();
  for (const std::string_view code : speech_asset_languages) {
    apple_speech[std::string(code)] = std::string(apple_speech_prefix) + std::string(code);
  }
  return {
      {"appleSpeech", std::move(apple_speech)},
      {"appleTranslationPrefix", apple_translation_prefix},
      {"intelligencePrefix", intelligence_prefix},
      {"localModelPrefix", local_model_prefix},
      {"recognitionResources", languages::texts_to_json_array(recognition_resources)},
  };
}

Value worth_checking_answer(const Keys& keys) {
  return {{"resources", worth_checking(keys.required<json::TextList>("all"),
                                       keys.required<json::TextList>("sourceLanguages"),
                                       keys.required<json::TextList>("supportedSourceLanguages"))}};
}

// Each sample is an array of exactly two numbers: seconds and the completed fraction.
std::vector<onboarding::ProgressSample> read_samples(const Keys& keys) {
  const Value* samples = keys.find("samples");
  // A missing list and a value of another kind are refused alike; an empty list passes this check
  // and is left to samples_valid.
  if (samples == nullptr || !samples->is_array()) throw json::Refused{};
  std::vector<onboarding::ProgressSample> read;
  read.reserve(samples->size());
  for (const Value& sample : *samples) {
    // The order of these tests matters: the elements are read only once the sample is known to be
    // an array of two. One bad sample refuses the whole request and is not skipped.
    if (!sample.is_array() || sample.size() != 2 || !sample[0].is_number() || !sample[1].is_number()) {
      throw json::Refused{};
    }
    read.push_back({sample[0].get<double>(), sample[1].get<double>()});
  }
  // Runs on the complete list, after the shape checks, so remaining_seconds only gets samples that
  // have passed both.
  if (!onboarding::samples_valid(read)) throw json::Refused{};
  return read;
}

Value eta_answer(const Keys& keys) {
  // When there is no estimate the answer holds null, which a caller must keep apart from 0
  // seconds.
  return {{"seconds", json::or_null(onboarding::remaining_seconds(read_samples(keys)))}};
}

}  // namespace
}  // namespace pelko::downloads

extern "C" {

char* pelko_download_state_active(const char* request) {
  return pelko::json::answer_keys(request, pelko::downloads::state_active_answer);
}

char* pelko_download_state_offers_retry(const char* request) {
  return pelko::json::answer_keys(request, pelko::downloads::state_offers_retry_answer);
}

char* pelko_download_resource_kind(const char* request) {
  return pelko::json::answer_keys(request, pelko::downloads::resource_kind_answer);
}

char* pelko_downloads_constants(const char*) {
  return pelko::json::answer_constant(pelko::downloads::constants_answer);
}

char* pelko_downloads_worth_checking(const char* request) {
  return pelko::json::answer_keys(request, pelko::downloads::worth_checking_answer);
}

char* pelko_download_eta(const char* request) {
  return pelko::json::answer_keys(request, pelko::downloads::eta_answer);
}

}
