#include "Windows/Win32/OleAuto.h"

#include <cstdlib>
#include <cstring>

#include "Windows/Win32/Win32Constants.h"

// A string is its byte length (4 bytes), then its units and a terminating 0; the pointer handed out
// points at the units.
BSTR SysAllocStringLen(const WCHAR* text, UINT length) {
  auto* block = static_cast<std::uint8_t*>(std::malloc(4 + (std::size_t{length} + 1) * sizeof(WCHAR)));
  if (block == nullptr) return nullptr;
  const std::uint32_t bytes = length * sizeof(WCHAR);
  std::memcpy(block, &bytes, 4);
  auto* units = reinterpret_cast<WCHAR*>(block + 4);
  if (text != nullptr) std::memcpy(units, text, bytes);
  else std::memset(units, 0, bytes);
  units[length] = 0;
  return units;
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(reinterpret_cast<std::uint8_t*>(text) - 4);
}

UINT SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<std::uint8_t*>(text) - 4, 4);
  return bytes / sizeof(WCHAR);
}

void VariantInit(VARIANT* value) { std::memset(value, 0, sizeof(VARIANT)); }

HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  if ((value->vt & VT_ARRAY) != 0) SafeArrayDestroy(value->parray);
  VariantInit(value);
  return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
  if (type != VT_I4) return nullptr;
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (array == nullptr) return nullptr;
  array->cDims = 1;
  array->cbElements = sizeof(LONG);
  array->rgsabound[0] = {count, lowerBound};
  array->pvData = std::calloc(count == 0 ? 1 : count, sizeof(LONG));
  return array;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (array == nullptr || bound == nullptr || dimension != 1) return E_INVALIDARG;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (array == nullptr || bound == nullptr || dimension != 1) return E_INVALIDARG;
  *bound = array->rgsabound[0].lLbound + static_cast<LONG>(array->rgsabound[0].cElements) - 1;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* element) {
  if (array == nullptr || indices == nullptr || element == nullptr) return E_INVALIDARG;
  const std::int64_t at = std::int64_t{indices[0]} - array->rgsabound[0].lLbound;
  if (at < 0 || at >= array->rgsabound[0].cElements) return DISP_E_BADINDEX;
  std::memcpy(element, static_cast<std::uint8_t*>(array->pvData) + at * array->cbElements, array->cbElements);
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

QString TakeBstr(BSTR text) {
  QString result = QString::fromUtf16(text, static_cast<qsizetype>(SysStringLen(text)));
  SysFreeString(text);
  return result;
}
