#include "Windows/BrowserAddress.h"

#include <optional>

#include "Windows/UiaInterop.h"

using namespace UiaInterop;

namespace BrowserAddress {

namespace {

// An Edit whose value looks like an address: four characters or more, no space, and a scheme or a
// dot.
std::optional<QString> AddressIn(IUIAutomationElement* element) {
  if (IntProperty(element, UIA_ControlTypePropertyId) != UIA_EditControlTypeId) return std::nullopt;
  const auto value = Pattern<IUIAutomationValuePattern>(element, UIA_ValuePatternId);
  if (!value) return std::nullopt;
  BSTR raw = nullptr;
  Check(value->get_CurrentValue(&raw));
  const QString text = TakeBstr(raw);
  if (text.size() < 4 || text.contains(QChar(u' '))) return std::nullopt;
  if (text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
      text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) || text.contains(QChar(u'.')))
    return text;
  return std::nullopt;
}

std::optional<QString> Search(IUIAutomationTreeWalker* walker, IUIAutomationElement* element, int depth) {
  if (depth < 1) return std::nullopt;
  IUIAutomationElement* raw = nullptr;
  Check(walker->GetFirstChildElement(element, &raw));
  auto child = ComPtr<IUIAutomationElement>::Adopt(raw);
  for (int visited = 0; child && visited < 24; ++visited) {
    if (auto address = AddressIn(child.get())) return address;
    if (auto address = Search(walker, child.get(), depth - 1)) return address;
    raw = nullptr;
    Check(walker->GetNextSiblingElement(child.get(), &raw));
    child = ComPtr<IUIAutomationElement>::Adopt(raw);
  }
  return std::nullopt;
}

}  // namespace

QString Of(HWND window) {
  if (window == nullptr) return {};
  try {
    const auto client = ComFactory::Create<IUIAutomation>(ClassicClient);
    IUIAutomationElement* rawElement = nullptr;
    Check(client->ElementFromHandle(window, &rawElement));
    const auto element = ComPtr<IUIAutomationElement>::Adopt(rawElement);
    IUIAutomationTreeWalker* rawWalker = nullptr;
    Check(client->get_ControlViewWalker(&rawWalker));
    const auto walker = ComPtr<IUIAutomationTreeWalker>::Adopt(rawWalker);
    if (!element || !walker) return {};
    return Search(walker.get(), element.get(), 10).value_or(QString());
  } catch (const ComException&) {
    return {};
  }
}

}  // namespace BrowserAddress
