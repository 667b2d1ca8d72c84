#pragma once

#include <optional>
#include <string>

namespace pelko::llama {

// The calling thread's last error: created empty on the thread's first use, released when the
// thread ends.
std::string& last_error();

// The answer of a failed call: null as a pointer, nothing as an optional.
struct Failed {
  template <typename T>
  operator T*() const {
    return nullptr;
  }
  template <typename T>
  operator std::optional<T>() const {
    return std::nullopt;
  }
};

// Leaves `text` as the thread's last error.
Failed fail(std::string text);

}  // namespace pelko::llama
