#pragma once

#include <QtCore/QByteArray>

#include "Foundation/CoreBridge.h"

// Layout-fix wrappers: the word, sentence, typo and inside-word decisions, conversion between
// layouts, key classes, abbreviations, the layout judge, timings, other layout switchers, the
// smart keyboard's settings codec, the never-list trim and the lexicon load. The decisions belong
// to the engine: the object wrappers hand the caller's request over as it is, its keys in the order
// the caller wrote them, and return the answer object unread; the settings codec carries JSON text
// both ways without parsing it.
namespace CoreBridge {

char* pelko_layout_fix_key_classes(const std::string& request);
char* pelko_layout_fix_candidates(const std::string& request);
char* pelko_layout_fix_decide(const std::string& request);
char* pelko_layout_fix_sentence(const std::string& request);
char* pelko_layout_fix_convert(const std::string& request);
char* pelko_layout_fix_inside_word(const std::string& request);
char* pelko_layout_fix_typo(const std::string& request);
char* pelko_layout_fix_typo_recheck(const std::string& request);
char* pelko_layout_fix_abbreviation_check(const std::string& request);
char* pelko_layout_fix_other_switcher_match(const std::string& request);
char* pelko_layout_judge_question(const std::string& request);
char* pelko_layout_judge_parse(const std::string& request);
char* pelko_layout_fix_abbreviation_lists(const std::string& request);
char* pelko_layout_fix_timings(const std::string& request);
char* pelko_layout_fix_never_word_trim(const std::string& request);
char* pelko_layout_fix_settings_default(const std::string& request);
char* pelko_layout_fix_settings_decode(const std::string& request);
char* pelko_layout_fix_settings_clamp(const std::string& request);
char* pelko_layout_fix_settings_encode(const std::string& request);
// The one entry without JSON: a language code, the lexicon image in place and its length; any
// non-zero byte answered is true.
bool pelko_layout_fix_lexicon_load(const std::string& name, const unsigned char* bytes, std::uint64_t length);

// The engine's key classes for the request; among others its "typoLanguages", the languages it
// checks for typos.
Json LayoutFixKeyClasses(const Request& request);
Json LayoutFixCandidates(const Request& request);
Json LayoutFixDecide(const Request& request);
Json LayoutFixSentence(const Request& request);
Json LayoutFixConvert(const Request& request);
Json LayoutFixInsideWord(const Request& request);
Json LayoutFixTypo(const Request& request);
Json LayoutFixTypoRecheck(const Request& request);
Json LayoutFixAbbreviationCheck(const Request& request);
Json LayoutFixOtherSwitcherMatch(const Request& request);
Json LayoutJudgeQuestion(const Request& request);
Json LayoutJudgeParse(const Request& request);

// The built-in abbreviation lists.
Json LayoutFixAbbreviationLists();
// The timings table.
Json LayoutFixTimings();

// The word as the never list keeps it; null when the answer holds no "word".
QString LayoutFixNeverWordTrim(const QString& word);

// The settings codec, JSON text in and out, the core's text returned unchanged.
QString LayoutFixSettingsDefault(const QStringList& defaultExcludedApps);
QString LayoutFixSettingsDecode(const QString& text);
QString LayoutFixSettingsClamp(const QString& text);
QString LayoutFixSettingsEncode(const QString& text);

// Hands the core one language's whole lexicon file, in place for the length of the call; true
// when the core took it. A refused image is false, never an exception; null bytes are an
// argument failure.
bool LayoutFixLexiconLoad(const QString& name, const QByteArray& bytes);

}  // namespace CoreBridge
