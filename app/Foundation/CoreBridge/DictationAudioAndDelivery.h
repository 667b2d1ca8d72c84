#pragma once

#include "Foundation/CoreBridge.h"

#include <optional>

// Dictation delivery wrappers: how long to wait for a paste to show, what the HUD says about an
// insertion, and how long the finishing of a text may take.
namespace CoreBridge {

struct PasteTimingRecord {
  std::int32_t RestoreDelayMilliseconds = 0;  // after the paste keystroke, before the first check
  std::int32_t StepMilliseconds = 0;          // between checks
  std::int32_t Attempts = 0;                  // waits; there is one check more
  bool operator==(const PasteTimingRecord&) const = default;
};

char* pelko_paste_confirmation(const std::string& request);

PasteTimingRecord PasteTiming();

// The core's word on an insertion's outcome.
struct InsertionFeedback {
  // The HUD message's resource key, when there is one.
  std::optional<QString> HudMessageKey;
  // The text may be kept as the last dictation.
  bool RemembersText = false;
  // The usage outcome, present when the text reached the field or the clipboard.
  std::optional<QString> Outcome;
  bool operator==(const InsertionFeedback&) const = default;
};

char* pelko_dictation_insertion(const std::string& request);
char* pelko_recognition_failure(const std::string& request);
char* pelko_secretary_history_outcome(const std::string& request);
char* pelko_dictation_tail_budget(const std::string& request);
char* pelko_end_insert_selection(const std::string& request);

// `outcome` is "pasted", "clipboardOnly", "blockedBySecureInput" or "failed".
InsertionFeedback DictationInsertion(const QString& outcome, bool hasPasteLastHotkey);
// The HUD message's resource key for a dictation that failed for `kind`; empty when it shows none.
QString RecognitionFailureMessageKey(const QString& kind);
// The history outcome of a secretary dictation stopped for `stop` ("secondPress", "targetGone",
// "cross") after that many recognised pieces, insertions and clipboard sends; none when the core
// names none.
std::optional<QString> SecretaryHistoryOutcome(const QString& stop, std::int32_t recognizedCount,
                                              std::int32_t insertedCount, std::int32_t clipboardCount);
// A selection of a field, in UTF-16 units.
struct FieldSelection {
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  bool operator==(const FieldSelection&) const = default;
};
// The user's selection to put back after `insertedLength` units were appended to a text of
// `oldLength`: a caret that stood at the end follows the new end.
FieldSelection EndInsertSelection(FieldSelection before, std::int32_t oldLength, std::int32_t insertedLength);
// The seconds the finishing work of the text may take; `groups` none sends null.
double DictationTailBudgetSeconds(const QString& text, const std::optional<QStringList>& groups);

}  // namespace CoreBridge
