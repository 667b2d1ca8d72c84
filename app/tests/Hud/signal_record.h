#pragma once

#include <QtCore/QObject>

#include <memory>
#include <vector>

// Every value a signal carries from now on, in order; a signal without arguments records Value{}.
template <typename Value, typename Sender, typename Signal>
std::shared_ptr<std::vector<Value>> Record(Sender* sender, Signal signal) {
  auto values = std::make_shared<std::vector<Value>>();
  QObject::connect(sender, signal, sender, [values](const auto&... carried) { values->push_back(Value{carried...}); });
  return values;
}
