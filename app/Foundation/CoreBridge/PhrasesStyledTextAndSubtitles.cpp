/*
 * Wraps the core's rules for phrase lines, styled text, subtitles and source languages. Most calls
 * write a JSON request, pass it through a stub and let Answer turn the reply into JSON, from which
 * a member is read. The appearance calls differ: they exchange the settings text itself, so they
 * go through Take and leave the text unparsed. SubtitleLinePieces also uses Take, but parses the
 * reply itself. The static cells in the stubs are the only state that lasts between calls; limits
 * and language lists are asked for again each time.
 */
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// A text field of an element, the fallback when absent or not a text.
QString TextOr(const Json& element, const char* key, const QString& fallback) {
  // On a value that is not an object, find gives the end iterator, so that case takes the fallback
  // as well. A number under the key also gives the fallback and is not converted to text.
  const auto found = element.find(key);
  return found != element.end() && found->is_string() ? FromUtf8(found->get_ref<const std::string&>()) : fallback;
}

// A source-language rule's request: the language asked about and the ticked ones; these callers
// name no separate recogniser language.
std::string SourceLanguageRequest(const char* key, const QString& language, const QStringList& sourceLanguages) {
  // The key varies because the entries name the asked language differently: "language" for the
  // uncheck and exclusion rules, "current" for the translation target. Asking about "de" with "de"
  // and "en" ticked sends "de" under that key, both codes in "sourceLanguages" and a null
  // "parakeetLanguage".
  return Written(Request{{key, Node(language)}, {"sourceLanguages", Nodes(sourceLanguages)}, {"parakeetLanguage", nullptr}});
}

// An appearance entry takes the settings text itself and answers one.
QString AppearanceText(char* (*stub)(const std::string&), const char* name, const QString& text) {
  // The text goes out as UTF-8 just as given, with no JSON object around it; wrapping it like the
  // other requests would change what the entry receives. The stub and the name are separate
  // arguments, so callers have to keep the two in step.
  const std::string request = text.toStdString();
  return FromUtf8(Take(stub(request), QString::fromLatin1(name), request));
}

}  // namespace

char* pelko_phrase_lines_blocks(const std::string& request) {
  // The cell is built on the first call, with initialisation the language makes thread-safe, and
  // reused afterwards. The other stubs here work the same way; those for the appearance default,
  // the limits and the two language lists take no request and use the Call without an argument.
  static EntryCell cell("pelko_phrase_lines_blocks");
  return cell.Call(request);
}

char* pelko_phrase_lines_join(const std::string& request) {
  static EntryCell cell("pelko_phrase_lines_join");
  return cell.Call(request);
}

char* pelko_phrase_preset_identifier(const std::string& request) {
  static EntryCell cell("pelko_phrase_preset_identifier");
  return cell.Call(request);
}

char* pelko_language_short_code(const std::string& request) {
  static EntryCell cell("pelko_language_short_code");
  return cell.Call(request);
}

char* pelko_styled_text_markdown(const std::string& request) {
  static EntryCell cell("pelko_styled_text_markdown");
  return cell.Call(request);
}

char* pelko_styled_selection_choice(const std::string& request) {
  static EntryCell cell("pelko_styled_selection_choice");
  return cell.Call(request);
}

char* pelko_style_flavor_unescape(const std::string& request) {
  static EntryCell cell("pelko_style_flavor_unescape");
  return cell.Call(request);
}

char* pelko_subtitle_language_badge(const std::string& request) {
  static EntryCell cell("pelko_subtitle_language_badge");
  return cell.Call(request);
}

char* pelko_subtitle_appearance_default() {
  static EntryCell cell("pelko_subtitle_appearance_default");
  return cell.Call();
}

char* pelko_subtitle_appearance_decode(const std::string& request) {
  static EntryCell cell("pelko_subtitle_appearance_decode");
  return cell.Call(request);
}

char* pelko_subtitle_appearance_encode(const std::string& request) {
  static EntryCell cell("pelko_subtitle_appearance_encode");
  return cell.Call(request);
}

char* pelko_subtitle_appearance_clamp(const std::string& request) {
  static EntryCell cell("pelko_subtitle_appearance_clamp");
  return cell.Call(request);
}

char* pelko_subtitle_limits() {
  static EntryCell cell("pelko_subtitle_limits");
  return cell.Call();
}

char* pelko_supported_source_languages() {
  static EntryCell cell("pelko_supported_source_languages");
  return cell.Call();
}

char* pelko_proven_windows_languages() {
  static EntryCell cell("pelko_proven_windows_languages");
  return cell.Call();
}

char* pelko_subtitle_line_pieces(const std::string& request) {
  static EntryCell cell("pelko_subtitle_line_pieces");
  return cell.Call(request);
}

char* pelko_source_language_can_uncheck(const std::string& request) {
  static EntryCell cell("pelko_source_language_can_uncheck");
  return cell.Call(request);
}

char* pelko_source_language_mutually_excluded_by(const std::string& request) {
  static EntryCell cell("pelko_source_language_mutually_excluded_by");
  return cell.Call(request);
}

char* pelko_source_language_translation_target_after(const std::string& request) {
  static EntryCell cell("pelko_source_language_translation_target_after");
  return cell.Call(request);
}

QList<PhraseLine> PhraseLinesBlocks(const QString& text) {
  const QString entry = QStringLiteral("pelko_phrase_lines_blocks");
  const std::string request = Written(Request{{"text", Node(text)}});
  const Json answer = Answer(pelko_phrase_lines_blocks(request), entry, request);
  QList<PhraseLine> lines;
  const auto found = answer.find("lines");
  // Absent or null lines mean there are none and give an empty list. Any other value that is not
  // an array is refused with the entry and the request, so a malformed reply is not mistaken for
  // an empty text.
  if (found == answer.end() || found->is_null()) return lines;
  if (!found->is_array()) throw CoreRefusedException(entry, FromUtf8(request));
  for (const auto& line : *found) {
    if (!line.is_object()) throw CoreRefusedException(entry, FromUtf8(request));
    // A line without text is kept as an empty one, so the list still has one item for each line of
    // the reply. A line counts as not translatable unless the core says otherwise.
    lines.append({TextOr(line, "text", QString()), Optional<bool>(line, "translatable", false, entry, request)});
  }
  return lines;
}

QString PhraseLinesJoin(const QStringList& lines) {
  const QString entry = QStringLiteral("pelko_phrase_lines_join");
  const std::string request = Written(Request{{"lines", Nodes(lines)}});
  return Required<QString>(Answer(pelko_phrase_lines_join(request), entry, request), "text", entry, request);
}

QString PhrasePresetIdentifier(const QString& name, const QStringList& existingIds, const QString& randomSeed) {
  const QString entry = QStringLiteral("pelko_phrase_preset_identifier");
  const std::string request =
      Written(Request{{"name", Node(name)}, {"existingIDs", Nodes(existingIds)}, {"randomSeed", Node(randomSeed)}});
  return Required<QString>(Answer(pelko_phrase_preset_identifier(request), entry, request), "id", entry, request);
}

QString LanguageBadge(const QString& language) {
  const QString entry = QStringLiteral("pelko_language_short_code");
  // An empty language is sent as null, so the core sees "no language" and not a code of zero
  // length.
  const std::string request = Written(Request{{"language", NullWhenEmpty(language)}});
  // The dash is what a badge shows when the reply has no short code, so the caller still has
  // something to draw.
  return Optional<QString>(Answer(pelko_language_short_code(request), entry, request), "short", QStringLiteral("—"), entry, request);
}

QString StyledMarkdown(const QList<StyledRun>& runs) {
  const QString entry = QStringLiteral("pelko_styled_text_markdown");
  // Begun as an explicit array, so that no runs go out as [] and not as null. The run order is
  // kept.
  Request array = Request::array();
  for (const StyledRun& run : runs) {
    array.push_back({{"text", Node(run.Text)}, {"fontSize", run.FontSize}, {"isBold", run.IsBold},
                     {"isItalic", run.IsItalic}, {"isMonospaced", run.IsMonospaced}});
  }
  const std::string request = Written(Request{{"runs", std::move(array)}});
  return Optional<QString>(Answer(pelko_styled_text_markdown(request), entry, request), "text", QString(), entry, request);
}

bool TakeStyledSelection(std::int32_t styledLength, std::int32_t expectedLength) {
  const QString entry = QStringLiteral("pelko_styled_selection_choice");
  const std::string request = Written(Request{{"styledLength", styledLength}, {"expectedLength", expectedLength}});
  const Json answer = Answer(pelko_styled_selection_choice(request), entry, request);
  const auto choice = answer.find("choice");
  // Only the exact text "styled" gives true. A missing choice, another type or any other word
  // gives false, so the styled text is not taken unless the core clearly chose it.
  return choice != answer.end() && choice->is_string() && choice->get_ref<const std::string&>() == "styled";
}

QString StyleFlavorUnescape(const QString& text) {
  // An empty text is answered without calling the core.
  if (text.isEmpty()) return QString();
  const QString entry = QStringLiteral("pelko_style_flavor_unescape");
  const std::string request = Written(Request{{"text", Node(text)}});
  // Without a text in the reply the input comes back unchanged, so the user's words are not lost.
  return Optional<QString>(Answer(pelko_style_flavor_unescape(request), entry, request), "text", text, entry, request);
}

QString SubtitleLanguageBadge(const QString& text, const QStringList& candidates, const QString& previous) {
  const QString entry = QStringLiteral("pelko_subtitle_language_badge");
  const std::string request = Written(Request{{"text", Node(text)},
                                   {"candidates", Nodes(candidates)},
                                   {"previous", NullWhenEmpty(previous)}});
  return Optional<QString>(Answer(pelko_subtitle_language_badge(request), entry, request), "language", QString(), entry, request);
}

QString SubtitleAppearanceDefault() {
  // Uses Take and not Answer because the settings text is handed on as it stands, in the same form
  // that the decode, encode and clamp calls exchange.
  return FromUtf8(Take(pelko_subtitle_appearance_default(), QStringLiteral("pelko_subtitle_appearance_default"), {}));
}

QString SubtitleAppearanceDecode(const QString& text) {
  return AppearanceText(pelko_subtitle_appearance_decode, "pelko_subtitle_appearance_decode", text);
}

QString SubtitleAppearanceEncode(const QString& text) {
  return AppearanceText(pelko_subtitle_appearance_encode, "pelko_subtitle_appearance_encode", text);
}

QString SubtitleAppearanceClamp(const QString& text) {
  return AppearanceText(pelko_subtitle_appearance_clamp, "pelko_subtitle_appearance_clamp", text);
}

SubtitleSizeLimitsRecord SubtitleSizeLimits() {
  const QString entry = QStringLiteral("pelko_subtitle_limits");
  const Json answer = Answer(pelko_subtitle_limits(), entry, {});
  SubtitleSizeLimitsRecord limits;
  // The four limits have no fallback here, so a default-built record is not passed off as the
  // core's limits.
  limits.MinimumFontSize = Required<double>(answer, "minimumFontSize", entry, {});
  limits.MaximumFontSize = Required<double>(answer, "maximumFontSize", entry, {});
  limits.MinimumFrameWidth = Required<double>(answer, "minimumFrameWidth", entry, {});
  limits.MinimumFrameHeight = Required<double>(answer, "minimumFrameHeight", entry, {});
  return limits;
}

QStringList SubtitleModes() {
  const QString entry = QStringLiteral("pelko_subtitle_limits");
  const Json answer = Answer(pelko_subtitle_limits(), entry, {});
  // The modes sit in the same reply as the size limits, but each reader calls the entry for
  // itself. A missing member becomes a null pointer for Texts, as the end iterator must not be
  // dereferenced.
  const auto modes = answer.find("languageModes");
  return Texts(modes == answer.end() ? nullptr : &*modes, entry);
}

QStringList SubtitleModesWithoutTranslation() {
  const QString entry = QStringLiteral("pelko_subtitle_limits");
  const Json answer = Answer(pelko_subtitle_limits(), entry, {});
  const auto modes = answer.find("languageModesWithoutTranslation");
  return Texts(modes == answer.end() ? nullptr : &*modes, entry);
}

QStringList SupportedSourceLanguages() {
  return AnswerArray(pelko_supported_source_languages(), QStringLiteral("pelko_supported_source_languages"), {});
}

QStringList ProvenSourceLanguages() {
  return AnswerArray(pelko_proven_windows_languages(), QStringLiteral("pelko_proven_windows_languages"), {});
}

bool CanUncheckSourceLanguage(const QString& language, const QStringList& sourceLanguages) {
  const QString entry = QStringLiteral("pelko_source_language_can_uncheck");
  const std::string request = SourceLanguageRequest("language", language, sourceLanguages);
  // No default is given, since either guess would decide for the core whether the language may be
  // unticked.
  return Required<bool>(Answer(pelko_source_language_can_uncheck(request), entry, request), "canUncheck", entry, request);
}

QString SourceLanguageExcludedBy(const QString& language, const QStringList& sourceLanguages) {
  const QString entry = QStringLiteral("pelko_source_language_mutually_excluded_by");
  const std::string request = SourceLanguageRequest("language", language, sourceLanguages);
  const Json answer = Answer(pelko_source_language_mutually_excluded_by(request), entry, request);
  // An empty text means that no ticked language excludes this one; otherwise it names the language
  // that does.
  return Optional<QString>(answer, "excludedBy", QString(), entry, request);
}

QString TranslationTargetAfter(const QString& current, const QStringList& spoken) {
  const QString entry = QStringLiteral("pelko_source_language_translation_target_after");
  const std::string request = SourceLanguageRequest("current", current, spoken);
  const Json answer = Answer(pelko_source_language_translation_target_after(request), entry, request);
  // Falling back to the current target means that a reply naming no target leaves the user's
  // choice as it was.
  return Optional<QString>(answer, "target", current, entry, request);
}

QList<SubtitlePiece> SubtitleLinePieces(const Json& line, const QString& mode, const QString& translationTarget) {
  const QString entry = QStringLiteral("pelko_subtitle_line_pieces");
  // A null line is the caller's mistake, so it is rejected as an argument error before the core is
  // called, apart from the refusals below that concern the reply.
  if (line.is_null()) throw std::invalid_argument("line");
  const std::string request =
      Written(Request{{"line", line}, {"mode", Node(mode)}, {"translationTarget", Node(translationTarget)}});
  const std::string text = Take(pelko_subtitle_line_pieces(request), entry, request);
  // The raw text is compared before parsing so that a reply of exactly null raises a refusal;
  // after parsing it would fall under the non-array case below and look like a line without
  // pieces.
  if (text == "null") throw CoreRefusedException(entry, FromUtf8(request));
  QList<SubtitlePiece> pieces;
  // With exceptions turned off, text that is not JSON parses to a discarded value. That is not an
  // array, so it gives an empty list, just as a JSON object would.
  const Json answer = Json::parse(text, nullptr, false);
  if (!answer.is_array()) return pieces;
  for (const auto& piece : answer) {
    if (!piece.is_object()) throw CoreRefusedException(entry, FromUtf8(request));
    const QString pieceText = TextOr(piece, "text", QString());
    // Pieces without text are skipped, so the result can be shorter than the reply. The order of
    // the others is kept.
    if (pieceText.isEmpty()) continue;
    // A missing role becomes "original" and a missing language an empty text. A reply of
    // [{"text":"Hi"},{"text":""}] therefore gives one piece: "Hi", "original" and no language.
    pieces.append({pieceText, TextOr(piece, "role", QStringLiteral("original")), TextOr(piece, "language", QString())});
  }
  return pieces;
}

}  // namespace CoreBridge
