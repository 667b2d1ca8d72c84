/*
 * Demangles the name of the exception's dynamic type, or returns it mangled if that fails.
 */
#include "Translation/FailureTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

QString FailureTypeName(const std::exception& failure) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status);
  const QString name = QString::fromUtf8(status == 0 && demangled != nullptr ? demangled : typeid(failure).name());
  // The demangler's buffer comes from `malloc`; `free` accepts null.
  std::free(demangled);
  return name;
}
