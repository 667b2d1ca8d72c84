/*
 * Reads a model directory's settings and vocabularies into plain structures. Failures to open,
 * parse or validate a file surface as std::runtime_error, with the JSON library's own exceptions
 * converted on the way. A token's position in its list is its id, so the list readers keep order,
 * blank lines and duplicates. The unknown token's text comes from the settings, so those are
 * needed before the vocabularies can be built.
 */
#include "model_config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pelko::ct2 {
namespace {

namespace fs = std::filesystem;

nlohmann::json read_json(const fs::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  try {
    return nlohmann::json::parse(file);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(path.filename().string() + ": " + error.what());
  }
}

std::vector<std::string> read_token_list(const fs::path& path) {
  std::vector<std::string> tokens;
  if (path.extension() == ".json") {
    const auto json = read_json(path);
    if (!json.is_array()) throw std::runtime_error(path.filename().string() + ": not a list of tokens");
    for (const auto& token : json) {
      if (!token.is_string()) throw std::runtime_error(path.filename().string() + ": a token is not a text");
      tokens.push_back(token.get<std::string>());
    }
    return tokens;
  }
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  // An empty line is kept as an empty token, since dropping it would shift the ids of all the
  // tokens after it.
  for (std::string line; std::getline(file, line);) tokens.push_back(line);
  // A Windows line end is dropped only when every line has one.
  const bool all_crlf = !tokens.empty() && std::all_of(tokens.begin(), tokens.end(), [](const std::string& token) {
    return !token.empty() && token.back() == '\r';
  });
  if (all_crlf)
    for (auto& token : tokens) token.pop_back();
  return tokens;
}

std::optional<fs::path> find_vocabulary(const fs::path& directory, const std::string& stem) {
  for (const char* extension : {".json", ".txt"}) {
    const auto path = directory / (stem + extension);
    if (fs::exists(path)) return path;
  }
  return std::nullopt;
}

// Fetches a key that must be present and turns the library's type error into a message naming the
// key.
template <typename T>
T required(const nlohmann::json& config, const char* key) {
  if (!config.contains(key)) throw std::runtime_error(std::string("config.json: missing key ") + key);
  try {
    return config.at(key).get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(std::string("config.json: wrong kind of value for ") + key);
  }
}

}  // namespace

// The unknown token goes at the end when missing, so the ids of the listed tokens do not move;
// size() then counts one more than the list.
Vocabulary::Vocabulary(std::vector<std::string> tokens, const std::string& unk_token) : tokens_(std::move(tokens)) {
  if (std::find(tokens_.begin(), tokens_.end(), unk_token) == tokens_.end()) tokens_.push_back(unk_token);
  // emplace keeps the first entry for a repeated text: {"a", "b", "a"} maps "a" to 0, while
  // token(2) still returns "a".
  for (size_t i = 0; i < tokens_.size(); ++i) ids_.emplace(tokens_[i], static_cast<int>(i));
  unk_ = ids_.at(unk_token);
}

int Vocabulary::id(const std::string& token) const {
  const auto it = ids_.find(token);
  return it == ids_.end() ? unk_ : it->second;
}

ModelConfig read_config(const std::string& directory) {
  const auto json = read_json(fs::path(directory) / "config.json");
  if (!json.is_object()) throw std::runtime_error("config.json: not an object");
  ModelConfig config;
  config.add_source_bos = required<bool>(json, "add_source_bos");
  config.add_source_eos = required<bool>(json, "add_source_eos");
  config.bos_token = required<std::string>(json, "bos_token");
  config.eos_token = required<std::string>(json, "eos_token");
  config.unk_token = required<std::string>(json, "unk_token");
  // The key must be there even when its value is null. Null has to clear the field explicitly,
  // because ModelConfig starts it at "<s>".
  if (!json.contains("decoder_start_token")) throw std::runtime_error("config.json: missing key decoder_start_token");
  if (json["decoder_start_token"].is_null())
    config.decoder_start_token.reset();
  else
    config.decoder_start_token = required<std::string>(json, "decoder_start_token");
  // A missing or null epsilon leaves the default of 1e-5 in place; a value of the wrong kind still
  // throws.
  if (json.contains("layer_norm_epsilon") && !json["layer_norm_epsilon"].is_null())
    config.layer_norm_epsilon = required<float>(json, "layer_norm_epsilon");
  return config;
}

Vocabularies read_vocabularies(const std::string& directory, const std::string& unk_token) {
  const fs::path folder(directory);
  // A shared list takes precedence over separate ones. It is read once, and source and target each
  // get a Vocabulary of their own built from it.
  if (const auto shared = find_vocabulary(folder, "shared_vocabulary")) {
    const auto tokens = read_token_list(*shared);
    return {Vocabulary(tokens, unk_token), Vocabulary(tokens, unk_token)};
  }
  const auto source = find_vocabulary(folder, "source_vocabulary");
  const auto target = find_vocabulary(folder, "target_vocabulary");
  // One of the two files alone is not enough.
  if (!source || !target) throw std::runtime_error("no vocabulary in " + directory);
  return {Vocabulary(read_token_list(*source), unk_token), Vocabulary(read_token_list(*target), unk_token)};
}

}  // namespace pelko::ct2
