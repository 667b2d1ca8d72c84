/*
 * Edits the fields, focus and window rules of the fake applications, each call under the desk's
 * lock. Fields are reached through NodeLocked, which first applies pastes that have fallen due, so
 * even a plain read such as FieldText can bring a field's text up to date.
 */
#include <mutex>
#include <stdexcept>

#include "Windows/Win32/Desk/AppReactions.h"
#include "Windows/Win32/Desk/Driver.h"

namespace desk {

namespace {

// The field as its application shows it now, late pastes that are due included.
UiaNode& NodeLocked(Desktop& desk, u32 field) {
  const auto found = desk.uia.nodes.find(field);
  // Throws instead of answering an empty field, so a wrong id stops the scenario at the call that
  // used it.
  if (found == desk.uia.nodes.end()) throw std::invalid_argument("no such field");
  ShowDuePastesLocked(desk, found->second);
  return found->second;
}

}  // namespace

u32 Driver::AddField(HWND window, const FieldSpec& spec) {
  Desktop& desk = Desk();
  std::lock_guard lock(desk.mu);
  const u32 root = UiaRootLocked(desk, window);
  if (root == 0) throw std::invalid_argument("window without UI Automation");
  const u32 id = desk.uia.nextId++;
  UiaNode node;
  node.id = id;
  node.window = window;
  // Parent 0 stands for the window's root node.
  node.parent = spec.parent == 0 ? root : spec.parent;
  node.spec = spec;
  node.text = spec.text;
  // An empty selection at the end, counted in UTF-16 units: "abc" puts both anchor and caret at 3.
  node.anchor = node.caret = static_cast<int>(spec.text.size());
  // Comes before the node is stored: an unknown parent throws here, and neither the node nor the
  // focus is then recorded.
  NodeLocked(desk, node.parent).children.push_back(id);
  desk.uia.nodes[id] = node;
  desk.uia.focus[window] = id;
  return id;
}

void Driver::FocusField(u32 field) {
  std::lock_guard lock(Desk().mu);
  // Focus is kept for each window, so this leaves the focused fields of other windows as they were
  // and does not bring the window to the front.
  Desk().uia.focus[NodeLocked(Desk(), field).window] = field;
}

std::u16string Driver::FieldText(u32 field) {
  std::lock_guard lock(Desk().mu);
  return NodeLocked(Desk(), field).text;
}

int Driver::Caret(u32 field) {
  std::lock_guard lock(Desk().mu);
  return NodeLocked(Desk(), field).caret;
}

std::pair<int, int> Driver::Selection(u32 field) {
  std::lock_guard lock(Desk().mu);
  const UiaNode& node = NodeLocked(Desk(), field);
  return {node.anchor, node.caret};
}

void Driver::SetFieldText(u32 field, const std::u16string& text) {
  std::lock_guard lock(Desk().mu);
  // Due pastes land before the new text replaces everything, so they cannot show up in it
  // afterwards.
  UiaNode& node = NodeLocked(Desk(), field);
  node.text = text;
  node.anchor = node.caret = static_cast<int>(text.size());
}

void Driver::Select(u32 field, int anchor, int caret) {
  std::lock_guard lock(Desk().mu);
  UiaNode& node = NodeLocked(Desk(), field);
  // The order is kept, so a backward selection is possible: anchor 5 with caret 2 reads back from
  // Selection as (5, 2).
  node.anchor = anchor;
  node.caret = caret;
}

void Driver::WithoutUia(HWND window) {
  std::lock_guard lock(Desk().mu);
  Desk().uia.withoutUia.insert(window);
}

void Driver::Hang(HWND window) {
  std::lock_guard lock(Desk().mu);
  Desk().uia.hung.insert(window);
}

void Driver::SetImeOpen(HWND window, bool open) {
  std::lock_guard lock(Desk().mu);
  // The open state belongs to the window's thread, so windows on the same thread share it. An
  // unknown window is ignored.
  const Window* record = Desk().FindWindow(window);
  if (record == nullptr) return;
  if (open) Desk().uia.imeOpenThreads.insert(record->tid);
  else Desk().uia.imeOpenThreads.erase(record->tid);
}

int Driver::ConsoleInterrupts(HWND window) {
  std::lock_guard lock(Desk().mu);
  const auto found = Desk().uia.consoleInterrupts.find(window);
  // A window that was never interrupted has no entry and counts as 0.
  return found == Desk().uia.consoleInterrupts.end() ? 0 : found->second;
}

void Driver::RefuseForeground(HWND window) {
  std::lock_guard lock(Desk().mu);
  Desk().foregroundRules.refusing.insert(window);
}

void Driver::SetWindowRect(HWND window, RECT rect) {
  std::lock_guard lock(Desk().mu);
  Desk().foregroundRules.rects[window] = rect;
}

int Driver::InputAttachments() {
  std::lock_guard lock(Desk().mu);
  // Counts pairs: a thread attached to two others adds 2.
  return static_cast<int>(Desk().foregroundRules.attached.size());
}

}  // namespace desk
