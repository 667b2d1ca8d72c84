#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelko::ct2 {

// The special tokens and source rules of a model directory's "config.json".
struct ModelConfig {
  bool add_source_bos = false;
  bool add_source_eos = false;
  std::string bos_token = "<s>";
  std::string eos_token = "</s>";
  std::string unk_token = "<unk>";
  // None: the caller gives the first decoder token itself.
  std::optional<std::string> decoder_start_token = "<s>";
  float layer_norm_epsilon = 1e-5f;
};

// Token texts by id; unknown texts map to the "unknown" token, which is appended when missing.
class Vocabulary {
 public:
  Vocabulary(std::vector<std::string> tokens, const std::string& unk_token);
  size_t size() const { return tokens_.size(); }
  int id(const std::string& token) const;
  const std::string& token(int id) const { return tokens_.at(static_cast<size_t>(id)); }

 private:
  std::vector<std::string> tokens_;
  std::unordered_map<std::string, int> ids_;
  int unk_ = 0;
};

// Throws std::runtime_error when the file is missing, not JSON or lacks a key.
ModelConfig read_config(const std::string& directory);

struct Vocabularies {
  Vocabulary source;
  Vocabulary target;
};

// "shared_vocabulary", else "source_vocabulary" with "target_vocabulary"; ".json" before ".txt".
Vocabularies read_vocabularies(const std::string& directory, const std::string& unk_token);

}  // namespace pelko::ct2
