#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

// The paste-last lesson's remembered text and its insertions into the lesson's own field.
class DemoPasteLastModel {
 public:
  struct PasteLastInsertion {
    bool Inserted = false;
    QString Text;
    int Caret = 0;
    bool operator==(const PasteLastInsertion&) const = default;
  };

  const std::optional<QString>& Last() const { return last_; }
  int Insertions() const { return insertions_; }

  // A blank text is refused.
  bool Remember(const QString& text);
  // The field text with the selection (either way round, clamped to the text) replaced by the
  // remembered text, and the caret after it.
  PasteLastInsertion Insert(const QString& fieldText, int selectionStart, int selectionEnd);
  void Reset();

 private:
  std::optional<QString> last_;
  int insertions_ = 0;
};

// Where the shell's paste-last action came from.
enum class DemoPasteLastSource { Hotkey = 0, Menu = 1 };

// What decides whether the paste-last lesson takes the action.
struct DemoPasteLastScene {
  bool FieldFocused = false;
  bool WindowForeground = false;
  bool WindowActiveAlone = false;
  bool ForegroundIsOwn = false;
};

// The one slot, process-wide, through which the paste-last lesson takes the shell's real paste-last
// action while its practice field has the focus. UI thread only.
class DemoPasteLastGate {
 public:
  using Predicate = std::function<bool(DemoPasteLastSource)>;
  // The lesson's insertion; its identity is what Detach compares.
  using Action = std::shared_ptr<std::function<bool()>>;

  static void Attach(Predicate predicate, Action action);
  // Empties the slot only when `action` is the one installed.
  static void Detach(const Action& action);
  // Runs the installed action when its predicate takes the source; false otherwise, and then the
  // shell pastes as it always does.
  static bool HandleIfFocused(DemoPasteLastSource source);
  static bool IsTarget(DemoPasteLastSource source, const DemoPasteLastScene& scene);
};
