#pragma once

#include <atomic>

#include "Windows/Win32/Com.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

// A COM object of the desk implementing one interface, with its reference count; it frees itself
// when the last reference goes.
template <class Interface>
class ComObject : public Interface {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  virtual ~ComObject() = default;

  HRESULT QueryInterface(const IID& interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (interfaceId == IUnknown::Iid || interfaceId == Interface::Iid) {
      AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> references_{1};
};

// Hands a new object out as the asked interface (the caller's one reference), or E_NOINTERFACE.
template <class Object>
HRESULT HandOut(Object* created, const IID& interfaceId, void** object) {
  HRESULT result = created->QueryInterface(interfaceId, object);
  created->Release();
  return result;
}

}  // namespace desk
