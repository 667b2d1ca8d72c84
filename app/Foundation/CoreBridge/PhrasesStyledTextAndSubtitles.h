#pragma once

#include "Foundation/CoreBridge.h"

// Phrase, styled-text and subtitle wrappers: phrase lines and preset identifiers, language
// badges, copied rich text as Markdown, style flavours, and the live subtitles' lines, appearance
// settings and source languages.
namespace CoreBridge {

struct PhraseLine {
  QString Text;
  bool Translatable = false;
  bool operator==(const PhraseLine&) const = default;
};

struct StyledRun {
  QString Text;
  double FontSize = 0;
  bool IsBold = false;
  bool IsItalic = false;
  bool IsMonospaced = false;
  bool operator==(const StyledRun&) const = default;
};

struct SubtitlePiece {
  QString Text;
  QString Role;
  QString Language;  // empty when the core names none
  bool operator==(const SubtitlePiece&) const = default;
};

struct SubtitleSizeLimitsRecord {
  double MinimumFontSize = 0;
  double MaximumFontSize = 0;
  double MinimumFrameWidth = 0;
  double MinimumFrameHeight = 0;
  bool operator==(const SubtitleSizeLimitsRecord&) const = default;
};

char* pelko_phrase_lines_blocks(const std::string& request);
char* pelko_phrase_lines_join(const std::string& request);
char* pelko_phrase_preset_identifier(const std::string& request);
char* pelko_language_short_code(const std::string& request);
char* pelko_styled_text_markdown(const std::string& request);
char* pelko_styled_selection_choice(const std::string& request);
char* pelko_style_flavor_unescape(const std::string& request);
char* pelko_subtitle_language_badge(const std::string& request);
char* pelko_subtitle_appearance_default();
char* pelko_subtitle_appearance_decode(const std::string& request);
char* pelko_subtitle_appearance_encode(const std::string& request);
char* pelko_subtitle_appearance_clamp(const std::string& request);
char* pelko_subtitle_limits();
char* pelko_supported_source_languages();
char* pelko_proven_windows_languages();
char* pelko_subtitle_line_pieces(const std::string& request);
char* pelko_source_language_can_uncheck(const std::string& request);
char* pelko_source_language_mutually_excluded_by(const std::string& request);
char* pelko_source_language_translation_target_after(const std::string& request);

QList<PhraseLine> PhraseLinesBlocks(const QString& text);
QString PhraseLinesJoin(const QStringList& lines);
QString PhrasePresetIdentifier(const QString& name, const QStringList& existingIds, const QString& randomSeed);
// The short badge of a language; an em dash when the core gives none.
QString LanguageBadge(const QString& language);
QString StyledMarkdown(const QList<StyledRun>& runs);
// Whether the styled copy of a selection is complete enough to be used.
bool TakeStyledSelection(std::int32_t styledLength, std::int32_t expectedLength);
QString StyleFlavorUnescape(const QString& text);

QString SubtitleLanguageBadge(const QString& text, const QStringList& candidates, const QString& previous);
// The appearance settings travel as the core's JSON text, unread here.
QString SubtitleAppearanceDefault();
QString SubtitleAppearanceDecode(const QString& text);
QString SubtitleAppearanceEncode(const QString& text);
QString SubtitleAppearanceClamp(const QString& text);
SubtitleSizeLimitsRecord SubtitleSizeLimits();
QStringList SubtitleModes();
QStringList SubtitleModesWithoutTranslation();
QStringList SupportedSourceLanguages();
QStringList ProvenSourceLanguages();
bool CanUncheckSourceLanguage(const QString& language, const QStringList& sourceLanguages);
// The ticked language that excludes this one; empty when none does.
QString SourceLanguageExcludedBy(const QString& language, const QStringList& sourceLanguages);
// The translation target once these languages are spoken; the current one when the core keeps it.
QString TranslationTargetAfter(const QString& current, const QStringList& spoken);
QList<SubtitlePiece> SubtitleLinePieces(const Json& line, const QString& mode, const QString& translationTarget);

}  // namespace CoreBridge
