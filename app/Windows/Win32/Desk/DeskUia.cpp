/*
 * Plays UI Automation over the desk's fake applications: CreateUiaClient gives the client object,
 * from which elements, then their patterns, then text ranges are reached. Elements, patterns and
 * ranges hold a node id instead of a pointer and look the node up again through LiveNode, so they
 * may outlive its window and then answer UIA_E_ELEMENTNOTAVAILABLE. Nodes, text, selection and
 * focus are shared desk state under the desk lock. The checks for a hung application take that
 * lock themselves, so they run before the caller takes it.
 */
#include <QtCore/QString>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/Desk/AppReactions.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Uia.h"

namespace desk {

// Moves an offset in UTF-16 units by count characters, where the counting decides what one
// character is, and stops at either end of the text. The moved count is signed and tells the steps
// really made, which may be fewer than asked.
int StepCharacters(const std::u16string& text, int offset, int count, CharCounting counting, int* moved) {
  const int length = static_cast<int>(text.size());
  offset = std::clamp(offset, 0, length);
  int steps = 0;
  if (counting == CharCounting::Utf16Units) {
    // Here a step is one unit: in a text of 5, moving 4 from offset 3 ends at 5 and reports 2.
    const int target = std::clamp(offset + count, 0, length);
    steps = target - offset;
    offset = target;
  } else if (counting == CharCounting::CodePoints) {
    const auto high = [&](int at) { return text[at] >= 0xD800 && text[at] <= 0xDBFF; };
    const auto low = [&](int at) { return text[at] >= 0xDC00 && text[at] <= 0xDFFF; };
    // A surrogate pair is one step: for "a", a pair and "b", one step from 1 leads to 3, and one
    // step back from 3 leads to 1. A half without its partner counts as one step of its own.
    for (; count > 0 && offset < length; --count, ++steps)
      offset += (high(offset) && offset + 1 < length && low(offset + 1)) ? 2 : 1;
    for (; count < 0 && offset > 0; ++count, --steps)
      offset -= (low(offset - 1) && offset >= 2 && high(offset - 2)) ? 2 : 1;
  } else {
    const QString string = QString::fromStdU16String(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    finder.setPosition(offset);
    // The finder keeps its own position, set above to match offset. A letter with a combining mark
    // is one step over two units. The bounds in the loop conditions stop it before the finder
    // would return -1 for having no further boundary.
    for (; count > 0 && offset < length; --count, ++steps) offset = static_cast<int>(finder.toNextBoundary());
    for (; count < 0 && offset > 0; ++count, --steps) offset = static_cast<int>(finder.toPreviousBoundary());
  }
  if (moved != nullptr) *moved = steps;
  return offset;
}

namespace {

// The node while its window lives, with the pastes due by now shown (desk lock held).
UiaNode* LiveNode(Desktop& desk, u32 id) {
  // The pointer is good only while the caller keeps the desk lock. Showing due pastes can change
  // the text, so offsets must be checked against it after this call and not before.
  const auto found = desk.uia.nodes.find(id);
  if (found == desk.uia.nodes.end() || desk.FindWindow(found->second.window) == nullptr) return nullptr;
  ShowDuePastesLocked(desk, found->second);
  return &found->second;
}

// A hung application answers no client: the client gives up after its connection time-out.
bool Hung(HWND window) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return desk.uia.hung.contains(window);
}

bool HungNode(u32 id) {
  // The window is read in a block of its own because Hung takes the lock again. An unknown node
  // counts as not hung, and the caller's own lookup then reports it as unavailable.
  HWND window = nullptr;
  {
    std::lock_guard lock(Desktop::Current().mu);
    const auto found = Desktop::Current().uia.nodes.find(id);
    if (found != Desktop::Current().uia.nodes.end()) window = found->second.window;
  }
  return window != nullptr && Hung(window);
}

HRESULT TimedOut() {
  // Callers must not hold the desk lock here, or the wait would stop every other desk call for 100
  // ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return UIA_E_TIMEOUT;
}

HRESULT GiveElement(u32 id, IUIAutomationElement** out);

// A span of a node's text from start_ up to but not including end_, in UTF-16 units, with start_
// no greater than end_. It keeps no text, so after an edit the same offsets cover whatever stands
// there now.
class TextRange final : public ComObject<IUIAutomationTextRange> {
 public:
  TextRange(u32 node, int start, int end) : node_(node), start_(start), end_(end) {}

  HRESULT Clone(IUIAutomationTextRange** clone) override { return GiveOut(new TextRange(node_, start_, end_), clone); }

  HRESULT CompareEndpoints(TextPatternRangeEndpoint source, IUIAutomationTextRange* target,
                           TextPatternRangeEndpoint targetEndpoint, int* comparison) override {
    // The cast gives null both for a null target and for a range of another class. Ranges of
    // different nodes are refused too, as their offsets have nothing in common.
    auto* other = dynamic_cast<TextRange*>(target);
    if (other == nullptr || comparison == nullptr || other->node_ != node_) return E_INVALIDARG;
    std::lock_guard lock(Desktop::Current().mu);
    // The node is looked up only to learn that it still lives; the comparison needs just the
    // offsets. A source at 2 and a target at 5 give -3, always in UTF-16 units.
    if (Node() == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    *comparison = Endpoint(source) - other->Endpoint(targetEndpoint);
    return S_OK;
  }

  HRESULT GetText(int maxLength, BSTR* text) override {
    if (text == nullptr) return E_POINTER;
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = Node();
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    Clamp(*node);
    int length = end_ - start_;
    // A negative limit means no limit. For a range from 2 to 10, a limit of 3 returns the units at
    // 2, 3 and 4.
    if (maxLength >= 0) length = std::min(length, maxLength);
    *text = SysAllocStringLen(node->text.data() + start_, static_cast<UINT>(length));
    return S_OK;
  }

  HRESULT MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit, int count, int* moved) override {
    if (moved == nullptr) return E_POINTER;  // the count moved is not optional
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = Node();
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    Clamp(*node);
    // The unit asked for is ignored: the size of a step comes from the node's own counting, so one
    // call can move differently in two fields with the same text. The signed step count goes to
    // the caller through moved.
    SetEndpoint(endpoint, StepCharacters(node->text, Endpoint(endpoint), count, node->spec.counting, moved));
    return S_OK;
  }

  HRESULT MoveEndpointByRange(TextPatternRangeEndpoint source, IUIAutomationTextRange* target,
                              TextPatternRangeEndpoint targetEndpoint) override {
    auto* other = dynamic_cast<TextRange*>(target);
    if (other == nullptr || other->node_ != node_) return E_INVALIDARG;
    std::lock_guard lock(Desktop::Current().mu);
    if (Node() == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    // Both ranges belong to the same node, so the other's offset can be taken over as it is.
    SetEndpoint(source, other->Endpoint(targetEndpoint));
    return S_OK;
  }

  HRESULT Select() override {
    std::lock_guard lock(Desktop::Current().mu);
    UiaNode* node = Node();
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    Clamp(*node);
    // The anchor goes to the start and the caret to the end, so a selection made here runs
    // forward. An empty range just places the caret.
    node->anchor = start_;
    node->caret = end_;
    return S_OK;
  }

 private:
  UiaNode* Node() { return LiveNode(Desktop::Current(), node_); }
  int Endpoint(TextPatternRangeEndpoint endpoint) const {
    return endpoint == TextPatternRangeEndpoint_Start ? start_ : end_;
  }
  // Moving one end past the other drags the other along, as Windows does.
  void SetEndpoint(TextPatternRangeEndpoint endpoint, int offset) {
    // For a range from 3 to 6, moving the start to 8 gives 8 to 8, and moving the end to 1 gives 1
    // to 1. Without this the length in GetText could become negative.
    if (endpoint == TextPatternRangeEndpoint_Start) {
      start_ = offset;
      end_ = std::max(end_, offset);
    } else {
      end_ = offset;
      start_ = std::min(start_, offset);
    }
  }
  // The text may have shrunk since the range was made.
  void Clamp(const UiaNode& node) {
    const int length = static_cast<int>(node.text.size());
    // The start goes first because it is the lower bound for the end, and a clamp needs its lower
    // bound not to exceed the upper. With 6 units left, 4 to 9 becomes 4 to 6; with 2 left, it
    // becomes 2 to 2.
    start_ = std::clamp(start_, 0, length);
    end_ = std::clamp(end_, start_, length);
  }

  u32 node_;
  int start_, end_;
};

class TextRangeArray final : public ComObject<IUIAutomationTextRangeArray> {
 public:
  explicit TextRangeArray(std::vector<ComPtr<IUIAutomationTextRange>> ranges) : ranges_(std::move(ranges)) {}
  HRESULT get_Length(int* length) override {
    if (length == nullptr) return E_POINTER;
    *length = static_cast<int>(ranges_.size());
    return S_OK;
  }
  HRESULT GetElement(int index, IUIAutomationTextRange** element) override {
    if (element == nullptr) return E_POINTER;
    if (index < 0 || index >= static_cast<int>(ranges_.size())) return E_INVALIDARG;
    // This reference is the caller's to release; the array keeps its own, so an element can be
    // asked for more than once.
    ranges_[index]->AddRef();
    *element = ranges_[index].get();
    return S_OK;
  }

 private:
  std::vector<ComPtr<IUIAutomationTextRange>> ranges_;
};

class TextPattern final : public ComObject<IUIAutomationTextPattern> {
 public:
  explicit TextPattern(u32 node) : node_(node) {}
  HRESULT RangeFromPoint(POINT point, IUIAutomationTextRange** range) override {
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    // Only the horizontal position counts, as if the text were one line of equally wide
    // characters. A point three and a half widths from the left edge gives 3; points beyond either
    // side give the start or the end of the text.
    const int at = std::clamp<int>((point.x - node->spec.rect.left) / kCharWidth, 0, static_cast<int>(node->text.size()));
    return GiveOut(new TextRange(node_, at, at), range);
  }
  HRESULT GetSelection(IUIAutomationTextRangeArray** ranges) override {
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    std::vector<ComPtr<IUIAutomationTextRange>> selection;
    // The list has one range even when nothing is selected; it is then empty and marks the caret.
    // The caret may stand before the anchor, so an anchor of 8 and a caret of 3 are ordered into 3
    // to 8.
    selection.push_back(ComPtr<IUIAutomationTextRange>::Adopt(
        new TextRange(node_, std::min(node->anchor, node->caret), std::max(node->anchor, node->caret))));
    return GiveOut(new TextRangeArray(std::move(selection)), ranges);
  }
  HRESULT get_DocumentRange(IUIAutomationTextRange** range) override {
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    return GiveOut(new TextRange(node_, 0, static_cast<int>(node->text.size())), range);
  }
  HRESULT get_SupportedTextSelection(SupportedTextSelection* support) override {
    if (support == nullptr) return E_POINTER;
    *support = SupportedTextSelection_Single;
    return S_OK;
  }

 private:
  u32 node_;
};

class ValuePattern final : public ComObject<IUIAutomationValuePattern> {
 public:
  explicit ValuePattern(u32 node) : node_(node) {}
  HRESULT get_CurrentValue(BSTR* value) override {
    if (value == nullptr) return E_POINTER;
    std::lock_guard lock(Desktop::Current().mu);
    // The lookup also brings in pastes that are due, so the value read includes them.
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    *value = SysAllocStringLen(node->text.data(), static_cast<UINT>(node->text.size()));
    return S_OK;
  }
  HRESULT get_CurrentIsReadOnly(BOOL* readOnly) override {
    if (readOnly == nullptr) return E_POINTER;
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    *readOnly = node->spec.readOnly ? 1 : 0;
    return S_OK;
  }

 private:
  u32 node_;
};

// The variant owns the new string. Assigning the result to the caller's variant hands that
// ownership on, and the caller frees it with VariantClear.
VARIANT Text(const std::u16string& text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return value;
}

VARIANT Integer(LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

// A handle on one node. Several elements may stand for the same node, so they are compared by node
// id and not by address.
class Element final : public ComObject<IUIAutomationElement> {
 public:
  explicit Element(u32 node) : node_(node) {}
  u32 node() const { return node_; }

  HRESULT SetFocus() override {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    const UiaNode* node = LiveNode(desk, node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    // Focus is remembered for each window on its own; this does not bring the window to the
    // foreground.
    desk.uia.focus[node->window] = node_;
    return S_OK;
  }

  HRESULT GetCurrentPropertyValue(PROPERTYID property, VARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    // Set to empty before anything can fail, so the caller can clear the variant after an error
    // too.
    VariantInit(value);
    if (HungNode(node_)) return TimedOut();
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    const FieldSpec& spec = node->spec;
    switch (property) {
      case UIA_RuntimeIdPropertyId: {
        // The window and the node id make the three parts differ from node to node, while repeated
        // reads for one node give the same parts.
        const LONG parts[] = {42, static_cast<LONG>(reinterpret_cast<std::uintptr_t>(node->window)),
                              static_cast<LONG>(node_)};
        value->vt = VT_ARRAY | VT_I4;
        value->parray = SafeArrayCreateVector(VT_I4, 0, 3);
        std::copy(std::begin(parts), std::end(parts), static_cast<LONG*>(value->parray->pvData));
        break;
      }
      case UIA_ProcessIdPropertyId: {
        // No null check is needed: LiveNode has just found this window under the same lock.
        const Window* window = Desktop::Current().FindWindow(node->window);
        *value = Integer(static_cast<LONG>(window->pid));
        break;
      }
      case UIA_ControlTypePropertyId: *value = Integer(spec.controlType); break;
      case UIA_LocalizedControlTypePropertyId: *value = Text(spec.localizedType); break;
      case UIA_NamePropertyId: *value = Text(spec.name); break;
      case UIA_AutomationIdPropertyId: *value = Text(spec.automationId); break;
      case UIA_ClassNamePropertyId: *value = Text(spec.className); break;
      case UIA_AriaPropertiesPropertyId: *value = Text(spec.aria); break;
      case UIA_NativeWindowHandlePropertyId:
        *value = Integer(static_cast<LONG>(reinterpret_cast<std::uintptr_t>(spec.nativeWindow)));
        break;
      case UIA_IsPasswordPropertyId:
        value->vt = VT_BOOL;
        // An automation boolean uses VARIANT_TRUE, which is -1 and not 1.
        value->boolVal = spec.password ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      default: break;  // VT_EMPTY: not supported
    }
    return S_OK;
  }

  HRESULT GetCurrentPattern(PATTERNID pattern, IUnknown** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (HungNode(node_)) return TimedOut();
    std::lock_guard lock(Desktop::Current().mu);
    const UiaNode* node = LiveNode(Desktop::Current(), node_);
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    // A pattern the node does not offer is no error: the result is S_OK with a null object, so
    // callers have to test the pointer as well.
    if (pattern == UIA_TextPatternId && node->spec.textPattern) *object = new TextPattern(node_);
    if (pattern == UIA_ValuePatternId && node->spec.valuePattern) *object = new ValuePattern(node_);
    return S_OK;
  }

 private:
  u32 node_;
};

HRESULT GiveElement(u32 id, IUIAutomationElement** out) {
  // An id of 0 stands for no element and gives null with S_OK. Real node ids must therefore never
  // be 0.
  if (out == nullptr) return E_POINTER;
  *out = id == 0 ? nullptr : new Element(id);
  return S_OK;
}

u32 NodeOf(IUIAutomationElement* element) {
  // Null and elements of another class both come out as 0, which callers treat as an invalid or
  // unavailable element.
  auto* known = dynamic_cast<Element*>(element);
  return known == nullptr ? 0 : known->node();
}

// The control view: the fake applications' trees, each window's root at the top.
class TreeWalker final : public ComObject<IUIAutomationTreeWalker> {
 public:
  HRESULT GetParentElement(IUIAutomationElement* element, IUIAutomationElement** parent) override {
    return Walk(element, parent, [](Desktop&, const UiaNode& node) { return node.parent; });
  }
  HRESULT GetFirstChildElement(IUIAutomationElement* element, IUIAutomationElement** first) override {
    return Walk(element, first, [](Desktop&, const UiaNode& node) { return node.children.empty() ? 0 : node.children.front(); });
  }
  HRESULT GetNextSiblingElement(IUIAutomationElement* element, IUIAutomationElement** next) override {
    return Walk(element, next, [](Desktop& desk, const UiaNode& node) -> u32 {
      // Siblings are known only through the parent's list: with children 4, 7 and 9, the one after
      // 7 is 9, and after 9 comes 0. A node without a live parent, such as a window's root, has no
      // sibling.
      const UiaNode* parent = LiveNode(desk, node.parent);
      if (parent == nullptr) return 0;
      const auto at = std::find(parent->children.begin(), parent->children.end(), node.id);
      return at == parent->children.end() || at + 1 == parent->children.end() ? 0 : *(at + 1);
    });
  }

 private:
  template <class Step>
  HRESULT Walk(IUIAutomationElement* element, IUIAutomationElement** out, Step step) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    // The step runs under this same lock, so it may follow ids to other nodes. When it returns 0
    // the walk has reached an edge, and the caller gets S_OK with a null element.
    const UiaNode* node = LiveNode(desk, NodeOf(element));
    if (node == nullptr) return UIA_E_ELEMENTNOTAVAILABLE;
    return GiveElement(step(desk, *node), out);
  }
};

class Automation final : public ComObject<IUIAutomation2, IUIAutomation> {
 public:
  HRESULT CompareElements(IUIAutomationElement* first, IUIAutomationElement* second, BOOL* same) override {
    if (same == nullptr) return E_POINTER;
    // Elements are the same when their node ids are, even if they were handed out by separate
    // calls.
    const u32 a = NodeOf(first);
    if (a == 0 || NodeOf(second) == 0) return E_INVALIDARG;
    *same = a == NodeOf(second) ? 1 : 0;
    return S_OK;
  }
  HRESULT ElementFromHandle(HWND window, IUIAutomationElement** element) override {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    // The root is made on the first request for a window, so this lookup can add a node.
    const u32 root = UiaRootLocked(desk, window);
    if (root == 0) return E_INVALIDARG;
    return GiveElement(root, element);
  }
  // The last-made field under the point in the front-most window that has one.
  HRESULT ElementFromPoint(POINT point, IUIAutomationElement** element) override {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    for (const HWND window : desk.zOrder) {
      // A window without a root is skipped and does not cover the ones behind it. The nodes are
      // then gone through backwards, so a later node wins where two overlap.
      if (UiaRootLocked(desk, window) == 0) continue;
      for (auto node = desk.uia.nodes.rbegin(); node != desk.uia.nodes.rend(); ++node) {
        // Left and top belong to the field, right and bottom do not: with left 10 and right 20, x
        // = 19 hits and x = 20 misses, so fields side by side never share a point.
        const RECT& rect = node->second.spec.rect;
        if (node->second.window == window && point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
            point.y < rect.bottom)
          return GiveElement(node->first, element);
      }
    }
    return GiveElement(0, element);
  }
  HRESULT GetFocusedElement(IUIAutomationElement** element) override {
    Desktop& desk = Desktop::Current();
    // Done before the lock is taken, because both calls take it for themselves and TimedOut
    // sleeps.
    if (Hung(NativeForeground())) return TimedOut();
    std::lock_guard lock(desk.mu);
    const u32 root = UiaRootLocked(desk, desk.foreground);
    const auto focused = desk.uia.focus.find(desk.foreground);
    const bool live = focused != desk.uia.focus.end() && LiveNode(desk, focused->second) != nullptr;
    // Falls back in steps: the focused node if it still lives, else the window's root, else a null
    // element when the foreground window has no automation tree.
    return GiveElement(root == 0 ? 0 : live ? focused->second : root, element);
  }
  HRESULT get_ControlViewWalker(IUIAutomationTreeWalker** walker) override { return GiveOut(new TreeWalker, walker); }
  // Accepted but not used: the wait in TimedOut has a fixed length.
  HRESULT put_ConnectionTimeout(DWORD) override { return S_OK; }

 private:
  static HWND NativeForeground() {
    std::lock_guard lock(Desktop::Current().mu);
    return Desktop::Current().foreground;
  }
};

}  // namespace

u32 UiaRootLocked(Desktop& desk, HWND window) {
  const Window* record = desk.FindWindow(window);
  // Only the fake applications' windows have a tree, and those listed in withoutUia are left out.
  // The caller holds the desk lock, and 0 means there is no root.
  if (record == nullptr || !record->fake || desk.uia.withoutUia.contains(window)) return 0;
  auto& root = desk.uia.roots[window];
  // A missing map entry starts as 0, so the root is made once and later calls return the same id.
  // Title and class are copied at that moment, and a title changed later does not reach the root's
  // name.
  if (root == 0) {
    root = desk.uia.nextId++;
    UiaNode node;
    node.id = root;
    node.window = window;
    node.spec.controlType = UIA_PaneControlTypeId;
    node.spec.localizedType = u"pane";
    node.spec.name = record->title;
    node.spec.className = record->cls;
    node.spec.nativeWindow = window;
    node.spec.textPattern = false;
    desk.uia.nodes[root] = node;
  }
  return root;
}

HRESULT CreateUiaClient(const IID& interfaceId, void** object) {
  auto* client = new Automation;
  const HRESULT result = client->QueryInterface(interfaceId, object);
  // Drops the creating reference, leaving the client to the one the caller got from
  // QueryInterface, or ending it when the interface was refused.
  client->Release();
  return result;
}

}  // namespace desk
