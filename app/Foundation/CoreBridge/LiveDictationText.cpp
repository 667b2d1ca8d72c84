/*
 * Puts questions about live dictation to the core as JSON text and turns its answers into typed
 * records. A typed function writes the request, passes it through the matching pelko_ function and
 * gives the returned text to Answer, along with the entry name and the request, so that a failure
 * can tell which call it belongs to. The entry cells are the only state this code keeps. Window
 * sizes, confirmed text and released phrases come in with the call, so the caller has to carry
 * results from one round to the next.
 */
#include "Foundation/CoreBridge/LiveDictationText.h"

namespace CoreBridge {

char* pelko_sliding_window_confirm(const std::string& request) {
  // A local static is built on the first call, once even when several threads arrive together, and
  // then serves later calls. The text given to it must stay equal to the entry name used in the
  // typed function below, or failures would name a different entry from the one called.
  static EntryCell cell("pelko_sliding_window_confirm");
  return cell.Call(request);
}

char* pelko_sliding_window_stable_rounds() {
  static EntryCell cell("pelko_sliding_window_stable_rounds");
  return cell.Call();
}

char* pelko_sliding_window_roll(const std::string& request) {
  static EntryCell cell("pelko_sliding_window_roll");
  return cell.Call(request);
}

char* pelko_secretary_pause_release(const std::string& request) {
  static EntryCell cell("pelko_secretary_pause_release");
  return cell.Call(request);
}

char* pelko_without_foreign_signatures(const std::string& request) {
  static EntryCell cell("pelko_without_foreign_signatures");
  return cell.Call(request);
}

// Reads the answer leniently: a missing count becomes 0 and a missing text becomes a null QString.
// A caller therefore can't tell from these fields whether the core said 0 or said nothing; Parses
// is the one field that keeps this difference.
ConfirmationRecord SlidingWindowConfirm(const QStringList& parses, const QString& confirmed, bool alignConfirmedHead,
                                        const QString& frozen) {
  const QString entry = QStringLiteral("pelko_sliding_window_confirm");
  const std::string request = Written(Request{{"parses", Nodes(parses)},
                                   {"confirmed", Node(confirmed)},
                                   {"alignConfirmedHead", alignConfirmedHead},
                                   {"frozen", Node(frozen)}});
  const Json answer = Answer(pelko_sliding_window_confirm(request), entry, request);
  ConfirmationRecord record;
  record.ConfirmedWords = Optional<std::int32_t>(answer, "confirmedWords", 0, entry, request);
  record.Confirmed = Optional<QString>(answer, "confirmed", QString(), entry, request);
  record.Volatile = Optional<QString>(answer, "volatile", QString(), entry, request);
  // An absent "parses", or one that isn't an array, leaves record.Parses without a value, while an
  // empty array gives a list of no texts. With "parses": [] has_value() is true and the list is
  // empty; with no such key has_value() is false.
  const auto parsesField = answer.find("parses");
  if (parsesField != answer.end() && parsesField->is_array()) {
    QStringList texts;
    for (const Json& element : *parsesField) {
      const auto text = detail::Read<QString>(element);
      // One element that can't be read as text fails the whole answer. Skipping it would shift the
      // later parses to other positions in the list.
      if (!text) throw CoreRefusedException::MissingField(entry, QStringLiteral("parses"), QString::fromStdString(request));
      texts.append(*text);
    }
    // Assigned after the loop, so the field holds the complete list or stays without a value.
    record.Parses = texts;
  }
  record.PrependedWords = Optional<std::int32_t>(answer, "prependedWords", 0, entry, request);
  record.RemovedWords = Optional<std::int32_t>(answer, "removedWords", 0, entry, request);
  return record;
}

// The answer has no fallback: the number must come from the core, because a made-up 0 would look
// like a real rule. The empty braces stand where other calls pass their request, since nothing is
// sent here.
std::int32_t SlidingWindowStableRounds() {
  const QString entry = QStringLiteral("pelko_sliding_window_stable_rounds");
  return Required<std::int32_t>(Answer(pelko_sliding_window_stable_rounds(), entry, {}), "stableRounds", entry, {});
}

RollRecord SlidingWindowRoll(std::int64_t windowSamples, std::int64_t limitSamples, std::int32_t confirmedWords,
                             std::int32_t volatileWords, const QStringList& parses,
                             const std::vector<std::int64_t>& silences, const std::vector<std::int64_t>& wordStarts) {
  const QString entry = QStringLiteral("pelko_sliding_window_roll");
  const std::string request = Written(Request{{"windowSamples", windowSamples},
                                   {"limitSamples", limitSamples},
                                   {"confirmedWords", confirmedWords},
                                   {"volatileWords", volatileWords},
                                   {"parses", Nodes(parses)},
                                   {"silences", Numbers(silences)},
                                   {"wordStarts", Numbers(wordStarts)}});
  const Json answer = Answer(pelko_sliding_window_roll(request), entry, request);
  RollRecord record;
  // The fields of this record are all required, unlike those of the confirmation. If they had
  // defaults, an answer without "cutSamples" would read as a cut at sample 0, which the caller
  // couldn't tell from a real decision.
  record.CutSamples = Required<std::int64_t>(answer, "cutSamples", entry, request);
  record.FreezeWords = Required<std::int32_t>(answer, "freezeWords", entry, request);
  record.Reason = Required<QString>(answer, "reason", entry, request);
  // Two checks in a row: RequiredArray insists on the array itself, then ToList turns its elements
  // into texts, with the entry and request at hand for the failure.
  record.Parses = ToList(RequiredArray(answer, "parses", entry, request), entry, request);
  return record;
}

PauseReleaseRecord SecretaryPauseRelease(const QStringList& grown, const QStringList& released,
                                         const QString& confirmed, const QString& latest,
                                         const std::vector<std::int64_t>& wordStarts,
                                         const std::vector<std::int64_t>& silences, std::int64_t windowSamples,
                                         std::int32_t sampleRate) {
  const QString entry = QStringLiteral("pelko_secretary_pause_release");
  const std::string request = Written(Request{{"grown", Nodes(grown)},
                                   {"released", Nodes(released)},
                                   {"confirmed", Node(confirmed)},
                                   {"latest", Node(latest)},
                                   {"wordStarts", Numbers(wordStarts)},
                                   {"silences", Numbers(silences)},
                                   {"windowSamples", windowSamples},
                                   {"sampleRate", sampleRate}});
  const Json answer = Answer(pelko_secretary_pause_release(request), entry, request);
  PauseReleaseRecord record;
  // "append" and "released" carry the decision and must be there. The two counters after them fall
  // back to 0, so an answer with just the first two fields still gives a full record.
  record.Append = ToList(RequiredArray(answer, "append", entry, request), entry, request);
  record.Released = Required<std::int32_t>(answer, "released", entry, request);
  record.Revisions = Optional<std::int32_t>(answer, "revisions", 0, entry, request);
  record.ReleasedNow = Optional<std::int32_t>(answer, "releasedNow", 0, entry, request);
  return record;
}

// The cleaned text is required, so an answer without "text" can't pass for a dictation from which
// everything was removed.
QString WithoutForeignSignatures(const QString& text) {
  const QString entry = QStringLiteral("pelko_without_foreign_signatures");
  const std::string request = Written(Request{{"text", Node(text)}});
  return Required<QString>(Answer(pelko_without_foreign_signatures(request), entry, request), "text", entry, request);
}

char* pelko_sentence_at(const std::string& request) {
  static EntryCell cell("pelko_sentence_at");
  return cell.Call(request);
}

std::optional<QString> PhraseAt(const QString& text, std::int32_t offset) {
  const QString entry = QStringLiteral("pelko_sentence_at");
  // The offset counts UTF-16 units, as QString positions do, and "offsetIn" says so to the core,
  // which receives the text in another encoding. In "😀 Hi" the H is at offset 3, because the emoji
  // takes two units and the space one; counted in UTF-8 bytes it would be at 5.
  const std::string request = Written(Request{{"text", Node(Repaired(text))},
                                   {"offset", offset},
                                   {"unit", "sentence"},
                                   {"offsetIn", "utf16"}});
  const Json answer = Answer(pelko_sentence_at(request), entry, request);
  // Tested on its own because the result is optional: without this check a missing key could look
  // like a place that has no sentence.
  if (!answer.contains("found"))
    throw CoreRefusedException::MissingField(entry, QStringLiteral("found"), QString::fromStdString(request));
  return detail::Field<QString>(answer, "found", entry, request);
}

}  // namespace CoreBridge
