/*
 * Wraps a compute function in the steps that every request entry shares, from the C string that
 * comes in to the allocated C string that goes out.
 */
#include "json/entry.h"

#include <cstdlib>
#include <cstring>

#include "json/reader.h"
#include "json/writer.h"
#include "pelko_core.h"

namespace pelko::json {
namespace {

char* allocate(const std::string& text) {
  auto* answer = static_cast<char*>(std::malloc(text.size() + 1));
  // Copies the terminating zero too; the writer escapes control characters, so no zero byte can
  // end the answer early.
  if (answer != nullptr) std::memcpy(answer, text.c_str(), text.size() + 1);
  return answer;
}

template <class Compute>
char* run(Compute&& compute) noexcept {
  try {
    // Writing and allocating stay inside the try block, because an exception leaving a noexcept
    // function would end the process.
    return allocate(write(compute()));
  } catch (...) {
    return nullptr;
  }
}

Value parsed(const char* request) {
  if (request == nullptr) throw Refused{};
  auto value = parse(request);
  if (!value) throw Refused{};
  return std::move(*value);
}

}  // namespace

char* answer_value(const char* request, Value (*compute)(const Value&)) noexcept {
  return run([&] { return compute(parsed(request)); });
}

char* answer_keys(const char* request, Value (*compute)(const Keys&)) noexcept {
  return run([&] {
    // The parsed value needs a name: `Keys` only points into it and refuses a temporary.
    const Value value = parsed(request);
    return compute(Keys(value));
  });
}

char* answer_constant(Value (*compute)()) noexcept {
  return run(compute);
}

}  // namespace pelko::json

extern "C" void pelko_string_free(char* answer) { std::free(answer); }
