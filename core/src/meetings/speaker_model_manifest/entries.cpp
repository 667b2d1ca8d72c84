/*
 * Answers with a constant JSON manifest that tells where the speaker-embedding model is downloaded
 * from, which file it consists of, and the source, revision and license of the model. No part of
 * the answer depends on the request.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "services/network_endpoints/hosts.h"

namespace pelko::meetings {
namespace {

using json::Value;

// The one pinned speaker-embedding model file. The size and the digest describe the file served
// under `download_folder`; set them together with that file.
constexpr std::string_view download_folder = "/speaker/wespeaker-campplus-lm@1/";
constexpr std::string_view model_file = "speaker-embedding.onnx";
constexpr std::uint64_t model_file_bytes = 29292687;
constexpr std::string_view model_file_sha256 = "0000000000000000000000000000000000000000000000000000000000000000";
constexpr std::string_view original_url = "https://github.com/wenet-e2e/wespeaker/blob/master/docs/pretrained.md";
// The two adjacent literals join into one URL, so no separator belongs between them.
constexpr std::string_view converted_url =
    "https://github.com/k2-fsa/sherpa-onnx/releases/download/speaker-recongition-models/"
    "wespeaker_en_voxceleb_CAM++_LM.onnx";
constexpr std::string_view converted_repository = "k2-fsa/sherpa-onnx";
constexpr std::string_view converted_revision = "49792de828d3e87c9914a4712db54b845cc5f720";

Value manifest_answer() {
  // Path, size and digest describe one and the same file and have to change together.
  const Value file = {{"bytes", model_file_bytes}, {"path", model_file}, {"sha256", model_file_sha256}};
  return {{"cacheFolder", "Models"},
          {"convertedURL", converted_url},
          {"downloadBase", "https://" + std::string(network_endpoints::content_host) + std::string(download_folder)},
          {"files", Value::array({file})},
          {"id", "speaker"},
          {"license", "CC-BY-4.0"},
          {"modelDirectory", "speaker"},
          {"originalURL", original_url},
          {"repository", converted_repository},
          {"revision", converted_revision}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_speaker_model_manifest(const char*) {
  return pelko::json::answer_constant(pelko::meetings::manifest_answer);
}

}
