/*
 * Builds the Markdown credit texts shown for speech, translation and local language models. Each
 * public function picks the language's wording, gathers the values as name and text pairs, and
 * lets `fill` put them into a template. The pairs hold views, so the strings behind them must live
 * until `fill` returns. An engine whose address is missing gives no credits instead of a shorter
 * list, while a malformed local model manifest is refused as its keys are read.
 */
#include "interface/attribution/credits.h"

#include <utility>

#include "interface/attribution/wording.h"
#include "json/keys.h"
#include "services/network_endpoints/hosts.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::attribution {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Where the credits link to. Labels are the same addresses without their scheme.
constexpr std::string_view cc_by_link = "https://creativecommons.org/licenses/by/4.0/";
constexpr std::string_view apache_link = "https://www.apache.org/licenses/LICENSE-2.0";
constexpr std::string_view tdt_page = "https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3";
constexpr std::string_view ctc_page = "https://huggingface.co/nvidia/parakeet-tdt_ctc-110m";
constexpr std::string_view silero_page = "https://github.com/snakers4/silero-vad";
constexpr std::string_view wespeaker_page = "https://github.com/wenet-e2e/wespeaker/blob/master/docs/pretrained.md";
// "%2B" is the percent-encoded plus sign, so the file name reads "CAM++_LM". The escapes must
// stay, as this text goes into the link unchanged.
constexpr std::string_view sherpa_speaker_file =
    "https://github.com/k2-fsa/sherpa-onnx/releases/download/speaker-recongition-models/"
    "wespeaker_en_voxceleb_CAM%2B%2B_LM.onnx";
constexpr std::string_view qwen_page = "https://huggingface.co/Qwen/Qwen3-1.7B";
// Reached only by a Core ML build that has a modification but no name; an ONNX build without a
// name is credited as the converted snapshot.
constexpr std::string_view default_build_name = "harnwick/parakeet-tdt-0.6b-v3";
constexpr std::string_view default_creator = "Alibaba Cloud (Qwen Team)";

// Files the program distributes from the maker's content host.
std::string content_file(std::string_view path) {
  // Nothing is put between host and path, so `path` must begin with a slash.
  return "https://" + std::string(network_endpoints::content_host) + std::string(path);
}

std::string_view label_of(std::string_view address) {
  const std::size_t scheme = address.find("://");
  return scheme == std::string_view::npos ? address : address.substr(scheme + 3);
}

// An empty text counts the same as an absent one.
bool non_empty(const std::optional<std::string>& text) { return text && !text->empty(); }

// A licence name compared through its letters and digits, lowercased: "CC-BY-4.0" is "ccby40".
std::string licence_key(std::string_view license) {
  const std::string lowered = text::lower_case(license);
  std::string key;
  // The loop has no step of its own: `next_code_point` moves `offset` past the character it reads.
  for (std::size_t offset = 0; offset < lowered.size();) {
    const char32_t c = text::next_code_point(lowered, offset);
    // Dropping punctuation and spaces makes "CC BY 4.0" and "cc-by-4.0" equal, while
    // "CC-BY-SA-4.0" stays apart as "ccbysa40".
    if (text::is_alphanumeric(c)) text::append_utf8(key, c);
  }
  return key;
}

std::string recognition_credit(Engine engine, const Links& links, const Wording& wording) {
  // Read without a check: `engine_credits` must have made sure the address is present.
  const std::string& converted = *links.parakeet_converted;
  // ONNX needs both a modification and a build name to count as an own build; for Core ML the
  // modification is enough.
  const bool own_build = engine == Engine::onnx
                             ? non_empty(links.parakeet_modification) && non_empty(links.parakeet_build_name)
                             : non_empty(links.parakeet_modification);
  if (!own_build) {
    const Pair values[] = {{"ccBy", cc_by_link}, {"tdtLabel", label_of(tdt_page)}, {"tdtPage", tdt_page},
                           {"converted", converted}};
    return fill(engine == Engine::onnx ? wording.onnx_snapshot : wording.coreml_snapshot, values);
  }
  const std::string_view build_name =
      non_empty(links.parakeet_build_name) ? std::string_view(*links.parakeet_build_name) : default_build_name;
  // True only for a licence that is given and has no "cc" in it in either case: "CC-BY-4.0" and an
  // absent licence both give false.
  const bool weights_are_ours = links.parakeet_build_license &&
                                text::lower_case(*links.parakeet_build_license).find("cc") == std::string::npos;
  // `buildWeights` is always passed, because the template names it and `fill` throws on a name
  // without a value. The empty text simply leaves that sentence out.
  const Pair values[] = {{"ccBy", cc_by_link},
                         {"modification", *links.parakeet_modification},
                         {"tdtLabel", label_of(tdt_page)},
                         {"tdtPage", tdt_page},
                         {"buildName", build_name},
                         {"converted", converted},
                         {"buildWeights", weights_are_ours ? wording.build_weights : ""}};
  return fill(wording.own_build, values);
}

std::string speaker_credit(const Wording& wording) {
  // Kept in a named string because the pair below only views it; a temporary built inside the pair
  // would be gone before `fill` reads it.
  const std::string speaker_file = content_file("/speaker/wespeaker-campplus-lm@1/speaker-embedding.onnx");
  const Pair values[] = {{"ccBy", cc_by_link},
                         {"wespeakerPage", wespeaker_page},
                         {"sherpaSpeakerFile", sherpa_speaker_file},
                         {"speakerFile", speaker_file}};
  return fill(wording.speaker_embeddings, values);
}

std::string term_judge_credit(const Wording& wording) {
  const std::string judge_build =
      content_file("/intelligence/term-judge/term-judge-qwen3-1.7b-v1/term-judge-qwen3-1.7b-v1-q8_0.gguf");
  // The page and build addresses serve as both label and target in the template, so no separate
  // labels are passed.
  const Pair values[] = {{"apache", apache_link}, {"qwenPage", qwen_page}, {"judgeBuild", judge_build}};
  return fill(wording.term_judge, values);
}

// The model's name: the last path segment of its address before "/tree/<revision>"; the id when
// that segment is empty.
std::string_view display_name(const ModelCredit& model) {
  // The returned view points into `model`, so it must not outlive the manifest.
  std::string_view address = model.source_url;
  const std::size_t tree = address.find("/tree/" + model.source_revision);
  // With no "/tree/" part `tree` is npos, and the whole address stays. For "host/a/b/tree/r1" and
  // revision "r1" this leaves "host/a/b", which gives the name "b"; "host/a/b/" has an empty last
  // segment and gives the id.
  address = address.substr(0, tree);
  const std::size_t slash = address.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
  return name.empty() ? std::string_view(model.id) : name;
}

// The address pinned to the revision: as given when it already names it.
std::string pinned_link(const ModelCredit& model) {
  // The revision may stand anywhere in the address, not just after "/tree/".
  if (model.source_url.find(model.source_revision) != std::string::npos) return model.source_url;
  std::string_view address = model.source_url;
  while (address.ends_with('/')) address.remove_suffix(1);
  // Trailing slashes are gone by now, so "host/a/" with revision "r1" becomes "host/a/tree/r1"
  // without a double slash.
  return std::string(address) + "/tree/" + model.source_revision;
}

}  // namespace

std::optional<std::vector<std::string>> engine_credits(Engine engine, const Links& links, std::string_view language) {
  const Wording& wording = wording_for(language);
  // This must come before `recognition_credit`, which dereferences the address.
  if (!links.parakeet_converted) return std::nullopt;
  std::vector<std::string> credits;
  credits.push_back(recognition_credit(engine, links, wording));
  if (engine == Engine::onnx) {
    // Each engine checks only the addresses its own texts use, so an ONNX request may lack the
    // converted Core ML addresses, and the other way round.
    if (!links.silero_source) return std::nullopt;
    const Pair values[] = {{"sileroLabel", label_of(silero_page)}, {"sileroSource", *links.silero_source}};
    credits.push_back(fill(wording.onnx_voice_activity, values));
    credits.push_back(speaker_credit(wording));
    return credits;
  }
  if (!links.silero_converted || !links.ctc_converted) return std::nullopt;
  const Pair voice_values[] = {{"sileroLabel", label_of(silero_page)},
                               {"sileroPage", silero_page},
                               {"sileroConverted", *links.silero_converted}};
  credits.push_back(fill(wording.coreml_voice_activity, voice_values));
  const Pair term_values[] = {{"ccBy", cc_by_link},
                              {"ctcLabel", label_of(ctc_page)},
                              {"ctcPage", ctc_page},
                              {"ctcConverted", *links.ctc_converted}};
  credits.push_back(fill(wording.term_vocabulary, term_values));
  credits.push_back(speaker_credit(wording));
  // The judge is credited here from fixed addresses, for Core ML only, and not from a manifest.
  credits.push_back(term_judge_credit(wording));
  return credits;
}

// Two CC BY 4.0 models and one MIT model give a shared paragraph listing two links, then a blank
// line, then "name — MIT — link". The shared paragraph comes first even when the MIT manifest was
// given first.
std::string translation_models_credit(std::span<const ModelCredit> manifests, std::string_view language) {
  std::string model_list;
  std::vector<std::string> others;
  for (const auto& model : manifests) {
    const std::string link = pinned_link(model);
    if (licence_key(model.license) == "ccby40") {
      if (!model_list.empty()) model_list += ", ";
      model_list.append("[").append(display_name(model)).append("](").append(link).append(")");
    } else {
      others.push_back(std::string(display_name(model)) + " \u2014 " + model.license + " \u2014 " + link);
    }
  }
  std::string credit;
  // Without this test, a list with no CC BY 4.0 model would still get the shared paragraph, with
  // an empty list in it.
  if (!model_list.empty()) {
    const Pair values[] = {{"modelList", model_list}, {"ccBy", cc_by_link}};
    credit = fill(wording_for(language).translation_models, values);
  }
  for (const auto& paragraph : others) {
    // The separator goes in only after existing text, so the credit never starts with a blank
    // line.
    if (!credit.empty()) credit += "\n\n";
    credit += paragraph;
  }
  return credit;
}

std::string intelligence_model_credit(const json::Value& manifest, std::string_view language) {
  const json::Keys keys(manifest);
  const auto name = keys.required<json::Text>("displayName");
  const auto license = keys.required<json::Text>("license");
  const auto source = keys.required<json::Text>("sourceURL");
  const auto creator = keys.optional<json::Text>("creator", std::string(default_creator));
  const auto modification = keys.optional<json::Text>("modification");
  const auto original = keys.optional<json::Text>("originalURL");
  const Wording& wording = wording_for(language);
  // "Apache-2.0" and "Apache 2.0" both reduce to "apache20" and become a link; any other licence
  // is shown as the manifest spells it.
  const std::string licence =
      licence_key(license) == "apache20" ? "[Apache 2.0](" + std::string(apache_link) + ")" : license;
  // The leading space and closing full stop let these pieces be appended straight after a sentence
  // or each other.
  const auto linked = [](std::string_view label, const std::string& address) {
    return " " + std::string(label) + ": [" + address + "](" + address + ").";
  };
  std::string details;
  // A modified model lists its original, if given, and then the source as the build used. An
  // unmodified one has its source labelled as the original, and `originalURL` is not shown.
  if (modification) {
    details = *modification;
    if (original) details += linked(wording.source_label, *original);
    details += linked(wording.build_label, source);
  } else {
    details = std::string(wording.weights_unchanged) + linked(wording.source_label, source);
  }
  // The id only selects the opening name, so a manifest without one is credited as a local
  // rewriting model.
  const bool judge = keys.lenient<json::Text>("id", "") == term_judge_id;
  const Pair values[] = {{"modelName", judge ? wording.term_judge_name : wording.local_model_name},
                         {"displayName", name},
                         {"creator", creator},
                         {"licence", licence},
                         {"details", details}};
  return fill(wording.local_model, values);
}

}  // namespace pelko::attribution
