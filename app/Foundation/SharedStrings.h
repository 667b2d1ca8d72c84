#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "Foundation/Strings.h"

// The interface texts in use, shared: every copy of a handle reads the table last put into any of
// them, so the windows and captions made after a change of the interface language come in the new
// one. A handle made from a table alone shares it with nobody. Any thread.
class SharedStrings {
 public:
  // Implicit, so that a fixed table serves wherever a shared one is taken.
  SharedStrings(Strings strings);  // NOLINT(google-explicit-constructor)

  Strings Current() const;
  // Every copy of this handle reads `strings` from now on.
  void Replace(Strings strings);

 private:
  struct Table {
    explicit Table(Strings strings) : Texts(std::move(strings)) {}
    std::mutex Lock;
    Strings Texts;
  };
  std::shared_ptr<Table> table_;
};
