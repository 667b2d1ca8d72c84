#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::summary {

struct MergeEvidence {
  std::string line_id;
  double start_offset;
  double end_offset;
  std::string excerpt;
};

struct MergeFact {
  std::string id;
  std::string kind;
  std::string subject_key;
  std::string text;
  std::optional<std::string> owner;
  std::optional<std::string> deadline;
  std::vector<MergeEvidence> evidence;
  double created_at;
  std::optional<std::string> supersedes;
  std::optional<std::string> superseded_by_id;
  std::optional<std::int64_t> importance;
};

// Every element read by type; one element of a wrong shape refuses the whole list.
std::vector<MergeFact> read_merge_facts(const json::Value& facts);
json::Value write_merged_facts(const std::vector<MergeFact>& facts);

// The layer with the new facts merged in: repeats gain evidence, changed decisions supersede.
std::vector<MergeFact> merge_facts(std::vector<MergeFact> existing, std::vector<MergeFact> adding);

}  // namespace pelko::summary
