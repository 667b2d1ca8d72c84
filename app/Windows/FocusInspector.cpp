#include "Windows/FocusInspector.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>

#include "Windows/UiaInterop.h"
#include "Windows/Win32/NativeMethods.h"

using namespace UiaInterop;

namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::optional<std::uint64_t> IdentityOfElement(IUIAutomationElement* element) {
  const auto runtimeId = RuntimeId(element);
  if (!runtimeId) return std::nullopt;
  return FocusInspector::IdentityOf(*runtimeId);
}

// Moves an endpoint by characters; answers the characters moved, or nothing when the call failed.
std::optional<int> Move(IUIAutomationTextRange* range, TextPatternRangeEndpoint endpoint, int count) {
  int moved = 0;
  if (range->MoveEndpointByUnit(endpoint, TextUnit_Character, count, &moved) < 0) return std::nullopt;
  return moved;
}

bool SupportsSelection(IUIAutomationTextPattern* pattern) {
  SupportedTextSelection support = SupportedTextSelection_None;
  Check(pattern->get_SupportedTextSelection(&support));
  return support != SupportedTextSelection_None;
}

}  // namespace

FocusInspector::FocusInspector() {
  void* object = nullptr;
  const HRESULT result = NativeMethods::CoCreateInstance(NewerClient, nullptr, CLSCTX_ALL, ClientInterface, &object);
  if (result < 0 || object == nullptr)
    throw ComException(result, QStringLiteral("CoCreateInstance для CUIAutomation8 не удался"));
  client_ = ComPtr<IUIAutomation2>::Adopt(static_cast<IUIAutomation2*>(object));
  client_->put_ConnectionTimeout(100);
}

FocusInspector::~FocusInspector() { Dispose(); }

void FocusInspector::Dispose() { client_ = {}; }

std::uint64_t FocusInspector::IdentityOf(const std::vector<std::int32_t>& runtimeId) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::int32_t part : runtimeId) {
    const auto bits = static_cast<std::uint32_t>(part);
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (bits >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

ComPtr<IUIAutomationElement> FocusInspector::FocusedElement() {
  IUIAutomationElement* element = nullptr;
  Check(client_->GetFocusedElement(&element));
  return ComPtr<IUIAutomationElement>::Adopt(element);
}

bool FocusInspector::IsSearchOrAddressBar(IUIAutomationElement* element) {
  if (TextProperty(element, UIA_ClassNamePropertyId) == QStringLiteral("OmniboxViewViews")) return true;
  if (TextProperty(element, UIA_AutomationIdPropertyId) == QStringLiteral("urlbar-input")) return true;
  if (TextProperty(element, UIA_LocalizedControlTypePropertyId)
          .value_or(QString())
          .contains(QStringLiteral("search"), Qt::CaseInsensitive))
    return true;
  const int type = IntProperty(element, UIA_ControlTypePropertyId).value_or(0);
  if (type != UIA_EditControlTypeId && type != UIA_ComboBoxControlTypeId) return false;
  IUIAutomationTreeWalker* rawWalker = nullptr;
  Check(client_->get_ControlViewWalker(&rawWalker));
  const auto walker = ComPtr<IUIAutomationTreeWalker>::Adopt(rawWalker);
  if (!walker) return false;
  element->AddRef();
  auto current = ComPtr<IUIAutomationElement>::Adopt(element);
  for (int level = 0; level < 6; ++level) {
    IUIAutomationElement* parent = nullptr;
    Check(walker->GetParentElement(current.get(), &parent));
    if (parent == nullptr) return false;
    current = ComPtr<IUIAutomationElement>::Adopt(parent);
    if (IntProperty(current.get(), UIA_ControlTypePropertyId) == UIA_ToolBarControlTypeId) return true;
  }
  return false;
}

bool FocusInspector::IsMultiline(IUIAutomationElement* element) {
  const int type = IntProperty(element, UIA_ControlTypePropertyId).value_or(0);
  if (type == UIA_DocumentControlTypeId) return true;
  if (type != UIA_EditControlTypeId) return false;
  const int handle = IntProperty(element, UIA_NativeWindowHandlePropertyId).value_or(0);
  const QString className = TextProperty(element, UIA_ClassNamePropertyId).value_or(QString());
  if (handle != 0 && (className.compare(QStringLiteral("edit"), Qt::CaseInsensitive) == 0 ||
                      className.startsWith(QStringLiteral("richedit"), Qt::CaseInsensitive))) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(handle)));
    return (NativeMethods::GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE) != 0;
  }
  const QString aria = TextProperty(element, UIA_AriaPropertiesPropertyId).value_or(QString());
  for (const QString& piece : aria.split(QChar(u';')))
    if (piece.trimmed().compare(QStringLiteral("multiline=true"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

std::optional<FocusInspector::FocusedField> FocusInspector::Focused() {
  try {
    const auto element = FocusedElement();
    if (!element) return std::nullopt;
    return FocusedField{TextProperty(element.get(), UIA_LocalizedControlTypePropertyId).value_or(QString()),
                        IsSearchOrAddressBar(element.get()),
                        BoolProperty(element.get(), UIA_IsPasswordPropertyId).value_or(false),
                        IsMultiline(element.get()),
                        AcceptsText(element.get())};
  } catch (const ComException&) {
    return std::nullopt;
  }
}

std::optional<std::uint64_t> FocusInspector::FieldIdentity() {
  try {
    const auto element = FocusedElement();
    if (!element) return std::nullopt;
    return IdentityOfElement(element.get());
  } catch (const ComException&) {
    return std::nullopt;
  }
}

template <class Result>
std::optional<Result> FocusInspector::CaretGate(const Accept& accept, const Work<Result>& work) {
  try {
    const auto element = FocusedElement();
    if (!element) return std::nullopt;
    if (BoolProperty(element.get(), UIA_IsPasswordPropertyId).value_or(false)) return std::nullopt;
    if (accept && !accept(element.get())) return std::nullopt;
    const auto pattern = Pattern<IUIAutomationTextPattern>(element.get(), UIA_TextPatternId);
    if (!pattern) return std::nullopt;
    const auto selection = SelectionRanges(pattern.get());
    if (selection.size() != 1 || !selection.front()) return std::nullopt;
    IUIAutomationTextRange* caret = selection.front().get();
    if (Compare(caret, TextPatternRangeEndpoint_Start, caret, TextPatternRangeEndpoint_End) != 0) return std::nullopt;
    return work(pattern.get(), caret);
  } catch (const ComException&) {
    return std::nullopt;
  }
}

// The text from the start of the field to the caret.
std::optional<QString> FocusInspector::TextToCaret() {
  return CaretGate<QString>({}, [](IUIAutomationTextPattern* pattern, IUIAutomationTextRange* caret) -> std::optional<QString> {
    const auto document = DocumentRange(pattern);
    if (!document) return std::nullopt;
    const auto range = Clone(document.get());
    Check(range->MoveEndpointByRange(TextPatternRangeEndpoint_End, caret, TextPatternRangeEndpoint_Start));
    return RangeText(range.get());
  });
}

std::optional<std::int32_t> FocusInspector::CaretOffset() {
  const auto text = TextToCaret();
  if (!text) return std::nullopt;
  return static_cast<std::int32_t>(text->size());
}

std::optional<QString> FocusInspector::TextLeftOfCaret(std::int32_t n) {
  if (n <= 0) return std::nullopt;
  const auto text = TextToCaret();
  if (!text) return std::nullopt;
  return text->right(n);
}

std::optional<FocusInspector::TextAround> FocusInspector::TextAroundCaret(std::int32_t n) {
  if (n <= 0) return std::nullopt;
  n = std::min(n, 64);
  return CaretGate<TextAround>({}, [n](IUIAutomationTextPattern*, IUIAutomationTextRange* caret) -> std::optional<TextAround> {
    const auto before = Clone(caret);
    const auto after = Clone(caret);
    if (!Move(before.get(), TextPatternRangeEndpoint_Start, -n) || !Move(after.get(), TextPatternRangeEndpoint_End, n)) {
      return std::nullopt;
    }
    const auto beforeText = RangeText(before.get());
    const auto afterText = RangeText(after.get(), n);
    if (!beforeText || !afterText) return std::nullopt;
    return TextAround{beforeText->right(n), afterText->left(n)};
  });
}

std::optional<FocusInspector::FieldSnapshot> FocusInspector::Snapshot(std::int32_t n) {
  if (n <= 0) return std::nullopt;
  std::optional<std::uint64_t> identity;
  const Accept accept = [this, &identity](IUIAutomationElement* element) {
    if (IsSearchOrAddressBar(element)) return false;
    identity = IdentityOfElement(element);
    return true;
  };
  const auto snapshot = CaretGate<FieldSnapshot>(
      accept, [n, &identity](IUIAutomationTextPattern* pattern, IUIAutomationTextRange* caret) -> std::optional<FieldSnapshot> {
        const auto range = Clone(caret);
        const auto moved = Move(range.get(), TextPatternRangeEndpoint_Start, -n);
        const auto text = RangeText(range.get());
        if (!text) return std::nullopt;
        if (text->size() > n) return FieldSnapshot{identity, text->right(n), false};
        bool atStart = false;
        std::optional<int> comparison;
        if (const auto document = DocumentRange(pattern)) {
          int result = 0;
          if (range->CompareEndpoints(TextPatternRangeEndpoint_Start, document.get(), TextPatternRangeEndpoint_Start,
                                      &result) >= 0)
            comparison = result;
        }
        if (comparison) atStart = *comparison == 0;
        else if (!moved) atStart = false;
        else atStart = std::abs(*moved) < n;
        return FieldSnapshot{identity, *text, atStart};
      });
  if (!snapshot) return std::nullopt;
  return Validated(snapshot->Identity, snapshot->Text, snapshot->AtStart);
}

std::optional<FocusInspector::FieldSnapshot> FocusInspector::Validated(std::optional<std::uint64_t> identity,
                                                                       const QString& text, bool atStart) {
  QString kept = text;
  if (!atStart && !kept.isEmpty() && IsLow(kept.front().unicode())) kept.remove(0, 1);
  for (qsizetype i = 0; i < kept.size(); ++i) {
    const char16_t unit = kept.at(i).unicode();
    if (IsHigh(unit)) {
      if (i + 1 >= kept.size() || !IsLow(kept.at(i + 1).unicode())) return std::nullopt;
      ++i;
    } else if (IsLow(unit)) {
      return std::nullopt;
    }
  }
  return FieldSnapshot{identity, kept, atStart};
}

bool FocusInspector::CanSelectRange() {
  return CaretGate<bool>([this](IUIAutomationElement* element) { return !IsSearchOrAddressBar(element); },
                         [](IUIAutomationTextPattern* pattern, IUIAutomationTextRange*) -> std::optional<bool> {
                           return SupportsSelection(pattern);
                         })
      .value_or(false);
}

std::vector<int> FocusInspector::CharacterGuesses(const QString& text) {
  std::vector<int> guesses{static_cast<int>(text.size())};
  const auto add = [&guesses](int count) {
    if (std::find(guesses.begin(), guesses.end(), count) == guesses.end()) guesses.push_back(count);
  };
  add(static_cast<int>(text.toUcs4().size()));
  int graphemes = 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  while (finder.toNextBoundary() > 0) ++graphemes;
  add(graphemes);
  return guesses;
}

std::optional<FocusInspector::SelectedRange> FocusInspector::SelectBeforeCaret(const QString& word,
                                                                               std::optional<std::uint64_t> identity,
                                                                               const QString& keptTail) {
  if (word.isEmpty()) return std::nullopt;
  const QString expected = word + keptTail;
  const Accept accept = [this, identity](IUIAutomationElement* element) {
    if (IsSearchOrAddressBar(element)) return false;
    return !identity || IdentityOfElement(element) == identity;
  };
  return CaretGate<SelectedRange>(
      accept, [&](IUIAutomationTextPattern* pattern, IUIAutomationTextRange* caret) -> std::optional<SelectedRange> {
        if (!SupportsSelection(pattern)) return std::nullopt;
        for (const int guess : CharacterGuesses(expected)) {
          const auto range = Clone(caret);
          if (!Move(range.get(), TextPatternRangeEndpoint_Start, -guess)) continue;
          if (RangeText(range.get()) != expected) continue;
          if (keptTail.isEmpty()) {
            Check(range->Select());
            return SelectedRange{range, {}, word, identity};
          }
          for (const int tailGuess : CharacterGuesses(keptTail)) {
            const auto trimmed = Clone(range.get());
            if (!Move(trimmed.get(), TextPatternRangeEndpoint_End, -tailGuess)) continue;
            if (RangeText(trimmed.get()) != word) continue;
            Check(trimmed->Select());
            return SelectedRange{trimmed, Clone(caret), word, identity};
          }
          return std::nullopt;
        }
        return std::nullopt;
      });
}

std::optional<FocusInspector::SelectionState> FocusInspector::Observe(const SelectedRange& held) {
  if (!held.Range) return std::nullopt;
  try {
    const auto element = FocusedElement();
    if (!element) return std::nullopt;
    if (BoolProperty(element.get(), UIA_IsPasswordPropertyId).value_or(false) || IsSearchOrAddressBar(element.get()))
      return std::nullopt;
    if (held.Identity && IdentityOfElement(element.get()) != held.Identity) return std::nullopt;
    const auto pattern = Pattern<IUIAutomationTextPattern>(element.get(), UIA_TextPatternId);
    if (!pattern) return std::nullopt;
    const auto selection = SelectionRanges(pattern.get());
    if (selection.size() != 1 || !selection.front()) return std::nullopt;
    IUIAutomationTextRange* s = selection.front().get();
    IUIAutomationTextRange* h = held.Range.get();
    const int endToEnd = Compare(s, TextPatternRangeEndpoint_End, h, TextPatternRangeEndpoint_End);
    const int startToStart = Compare(s, TextPatternRangeEndpoint_Start, h, TextPatternRangeEndpoint_Start);
    const int startToEnd = Compare(s, TextPatternRangeEndpoint_Start, h, TextPatternRangeEndpoint_End);
    if (RangeText(h) != held.Word) return SelectionState::Changed;
    IUIAutomationTextRange* c = held.CaretBefore.get();
    if (endToEnd == 0) {
      if (startToStart == 0) return SelectionState::Selected;
      return startToEnd == 0 && c == nullptr ? SelectionState::Pending : SelectionState::Changed;
    }
    if (c != nullptr && Compare(s, TextPatternRangeEndpoint_Start, c, TextPatternRangeEndpoint_Start) == 0 &&
        Compare(s, TextPatternRangeEndpoint_End, c, TextPatternRangeEndpoint_End) == 0)
      return SelectionState::Pending;
    return SelectionState::Changed;
  } catch (const ComException&) {
    return std::nullopt;
  }
}

void FocusInspector::Collapse(const SelectedRange& held) {
  try {
    if (held.CaretBefore) {
      Check(Clone(held.CaretBefore.get())->Select());
    } else if (held.Range) {
      const auto range = Clone(held.Range.get());
      Check(range->MoveEndpointByRange(TextPatternRangeEndpoint_Start, range.get(), TextPatternRangeEndpoint_End));
      Check(range->Select());
    }
  } catch (const ComException&) {
    // The caret stays where the other program has it.
  }
}

TerminalFieldProbe FocusInspector::FieldIsTerminal() {
  try {
    const auto element = FocusedElement();
    if (!element) return {};
    return TerminalFieldProbe{TextProperty(element.get(), UIA_ClassNamePropertyId),
                              TextProperty(element.get(), UIA_NamePropertyId)};
  } catch (const ComException&) {
    return {};
  }
}

bool FocusInspector::IsCjkImeActive() {
  const HWND window = NativeMethods::GetForegroundWindow();
  if (window == nullptr) return false;
  const DWORD thread = NativeMethods::GetWindowThreadProcessId(window, nullptr);
  if (thread == 0) return false;
  const auto layout = reinterpret_cast<std::uintptr_t>(NativeMethods::GetKeyboardLayout(thread));
  const auto primary = static_cast<std::uint32_t>(layout & 0x3FF);
  if (primary != 0x04 && primary != 0x11 && primary != 0x12) return false;
  const HIMC context = NativeMethods::ImmGetContext(window);
  if (context == nullptr) return false;
  const bool open = NativeMethods::ImmGetOpenStatus(context) != 0;
  NativeMethods::ImmReleaseContext(window, context);
  return open;
}
