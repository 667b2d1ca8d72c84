#pragma once

#include <QtCore/QString>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

// The readable type name of a failure, for counters and marks that say what went wrong.
inline QString FailureTypeName(const std::exception& failure) {
  const char* mangled = typeid(failure).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  const QString name = QString::fromUtf8(status == 0 && readable != nullptr ? readable : mangled);
  std::free(readable);
  return name;
}
