#pragma once

#include <stdexcept>

#include "Windows/Win32/Com.h"
#include "Windows/Win32/NativeMethods.h"

// Creates COM objects by class identifier and wraps raw interface pointers.
namespace ComFactory {

// Takes over the caller's one reference: the answer holds a reference of its own to the asked
// interface, and the caller's is released. A null pointer is an argument failure naming "pUnk".
template <class T>
ComPtr<T> Wrap(IUnknown* pointer) {
  if (pointer == nullptr) throw std::invalid_argument("pUnk");
  void* typed = nullptr;
  const HRESULT result = pointer->QueryInterface(T::Iid, &typed);
  pointer->Release();
  if (result < 0 || typed == nullptr) throw ComException(result, QStringLiteral("объект не отдал нужный интерфейс"));
  return ComPtr<T>::Adopt(static_cast<T*>(typed));
}

template <class T>
ComPtr<T> Create(const CLSID& classId) {
  void* object = nullptr;
  const HRESULT result = NativeMethods::CoCreateInstance(classId, nullptr, CLSCTX_ALL, T::Iid, &object);
  if (result >= 0 && object != nullptr) return Wrap<T>(static_cast<IUnknown*>(object));
  throw ComException(result, QStringLiteral("CoCreateInstance для %1 не удался").arg(GuidText(classId)));
}

}  // namespace ComFactory
