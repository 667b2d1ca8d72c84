#include "Windows/UiaInterop.h"

namespace UiaInterop {

namespace {

// Reads a property into a variant the caller clears; a failed call leaves it empty.
struct Variant {
  VARIANT value;
  Variant(IUIAutomationElement* element, PROPERTYID property) {
    VariantInit(&value);
    if (element->GetCurrentPropertyValue(property, &value) < 0) VariantClear(&value);
  }
  ~Variant() { VariantClear(&value); }
};

}  // namespace

void Check(HRESULT result) {
  if (result < 0) throw ComException(result, QStringLiteral("UI Automation отказал"));
}

bool AcceptsText(IUIAutomationElement* element) {
  try {
    // A read-only view takes no typed text, whatever its kind.
    BOOL readOnly = 0;
    const auto value = Pattern<IUIAutomationValuePattern>(element, UIA_ValuePatternId);
    const bool marked = value && value->get_CurrentIsReadOnly(&readOnly) >= 0;
    if (marked && readOnly != 0) return false;
    const int type = IntProperty(element, UIA_ControlTypePropertyId).value_or(0);
    if (marked || type == UIA_EditControlTypeId || type == UIA_DocumentControlTypeId) return true;
    return static_cast<bool>(Pattern<IUIAutomationTextPattern>(element, UIA_TextPatternId));
  } catch (const ComException&) {
    return true;  // an unreadable field is still tried
  }
}

std::optional<bool> BoolProperty(IUIAutomationElement* element, PROPERTYID property) {
  const Variant read(element, property);
  if (read.value.vt != VT_BOOL) return std::nullopt;
  return read.value.boolVal != VARIANT_FALSE;
}

std::optional<int> IntProperty(IUIAutomationElement* element, PROPERTYID property) {
  const Variant read(element, property);
  if (read.value.vt != VT_I4) return std::nullopt;
  return read.value.lVal;
}

std::optional<QString> TextProperty(IUIAutomationElement* element, PROPERTYID property) {
  const Variant read(element, property);
  if (read.value.vt != VT_BSTR) return std::nullopt;
  return QString::fromUtf16(read.value.bstrVal, SysStringLen(read.value.bstrVal));
}

std::optional<std::vector<std::int32_t>> RuntimeId(IUIAutomationElement* element) {
  const Variant read(element, UIA_RuntimeIdPropertyId);
  if (read.value.vt != (VT_ARRAY | VT_I4) || read.value.parray == nullptr) return std::nullopt;
  LONG lower = 0, upper = 0;
  if (SafeArrayGetLBound(read.value.parray, 1, &lower) < 0 || SafeArrayGetUBound(read.value.parray, 1, &upper) < 0)
    return std::nullopt;
  const std::int64_t count = std::int64_t{upper} - lower + 1;
  if (count < 0 || count > 0x7FFFFFFF) return std::nullopt;
  std::vector<std::int32_t> id;
  id.reserve(static_cast<std::size_t>(count));
  for (LONG at = lower; at <= upper; ++at) {
    LONG part = 0;
    if (SafeArrayGetElement(read.value.parray, &at, &part) < 0) return std::nullopt;
    id.push_back(part);
  }
  return id;
}

std::optional<QString> RangeText(IUIAutomationTextRange* range, int maxLength) {
  BSTR text = nullptr;
  Check(range->GetText(maxLength, &text));
  if (text == nullptr) return std::nullopt;
  return TakeBstr(text);
}

ComPtr<IUIAutomationTextRange> Clone(IUIAutomationTextRange* range) {
  IUIAutomationTextRange* clone = nullptr;
  Check(range->Clone(&clone));
  if (clone == nullptr) throw ComException(E_FAIL, QStringLiteral("диапазон не скопировался"));
  return ComPtr<IUIAutomationTextRange>::Adopt(clone);
}

ComPtr<IUIAutomationTextRange> DocumentRange(IUIAutomationTextPattern* pattern) {
  IUIAutomationTextRange* range = nullptr;
  Check(pattern->get_DocumentRange(&range));
  return ComPtr<IUIAutomationTextRange>::Adopt(range);
}

std::vector<ComPtr<IUIAutomationTextRange>> SelectionRanges(IUIAutomationTextPattern* pattern) {
  IUIAutomationTextRangeArray* array = nullptr;
  Check(pattern->GetSelection(&array));
  std::vector<ComPtr<IUIAutomationTextRange>> ranges;
  if (array == nullptr) return ranges;
  const auto owned = ComPtr<IUIAutomationTextRangeArray>::Adopt(array);
  int length = 0;
  Check(array->get_Length(&length));
  for (int i = 0; i < length; ++i) {
    IUIAutomationTextRange* range = nullptr;
    Check(array->GetElement(i, &range));
    ranges.push_back(ComPtr<IUIAutomationTextRange>::Adopt(range));
  }
  return ranges;
}

int Compare(IUIAutomationTextRange* range, TextPatternRangeEndpoint endpoint, IUIAutomationTextRange* other,
            TextPatternRangeEndpoint otherEndpoint) {
  int comparison = 0;
  Check(range->CompareEndpoints(endpoint, other, otherEndpoint, &comparison));
  return comparison;
}

}  // namespace UiaInterop
