#include "Windows/UiaTextReader.h"

#include <set>
#include <vector>

#include "Foundation/CoreBridge/LiveDictationText.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/UiaInterop.h"
#include "Windows/Win32/NativeMethods.h"

using namespace UiaInterop;

namespace {

QString HexOf(HRESULT result) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(static_cast<std::uint32_t>(result), 8, 16, QLatin1Char('0')).toUpper();
}

bool IsParagraphMarkClass(const QString& className) {
  return className.startsWith(QStringLiteral("richedit"), Qt::CaseInsensitive) || className == u"_WwG";
}

// The last character of a text: its last UTF-16 unit, or two when it ends in a surrogate pair.
QString LastCharacter(const QString& text) {
  const bool pair = text.size() > 1 && text.back().isLowSurrogate();
  return text.right(pair ? 2 : 1);
}

PrecedingText Classify(const std::optional<QString>& text) {
  if (!text || text->isEmpty() || text->contains(QChar(0xFFFC))) return PrecedingText::Unknown();
  return {LastCharacter(*text), PrecedingText::Kinds::Character};
}

// A rich-edit document ends in a paragraph mark that nobody typed: look before it.
PrecedingText ClassifyDocumentEnd(const std::optional<QString>& text, bool paragraphMark) {
  if (paragraphMark && text && text->endsWith(QChar(u'\r'))) {
    if (text->size() == 1) return {QString(), PrecedingText::Kinds::DocumentStart};
    return Classify(text->chopped(1));
  }
  return Classify(text);
}

PrecedingText PrecedingByRange(IUIAutomationTextPattern* pattern, bool atSelection, bool paragraphMark) {
  const auto document = DocumentRange(pattern);
  if (!document) return PrecedingText::Unknown();
  const auto before = Clone(document.get());
  auto probe = Clone(document.get());
  if (atSelection) {
    const auto selection = SelectionRanges(pattern);
    if (selection.empty() || !selection.front()) return PrecedingText::Unknown();
    IUIAutomationTextRange* first = selection.front().get();
    Check(before->MoveEndpointByRange(TextPatternRangeEndpoint_End, first, TextPatternRangeEndpoint_Start));
    probe = Clone(first);
    Check(probe->MoveEndpointByRange(TextPatternRangeEndpoint_End, first, TextPatternRangeEndpoint_Start));
  } else {
    Check(probe->MoveEndpointByRange(TextPatternRangeEndpoint_Start, document.get(), TextPatternRangeEndpoint_End));
  }
  int moved = 0;
  if (probe->MoveEndpointByUnit(TextPatternRangeEndpoint_Start, TextUnit_Character, paragraphMark ? -3 : -1, &moved) < 0)
    return PrecedingText::Unknown();
  if (moved != 0)
    return paragraphMark ? ClassifyDocumentEnd(RangeText(probe.get(), 6), true) : Classify(RangeText(probe.get(), 2));
  const auto start = RangeText(before.get(), 1);
  if (!start || start->isEmpty()) return {QString(), PrecedingText::Kinds::DocumentStart};
  return PrecedingText::Unknown();
}

}  // namespace

UiaTextReader::UiaTarget::UiaTarget(ComPtr<IUIAutomation> client, ComPtr<IUIAutomationElement> element)
    : client_(std::move(client)), element_(std::move(element)) {}

bool UiaTextReader::UiaTarget::AcceptsText() const { return UiaInterop::AcceptsText(element_.get()); }

bool UiaTextReader::UiaTarget::IsSecure() const {
  return BoolProperty(element_.get(), UIA_IsPasswordPropertyId).value_or(false);
}

std::optional<std::int32_t> UiaTextReader::UiaTarget::CurrentLength() const {
  try {
    if (const auto pattern = Pattern<IUIAutomationTextPattern>(element_.get(), UIA_TextPatternId))
      if (const auto document = DocumentRange(pattern.get()))
        return static_cast<std::int32_t>(RangeText(document.get()).value_or(QString()).size());
  } catch (const ComException&) {
    // The value pattern may still tell.
  }
  try {
    const auto value = Pattern<IUIAutomationValuePattern>(element_.get(), UIA_ValuePatternId);
    if (!value) return std::nullopt;
    BSTR text = nullptr;
    Check(value->get_CurrentValue(&text));
    return static_cast<std::int32_t>(TakeBstr(text).size());
  } catch (const ComException&) {
    return std::nullopt;
  }
}

bool UiaTextReader::UiaTarget::IsSame(const UiaTarget* other) const {
  if (other == nullptr) return false;
  BOOL same = 0;
  return client_->CompareElements(element_.get(), other->element_.get(), &same) >= 0 && same != 0;
}

bool UiaTextReader::UiaTarget::RestoreFocus() const { return element_->SetFocus() >= 0; }

std::optional<std::pair<std::int32_t, std::int32_t>> UiaTextReader::UiaTarget::Selection() const {
  try {
    const auto pattern = Pattern<IUIAutomationTextPattern>(element_.get(), UIA_TextPatternId);
    if (!pattern) return std::nullopt;
    const auto selection = SelectionRanges(pattern.get());
    const auto document = DocumentRange(pattern.get());
    if (selection.empty() || !selection.front() || !document) return std::nullopt;
    const auto head = Clone(document.get());
    Check(head->MoveEndpointByRange(TextPatternRangeEndpoint_End, selection.front().get(), TextPatternRangeEndpoint_Start));
    const auto start = RangeText(head.get());
    const auto selected = RangeText(selection.front().get());
    if (!start || !selected) return std::nullopt;
    return std::pair{static_cast<std::int32_t>(start->size()), static_cast<std::int32_t>(selected->size())};
  } catch (const ComException&) {
    return std::nullopt;
  }
}

bool UiaTextReader::UiaTarget::Select(std::int32_t start, std::int32_t length) const {
  if (start < 0 || length < 0) return false;
  try {
    const auto pattern = Pattern<IUIAutomationTextPattern>(element_.get(), UIA_TextPatternId);
    if (!pattern) return false;
    const auto document = DocumentRange(pattern.get());
    if (!document) return false;
    const auto total = static_cast<std::int64_t>(RangeText(document.get()).value_or(QString()).size());
    const auto range = Clone(document.get());
    int moved = 0;
    if (range->MoveEndpointByUnit(TextPatternRangeEndpoint_Start, TextUnit_Character, start, &moved) < 0) return false;
    const std::int64_t rest = total - start - length;
    if (rest > 0 &&
        range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, static_cast<int>(-rest), &moved) < 0)
      return false;
    return range->Select() >= 0;
  } catch (const ComException&) {
    return false;
  }
}

PrecedingText UiaTextReader::UiaTarget::PrecedingCharacter(bool atSelection) const {
  if (IsSecure()) return PrecedingText::Unknown();
  try {
    if (const auto pattern = Pattern<IUIAutomationTextPattern>(element_.get(), UIA_TextPatternId)) {
      const bool paragraphMark =
          !atSelection && IsParagraphMarkClass(TextProperty(element_.get(), UIA_ClassNamePropertyId).value_or(QString()));
      return PrecedingByRange(pattern.get(), atSelection, paragraphMark);
    }
    if (atSelection) return PrecedingText::Unknown();
    const auto value = Pattern<IUIAutomationValuePattern>(element_.get(), UIA_ValuePatternId);
    if (!value) return PrecedingText::Unknown();
    BSTR raw = nullptr;
    Check(value->get_CurrentValue(&raw));
    const QString text = TakeBstr(raw);
    if (text.isEmpty()) return {QString(), PrecedingText::Kinds::DocumentStart};
    // Only what stands before the end counts: a picture earlier in the value does not.
    return Classify(LastCharacter(text));
  } catch (const ComException&) {
    return PrecedingText::Unknown();
  }
}

QString UiaTextReader::UiaTarget::ToString() const {
  QString name = TextProperty(element_.get(), UIA_NamePropertyId).value_or(QString());
  if (name.size() > 30) name = name.left(30) + QStringLiteral("…");
  const auto length = CurrentLength();
  return AppOf(element_.get()) + QStringLiteral(" / ") + RoleOf(element_.get()) + QStringLiteral(" «") + name +
         QStringLiteral("», длина ") + (length ? QString::number(*length) : QStringLiteral("?"));
}

UiaTextReader::UiaTextReader() {
  void* object = nullptr;
  const HRESULT result = NativeMethods::CoCreateInstance(ClassicClient, nullptr, CLSCTX_ALL, IUIAutomation::Iid, &object);
  if (result < 0 || object == nullptr)
    throw SystemFailureException::NotAvailable(QStringLiteral("UI Automation не создался: ") + HexOf(result));
  client_ = ComPtr<IUIAutomation>::Adopt(static_cast<IUIAutomation*>(object));
}

void UiaTextReader::Dispose() { client_ = {}; }

IUIAutomation& UiaTextReader::Client() const {
  if (!client_) throw SystemFailureException::NotAvailable(QStringLiteral("UI Automation уже отпущен"));
  return *client_.get();
}

QString UiaTextReader::RoleOf(IUIAutomationElement* element) {
  const QString localized = TextProperty(element, UIA_LocalizedControlTypePropertyId).value_or(QString());
  if (!localized.trimmed().isEmpty()) return localized;
  const int type = IntProperty(element, UIA_ControlTypePropertyId).value_or(0);
  return type == 0 ? QString() : QStringLiteral("UIA-%1").arg(type);
}

QString UiaTextReader::AppOf(IUIAutomationElement* element) {
  const auto processId = IntProperty(element, UIA_ProcessIdPropertyId);
  return processId ? NativeMethods::ProcessNameOf(static_cast<DWORD>(*processId)) : QString();
}

std::optional<UiaTextReader::TextUnderPoint> UiaTextReader::ReadThroughUia(IUIAutomationElement* element, POINT point) {
  const QString app = AppOf(element);
  const QString role = RoleOf(element);
  try {
    if (const auto pattern = Pattern<IUIAutomationTextPattern>(element, UIA_TextPatternId)) {
      const auto document = DocumentRange(pattern.get());
      IUIAutomationTextRange* rawAt = nullptr;
      Check(pattern->RangeFromPoint(point, &rawAt));
      const auto at = ComPtr<IUIAutomationTextRange>::Adopt(rawAt);
      const QString whole = document ? RangeText(document.get()).value_or(QString()) : QString();
      if (document && at && !whole.isEmpty()) {
        const auto head = Clone(document.get());
        Check(head->MoveEndpointByRange(TextPatternRangeEndpoint_End, at.get(), TextPatternRangeEndpoint_Start));
        const auto offset = static_cast<std::int32_t>(RangeText(head.get()).value_or(QString()).size());
        if (const auto phrase = CoreBridge::PhraseAt(whole, offset))
          return TextUnderPoint{app, role, phrase, static_cast<std::int32_t>(whole.size())};
      }
    }
  } catch (const ComException&) {
    // The value and the name may still tell.
  }
  try {
    if (const auto value = Pattern<IUIAutomationValuePattern>(element, UIA_ValuePatternId)) {
      BSTR raw = nullptr;
      Check(value->get_CurrentValue(&raw));
      const QString text = TakeBstr(raw);
      if (!text.isEmpty()) return TextUnderPoint{app, role, std::nullopt, static_cast<std::int32_t>(text.size())};
    }
  } catch (const ComException&) {
    // As if there were no value.
  }
  const QString name = TextProperty(element, UIA_NamePropertyId).value_or(QString());
  if (!name.isEmpty()) return TextUnderPoint{app, role, name.trimmed(), static_cast<std::int32_t>(name.size())};
  return std::nullopt;
}

std::optional<UiaTextReader::TextUnderPoint> UiaTextReader::ReadThroughEdit(POINT point) {
  HWND window = NativeMethods::WindowFromPoint(point);
  std::set<HWND> seen;
  while (window != nullptr && seen.size() < 32 && seen.insert(window).second &&
         !NativeMethods::WindowClass(window).contains(QStringLiteral("Edit"), Qt::CaseInsensitive))
    window = NativeMethods::GetParent(window);
  if (window == nullptr || !NativeMethods::WindowClass(window).contains(QStringLiteral("Edit"), Qt::CaseInsensitive))
    return std::nullopt;
  const LRESULT length = NativeMethods::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::nullopt;
  std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1, 0);
  NativeMethods::SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  const QString text = QString::fromUtf16(buffer.data(), length);
  POINT client = point;
  NativeMethods::ScreenToClient(window, &client);
  const LPARAM position = ((client.y & 0xFFFF) << 16) | (client.x & 0xFFFF);
  const auto index = static_cast<std::int16_t>(NativeMethods::SendMessageW(window, EM_CHARFROMPOS, 0, position) & 0xFFFF);
  if (index < 0) return std::nullopt;
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(window, &processId);
  return TextUnderPoint{NativeMethods::ProcessNameOf(processId), QStringLiteral("Edit"), CoreBridge::PhraseAt(text, index),
                        static_cast<std::int32_t>(length)};
}

UiaTextReader::TextUnderPoint UiaTextReader::Read(double x, double y) {
  const POINT point = NativeMethods::ScreenPoint(x, y);
  IUIAutomationElement* raw = nullptr;
  const HRESULT result = Client().ElementFromPoint(point, &raw);
  if (result < 0) throw SystemFailureException::Refused(QStringLiteral("ElementFromPoint отказал: ") + HexOf(result));
  const auto element = ComPtr<IUIAutomationElement>::Adopt(raw);
  // A password is never read, whichever way its field would give it.
  if (element && BoolProperty(element.get(), UIA_IsPasswordPropertyId).value_or(false))
    return TextUnderPoint{AppOf(element.get()), RoleOf(element.get()), std::nullopt, 0};
  const auto throughUia = element ? ReadThroughUia(element.get(), point) : std::nullopt;
  if (throughUia && throughUia->Phrase) return *throughUia;
  const auto throughEdit = ReadThroughEdit(point);
  if (throughEdit && throughEdit->Phrase) return *throughEdit;
  if (throughUia) return *throughUia;
  if (throughEdit) return *throughEdit;
  if (element) return TextUnderPoint{AppOf(element.get()), RoleOf(element.get()), std::nullopt, 0};
  throw SystemFailureException::Refused(
      QStringLiteral("под точкой (%1,%2) нет ни одного элемента").arg(QString::number(x), QString::number(y)));
}

std::shared_ptr<UiaTextReader::UiaTarget> UiaTextReader::FocusedTarget() {
  IUIAutomationElement* raw = nullptr;
  const HRESULT result = Client().GetFocusedElement(&raw);
  if (result < 0)
    throw SystemFailureException::Refused(QStringLiteral("UI Automation не отдал элемент в фокусе: ") + HexOf(result));
  if (raw == nullptr) return nullptr;
  return std::make_shared<UiaTarget>(client_, ComPtr<IUIAutomationElement>::Adopt(raw));
}

std::optional<QString> UiaTextReader::FocusedSelection() {
  try {
    const auto target = FocusedTarget();
    if (!target || target->IsSecure()) return std::nullopt;
    const auto pattern = Pattern<IUIAutomationTextPattern>(target->Element(), UIA_TextPatternId);
    if (!pattern) return std::nullopt;
    const auto selection = SelectionRanges(pattern.get());
    if (selection.size() != 1 || !selection.front()) return std::nullopt;
    return RangeText(selection.front().get());
  } catch (const ComException&) {
    return std::nullopt;
  } catch (const SystemFailureException&) {
    return std::nullopt;
  }
}

void UiaTextReader::WakeAccessibilityTree(double x, double y) {
  if (!client_) return;
  IUIAutomationElement* raw = nullptr;
  if (client_->ElementFromPoint(NativeMethods::ScreenPoint(x, y), &raw) >= 0 && raw != nullptr) raw->Release();
}
