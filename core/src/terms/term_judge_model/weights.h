#pragma once

#include <cstdint>
#include <string_view>

namespace pelko::term_judge_model {

// Where the shipped judge weights come from. The revision and the digest describe the one file
// that the maker publishes under `file_name`; set them together with that file.
inline constexpr std::string_view base_model_page = "https://huggingface.co/Qwen/Qwen3-1.7B";
inline constexpr std::string_view base_model_revision = "0000000000000000000000000000000000000000";
inline constexpr std::string_view folder_path = "/intelligence/term-judge/term-judge-qwen3-1.7b-v1/";
inline constexpr std::string_view file_name = "term-judge-qwen3-1.7b-v1-q8_0.gguf";
inline constexpr std::uint64_t file_bytes = 1834426496;
inline constexpr std::string_view file_sha256 = "0000000000000000000000000000000000000000000000000000000000000000";

}  // namespace pelko::term_judge_model
