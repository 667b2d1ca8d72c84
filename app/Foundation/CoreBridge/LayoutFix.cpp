/*
 * Passes keyboard layout correction requests to the core, mostly without looking inside them. The
 * object-based wrappers share Passed, which writes the request, calls the stub it was given and
 * returns the parsed answer for the caller to interpret. The settings wrappers work on text and
 * return the core's text. Loading a lexicon is the exception: it sends raw bytes through a
 * differently typed entry and gets a truth value back.
 */
#include "Foundation/CoreBridge/LayoutFix.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

using RequestStub = char* (*)(const std::string&);

// The caller's object as compact text to the entry, the answer object back unread.
Json Passed(RequestStub stub, const char* entry, const Request& request) {
  // Kept in a variable because the stub and Answer both need the same text.
  const std::string text = Written(request);
  return Answer(stub(text), QString::fromUtf8(entry), text);
}

// The entries that read nothing from their request.
const std::string kEmptyRequest = "{}";

}  // namespace

// Each line supplies a function that fits RequestStub. The wrappers below repeat the entry's name
// as a string for Answer, so a renamed or added entry needs both spellings to agree.
PELKO_REQUEST_STUB(pelko_layout_fix_key_classes)
PELKO_REQUEST_STUB(pelko_layout_fix_candidates)
PELKO_REQUEST_STUB(pelko_layout_fix_decide)
PELKO_REQUEST_STUB(pelko_layout_fix_sentence)
PELKO_REQUEST_STUB(pelko_layout_fix_convert)
PELKO_REQUEST_STUB(pelko_layout_fix_inside_word)
PELKO_REQUEST_STUB(pelko_layout_fix_typo)
PELKO_REQUEST_STUB(pelko_layout_fix_typo_recheck)
PELKO_REQUEST_STUB(pelko_layout_fix_abbreviation_check)
PELKO_REQUEST_STUB(pelko_layout_fix_other_switcher_match)
PELKO_REQUEST_STUB(pelko_layout_judge_question)
PELKO_REQUEST_STUB(pelko_layout_judge_parse)
PELKO_REQUEST_STUB(pelko_layout_fix_abbreviation_lists)
PELKO_REQUEST_STUB(pelko_layout_fix_timings)
PELKO_REQUEST_STUB(pelko_layout_fix_never_word_trim)
PELKO_REQUEST_STUB(pelko_layout_fix_settings_default)
PELKO_REQUEST_STUB(pelko_layout_fix_settings_decode)
PELKO_REQUEST_STUB(pelko_layout_fix_settings_clamp)
PELKO_REQUEST_STUB(pelko_layout_fix_settings_encode)

bool pelko_layout_fix_lexicon_load(const std::string& name, const unsigned char* bytes, std::uint64_t length) {
  // The entry answers a one-byte truth value; read as a byte, any non-zero value is true.
  using LexiconEntry = std::uint8_t (*)(const char*, const unsigned char*, std::uint64_t);
  // The address is used here instead of Call, since this entry takes three arguments and returns a
  // byte where the others take a request and return text.
  static EntryCell cell("pelko_layout_fix_lexicon_load");
  // The cast switches off the compiler's check of the signature, so LexiconEntry must match the
  // entry exactly. The length has to describe the buffer behind the pointer, and a name holding a
  // zero character would be cut there.
  return reinterpret_cast<LexiconEntry>(cell.Address())(name.c_str(), bytes, length) != 0;
}

Json LayoutFixKeyClasses(const Request& request) {
  // The stub and the name are separate arguments: the first decides which entry is called, the
  // second only which one Answer is told about. A mismatch would compile and put the wrong name
  // with the answer.
  return Passed(pelko_layout_fix_key_classes, "pelko_layout_fix_key_classes", request);
}

Json LayoutFixCandidates(const Request& request) {
  return Passed(pelko_layout_fix_candidates, "pelko_layout_fix_candidates", request);
}

Json LayoutFixDecide(const Request& request) { return Passed(pelko_layout_fix_decide, "pelko_layout_fix_decide", request); }

Json LayoutFixSentence(const Request& request) {
  return Passed(pelko_layout_fix_sentence, "pelko_layout_fix_sentence", request);
}

Json LayoutFixConvert(const Request& request) {
  return Passed(pelko_layout_fix_convert, "pelko_layout_fix_convert", request);
}

Json LayoutFixInsideWord(const Request& request) {
  return Passed(pelko_layout_fix_inside_word, "pelko_layout_fix_inside_word", request);
}

Json LayoutFixTypo(const Request& request) { return Passed(pelko_layout_fix_typo, "pelko_layout_fix_typo", request); }

Json LayoutFixTypoRecheck(const Request& request) {
  return Passed(pelko_layout_fix_typo_recheck, "pelko_layout_fix_typo_recheck", request);
}

Json LayoutFixAbbreviationCheck(const Request& request) {
  return Passed(pelko_layout_fix_abbreviation_check, "pelko_layout_fix_abbreviation_check", request);
}

Json LayoutFixOtherSwitcherMatch(const Request& request) {
  return Passed(pelko_layout_fix_other_switcher_match, "pelko_layout_fix_other_switcher_match", request);
}

Json LayoutJudgeQuestion(const Request& request) {
  return Passed(pelko_layout_judge_question, "pelko_layout_judge_question", request);
}

Json LayoutJudgeParse(const Request& request) {
  return Passed(pelko_layout_judge_parse, "pelko_layout_judge_parse", request);
}

Json LayoutFixAbbreviationLists() {
  // Both list entries take no input, yet their stubs expect a request, so the shared empty object
  // is sent.
  return Answer(pelko_layout_fix_abbreviation_lists(kEmptyRequest),
                QStringLiteral("pelko_layout_fix_abbreviation_lists"), kEmptyRequest);
}

Json LayoutFixTimings() {
  return Answer(pelko_layout_fix_timings(kEmptyRequest), QStringLiteral("pelko_layout_fix_timings"), kEmptyRequest);
}

QString LayoutFixNeverWordTrim(const QString& word) {
  const QString entry = QStringLiteral("pelko_layout_fix_never_word_trim");
  const std::string request = Written(Request{{"word", Node(word)}});
  // A missing word gives a null string. A caller that tests isEmpty treats it the same as a word
  // trimmed to nothing; isNull would tell them apart.
  return Optional<QString>(Answer(pelko_layout_fix_never_word_trim(request), entry, request), "word", QString(), entry,
                           request);
}

QString LayoutFixSettingsDefault(const QStringList& defaultExcludedApps) {
  // Only this settings wrapper builds a request object; the three after it send the caller's text
  // itself.
  const std::string request = Written(Request{{"defaultExcludedApps", Nodes(defaultExcludedApps)}});
  return AnswerText(pelko_layout_fix_settings_default(request), QStringLiteral("pelko_layout_fix_settings_default"), request);
}

QString LayoutFixSettingsDecode(const QString& text) {
  // The text is the whole request and is not wrapped in an object or checked first, so empty or
  // malformed text reaches the core as it is. The clamp and encode wrappers do the same.
  const std::string request = text.toStdString();
  return AnswerText(pelko_layout_fix_settings_decode(request), QStringLiteral("pelko_layout_fix_settings_decode"), request);
}

QString LayoutFixSettingsClamp(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_layout_fix_settings_clamp(request), QStringLiteral("pelko_layout_fix_settings_clamp"), request);
}

QString LayoutFixSettingsEncode(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_layout_fix_settings_encode(request), QStringLiteral("pelko_layout_fix_settings_encode"), request);
}

bool LayoutFixLexiconLoad(const QString& name, const QByteArray& bytes) {
  // Null and empty differ here: a default-constructed array is refused, while an empty non-null
  // one goes on with a length of 0.
  if (bytes.isNull()) throw std::invalid_argument("bytes");
  // The converted name and the array's data both outlive the call, since the temporary string
  // lasts to the end of the statement and the caller holds the array. The size is never negative,
  // so the unsigned cast keeps its value.
  return pelko_layout_fix_lexicon_load(name.toStdString(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<std::uint64_t>(bytes.size()));
}

}  // namespace CoreBridge
