#pragma once

#include <atomic>

#include "Windows/Win32/Com.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

// A reference-counted desk object implementing interface I; `Bases` are the interfaces I extends,
// which QueryInterface answers too.
template <class I, class... Bases>
class ComObject : public I {
 public:
  HRESULT QueryInterface(const IID& interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (interfaceId == IUnknown::Iid || interfaceId == I::Iid || ((interfaceId == Bases::Iid) || ...)) {
      AddRef();
      *object = static_cast<I*>(this);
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

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// Hands a new object's one reference to an out-parameter.
template <class I, class T>
HRESULT Give(T* object, I** out) {
  if (out == nullptr) {
    object->Release();
    return E_POINTER;
  }
  *out = object;
  return S_OK;
}

}  // namespace desk
