#pragma once

#include <stdexcept>
#include <string>

// A call on an engine object after its handle was released.
class DisposedError : public std::logic_error {
 public:
  explicit DisposedError(const std::string& what) : std::logic_error(what + " уже закрыт") {}
};
