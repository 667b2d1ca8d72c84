#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "Windows/ComFactory.h"
#include "Windows/Win32/Uia.h"

// What the UI Automation readers share: the client identifiers, typed patterns, property reads
// and range texts. A failed COM call inside the helpers that answer values throws `ComException`;
// the readers turn it into their own empty results.
namespace UiaInterop {

inline constexpr const CLSID& ClassicClient = CLSID_CUIAutomation;
inline constexpr const CLSID& NewerClient = CLSID_CUIAutomation8;
inline constexpr const IID& ClientInterface = IUIAutomation2::Iid;

// Throws `ComException` for a failed result.
void Check(HRESULT result);

// The element's current pattern of that id as T, or nothing when it has none.
template <class T>
ComPtr<T> Pattern(IUIAutomationElement* element, PATTERNID pattern) {
  IUnknown* object = nullptr;
  Check(element->GetCurrentPattern(pattern, &object));
  if (object == nullptr) return {};
  return ComFactory::Wrap<T>(object);
}

// Property reads: a failed call or a value of another type reads as absent.
std::optional<bool> BoolProperty(IUIAutomationElement* element, PROPERTYID property);
std::optional<int> IntProperty(IUIAutomationElement* element, PROPERTYID property);
std::optional<QString> TextProperty(IUIAutomationElement* element, PROPERTYID property);
std::optional<std::vector<std::int32_t>> RuntimeId(IUIAutomationElement* element);

// Whether the element takes typed text: an edit or a document, a value that is not read-only, or
// a text. An element that cannot be asked is taken to.
bool AcceptsText(IUIAutomationElement* element);

// The range's text, at most maxLength units (-1: all of it); nothing when the range gives none.
std::optional<QString> RangeText(IUIAutomationTextRange* range, int maxLength = -1);
ComPtr<IUIAutomationTextRange> Clone(IUIAutomationTextRange* range);
ComPtr<IUIAutomationTextRange> DocumentRange(IUIAutomationTextPattern* pattern);
// The current selection's ranges, in order.
std::vector<ComPtr<IUIAutomationTextRange>> SelectionRanges(IUIAutomationTextPattern* pattern);
int Compare(IUIAutomationTextRange* range, TextPatternRangeEndpoint endpoint, IUIAutomationTextRange* other,
            TextPatternRangeEndpoint otherEndpoint);

}  // namespace UiaInterop
