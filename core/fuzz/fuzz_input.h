#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pelko::fuzz {

// A fuzzer input: two bytes pick the entry among `entry_count` (big-endian, modulo the count, so
// every entry is reached while there are fewer than 65,536), the rest is the request text. An
// input of the two bytes alone sends a null request.
struct RequestInput {
  std::size_t entry;
  std::optional<std::string> request;
};

inline constexpr std::size_t selector_bytes = 2;

inline std::optional<RequestInput> read_request_input(const std::uint8_t* data, std::size_t size,
                                                      std::size_t entry_count) {
  if (size < selector_bytes) return std::nullopt;
  const std::size_t selector = (std::size_t{data[0]} << 8) | data[1];
  RequestInput input{selector % entry_count, std::nullopt};
  if (size > selector_bytes) input.request.emplace(reinterpret_cast<const char*>(data + selector_bytes), size - selector_bytes);
  return input;
}

}  // namespace pelko::fuzz
