/*
 * Keeps one remembered text and works out what a field holds after inserting it, leaving the field
 * itself to the caller. Beside it sits a single process-wide slot: a lesson attaches a predicate
 * and an action, the shell offers its paste-last request, and the slot either runs the action or
 * declines.
 */
#include "Demonstrations/DemoPasteLast.h"

#include <algorithm>

bool DemoPasteLastModel::Remember(const QString& text) {
  if (text.trimmed().isEmpty()) return false;
  last_ = text;
  insertions_ = 0;
  return true;
}

DemoPasteLastModel::PasteLastInsertion DemoPasteLastModel::Insert(const QString& fieldText, int selectionStart,
                                                                  int selectionEnd) {
  if (!last_) return {};
  const int length = static_cast<int>(fieldText.size());
  // With the text "abcd", a selection from 3 to 1 and "XY" remembered, low is 1 and high is 3, so
  // the result is "aXYd" with the caret at 3.
  const int low = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
  const int high = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
  ++insertions_;
  return {true, fieldText.left(low) + *last_ + fieldText.mid(high), low + static_cast<int>(last_->size())};
}

void DemoPasteLastModel::Reset() {
  last_.reset();
  insertions_ = 0;
}

namespace {

struct GateSlot {
  DemoPasteLastGate::Predicate predicate;
  DemoPasteLastGate::Action action;
};

GateSlot& Slot() {
  static GateSlot slot;
  return slot;
}

}  // namespace

void DemoPasteLastGate::Attach(Predicate predicate, Action action) { Slot() = {std::move(predicate), std::move(action)}; }

void DemoPasteLastGate::Detach(const Action& action) {
  if (Slot().action == action) Slot() = {};
}

bool DemoPasteLastGate::HandleIfFocused(DemoPasteLastSource source) {
  // A copy: the action may detach the lesson while it runs.
  const GateSlot slot = Slot();
  if (!slot.predicate || !slot.action || !*slot.action || !slot.predicate(source)) return false;
  (*slot.action)();
  // The action's own answer is not passed on: once the predicate accepts, the request counts as
  // handled even if nothing was inserted.
  return true;
}

bool DemoPasteLastGate::IsTarget(DemoPasteLastSource source, const DemoPasteLastScene& scene) {
  if (!scene.FieldFocused) return false;
  if (scene.WindowForeground) return true;
  if (source == DemoPasteLastSource::Menu && scene.WindowActiveAlone) return scene.ForegroundIsOwn;
  return false;
}
