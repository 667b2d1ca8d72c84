/*
 * Keeps one error text per thread, which each failure replaces.
 */
#include "last_error.h"

namespace pelko::llama {

std::string& last_error() {
  thread_local std::string text;
  return text;
}

Failed fail(std::string text) {
  last_error() = std::move(text);
  return {};
}

}  // namespace pelko::llama
