#pragma once

#include <atomic>

#include "Windows/Win32/Com.h"
#include "Windows/Win32/Win32Constants.h"

// A reference-counted COM object that answers IUnknown, `Interface` and the
// interfaces `Interface` derives from, listed in `Bases`. It starts with one reference, the
// creator's.
template <class Interface, class... Bases>
class ComObject : public Interface {
 public:
  virtual ~ComObject() = default;
  HRESULT QueryInterface(const IID& interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (interfaceId == IUnknown::Iid || interfaceId == Interface::Iid || ((interfaceId == Bases::Iid) || ...)) {
      AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> references_{1};
};

// Hands a new object's first reference to a Windows-style out parameter.
template <class Interface, class Object>
HRESULT GiveOut(Object* object, Interface** out) {
  if (out == nullptr) {
    object->Release();
    return E_POINTER;
  }
  *out = object;
  return S_OK;
}

// Hands a new object out as the asked interface (the caller's one reference), or E_NOINTERFACE.
template <class Object>
HRESULT HandOut(Object* created, const IID& interfaceId, void** object) {
  const HRESULT result = created->QueryInterface(interfaceId, object);
  created->Release();
  return result;
}
