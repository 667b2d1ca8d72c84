#pragma once

#include <QtCore/QString>

#include <stdexcept>
#include <utility>

#include "Windows/Win32/Win32Types.h"

// The COM base the platform classes stand on: IUnknown, an owning pointer, and the failure that
// carries an HRESULT. Each interface declares its identifier as `static constexpr IID Iid`.

struct IUnknown {
  static constexpr IID Iid{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT QueryInterface(const IID& interfaceId, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Holds one reference to a COM object.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller owns.
  static ComPtr Adopt(T* object) {
    ComPtr pointer;
    pointer.object_ = object;
    return pointer;
  }
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() {
    if (object_ != nullptr) object_->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// A COM call failed: the message and the HRESULT.
class ComException : public std::runtime_error {
 public:
  ComException(HRESULT result, const QString& message) : std::runtime_error(message.toStdString()), result_(result) {}
  HRESULT HResult() const { return result_; }

 private:
  HRESULT result_;
};

// The identifier in the registry form xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, without braces.
QString GuidText(const GUID& guid);
