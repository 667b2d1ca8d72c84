#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "json/value.h"

namespace pelko::summary {

inline constexpr std::string_view me_owner = "__me__";
inline constexpr std::string_view speaker_owner_prefix = "speaker";
inline constexpr std::int64_t minor_importance = 1;
inline constexpr std::array<std::string_view, 11> job_phases = {
    "queued",   "extracting", "merging",  "classifying", "ranking",    "enriching",
    "composing", "rendering", "completed", "failed",     "interrupted"};

// 36 characters, "-" at the 9th, 14th, 19th and 24th, hexadecimal digits of either case elsewhere.
bool is_uuid_text(std::string_view text);
bool is_uuid_value(const json::Value& value);

// A whole JSON number within the signed 64-bit range.
std::optional<std::int64_t> whole_number(const json::Value& value);

// The fact with exactly its eleven keys, or none when it breaks a rule of the fact layer.
std::optional<json::Value> read_layer_fact(const json::Value& fact);

// The canonical forms; none of them fails. A null pointer reads as an absent record.
json::Value decode_fact_layer(const json::Value* layer);
json::Value decode_summary_job(const json::Value& job);
json::Value decode_rendered_summary(const json::Value& summary);

json::Value summary_types_constants();

}  // namespace pelko::summary
