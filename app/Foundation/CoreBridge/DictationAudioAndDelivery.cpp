/*
 * Asks the core how to deliver dictated text and how to report the result: paste timing, feedback
 * after an insertion, failure messages, the history outcome, the selection after an insert and the
 * time budget for the tail. The wrappers send plain values and copy the answer's members into
 * records or optionals, with the decisions left to the core. They share no data, so no order of
 * calls is needed.
 */
#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"

namespace CoreBridge {

char* pelko_paste_confirmation(const std::string& request) {
  static EntryCell cell("pelko_paste_confirmation");
  return cell.Call(request);
}

PasteTimingRecord PasteTiming() {
  const QString entry = QStringLiteral("pelko_paste_confirmation");
  const std::string request;
  const Json answer = Answer(pelko_paste_confirmation(request), entry, request);
  // Filled by position from three members of the same type, so swapping two of them would still
  // compile and would silently mix up the timings.
  return {Required<std::int32_t>(answer, "restoreDelayMilliseconds", entry, request),
          Required<std::int32_t>(answer, "stepMilliseconds", entry, request),
          Required<std::int32_t>(answer, "attempts", entry, request)};
}

// The wrappers below call these functions by name and repeat the name as the entry text, so a
// renamed entry has to change in both places.
PELKO_REQUEST_STUB(pelko_dictation_insertion)
PELKO_REQUEST_STUB(pelko_dictation_tail_budget)
PELKO_REQUEST_STUB(pelko_end_insert_selection)
PELKO_REQUEST_STUB(pelko_recognition_failure)
PELKO_REQUEST_STUB(pelko_secretary_history_outcome)

InsertionFeedback DictationInsertion(const QString& outcome, bool hasPasteLastHotkey) {
  const QString entry = QStringLiteral("pelko_dictation_insertion");
  const std::string request = Written(Request{{"outcome", Node(outcome)}, {"hasPasteLastHotkey", hasPasteLastHotkey}});
  const Json answer = Answer(pelko_dictation_insertion(request), entry, request);
  // The message key and the outcome may each be missing and are read the same way, so their
  // positions alone tell them apart.
  return {detail::Field<QString>(answer, "hudMessageKey", entry, request),
          Required<bool>(answer, "remembersText", entry, request),
          detail::Field<QString>(answer, "outcome", entry, request)};
}

QString RecognitionFailureMessageKey(const QString& kind) {
  const QString entry = QStringLiteral("pelko_recognition_failure");
  const std::string request = Written(Request{{"reason", Node(kind)}});
  const Json answer = Answer(pelko_recognition_failure(request), entry, request);
  // A missing key becomes an empty string, so callers test for emptiness; SecretaryHistoryOutcome
  // instead returns its optional as it is.
  return detail::Field<QString>(answer, "messageKey", entry, request).value_or(QString());
}

std::optional<QString> SecretaryHistoryOutcome(const QString& stop, std::int32_t recognizedCount,
                                              std::int32_t insertedCount, std::int32_t clipboardCount) {
  const QString entry = QStringLiteral("pelko_secretary_history_outcome");
  const std::string request = Written(Request{{"stop", Node(stop)},
                                   {"recognizedCount", recognizedCount},
                                   {"insertedCount", insertedCount},
                                   {"clipboardCount", clipboardCount}});
  const Json answer = Answer(pelko_secretary_history_outcome(request), entry, request);
  return detail::Field<QString>(answer, "outcome", entry, request);
}

// Lengths and positions are passed on without a range check, and the selection given is a copy, so
// the caller has to apply the returned one.
FieldSelection EndInsertSelection(FieldSelection before, std::int32_t oldLength, std::int32_t insertedLength) {
  const QString entry = QStringLiteral("pelko_end_insert_selection");
  const std::string request = Written(Request{{"selectionStart", before.Start},
                                   {"selectionLength", before.Length},
                                   {"oldLength", oldLength},
                                   {"insertedLength", insertedLength}});
  const Json answer = Answer(pelko_end_insert_selection(request), entry, request);
  return {Required<std::int32_t>(answer, "selectionStart", entry, request),
          Required<std::int32_t>(answer, "selectionLength", entry, request)};
}

double DictationTailBudgetSeconds(const QString& text, const std::optional<QStringList>& groups) {
  const QString entry = QStringLiteral("pelko_dictation_tail_budget");
  // No groups at all are sent as null, while a list, even an empty one, goes through Nodes, so the
  // two cases are kept apart in this call.
  const std::string request = Written(Request{{"text", Node(text)}, {"groups", groups ? Nodes(*groups) : Json()}});
  return Required<double>(Answer(pelko_dictation_tail_budget(request), entry, request), "seconds", entry, request);
}

}  // namespace CoreBridge
