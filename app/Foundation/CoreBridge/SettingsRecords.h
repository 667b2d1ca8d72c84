#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <string>

#include "Foundation/CoreBridge.h"

// The core's settings records and their tables of choices: dictation (with the HUD's appearance),
// hover translation, translation style and meeting settings. The stores pass their stored texts
// through the _decode, _clamp and _encode wrappers unchanged; the windows fill their controls from
// the choices.
namespace CoreBridge {

struct DictationSettingsChoicesRecord {
  QStringList Sounds;
  std::int32_t MinimumPasteDelayMilliseconds = 0;
  std::int32_t MaximumPasteDelayMilliseconds = 0;
  double MinimumVadSilenceSeconds = 0;
  double MaximumVadSilenceSeconds = 0;
  double VadSilenceStepSeconds = 0;
  double HudPauseMaximumSeconds = 0;
  bool operator==(const DictationSettingsChoicesRecord&) const = default;
};

struct HudAppearanceChoicesRecord {
  QStringList HudDraftPresentations;
  QStringList HudLevelStyles;
  double MinimumHUDScale = 0;
  double MaximumHUDScale = 0;
  double HudScaleStep = 0;
  double MinimumHUDRadarGlow = 0;
  double MaximumHUDRadarGlow = 0;
  double HudRadarGlowStep = 0;
  double HudMaximumWidth = 0;
  bool operator==(const HudAppearanceChoicesRecord&) const = default;
};

// In the unit of the hover settings record.
struct HoverSettleLimitsRecord {
  double MinimumSettle = 0;
  double MaximumSettle = 0;
  bool operator==(const HoverSettleLimitsRecord&) const = default;
};

struct MeetingSettingsConstantsRecord {
  QStringList SummaryPresets;
  QStringList DetailLevels;
  QStringList EngineModes;
  bool operator==(const MeetingSettingsConstantsRecord&) const = default;
};

char* pelko_dictation_settings_default();
char* pelko_dictation_settings_decode(const std::string& request);
char* pelko_dictation_settings_clamp(const std::string& request);
char* pelko_dictation_settings_encode(const std::string& request);
char* pelko_dictation_settings_choices();
char* pelko_hover_settings_default();
char* pelko_hover_settings_decode(const std::string& request);
char* pelko_hover_settings_clamp(const std::string& request);
char* pelko_hover_settings_encode(const std::string& request);
char* pelko_hover_settings_limits();
char* pelko_translation_style_default();
char* pelko_translation_style_decode(const std::string& request);
char* pelko_translation_style_encode(const std::string& request);
char* pelko_translation_style_visible_presets();
char* pelko_translation_style_default_targets(const std::string& request);
char* pelko_meeting_settings_constants();

// The core's default record, except that this program hides the secretary pause control unless
// the user turns it on.
QString DictationSettingsDefault();
// The record as the core reads, clamps or stores it; a refusal quotes the given text.
QString DictationSettingsDecode(const QString& text);
QString DictationSettingsClamp(const QString& text);
QString DictationSettingsEncode(const QString& text);
DictationSettingsChoicesRecord DictationSettingsChoices();
// Read from the same answer as the dictation choices, but failing on its own keys only.
HudAppearanceChoicesRecord DictationHudAppearanceChoices();

// The hover record's texts come back exactly as the core wrote them.
QString HoverSettingsDefault();
QString HoverSettingsDecode(const QString& text);
QString HoverSettingsClamp(const QString& text);
QString HoverSettingsEncode(const QString& text);
// A missing limit reads as 0.
HoverSettleLimitsRecord HoverSettingsLimits();

QString TranslationStyleDefault();
QString TranslationStyleDecode(const QString& text);
QString TranslationStyleEncode(const QString& text);
QStringList VisibleStylePresets();
// The targets offered to a speaker of `language`; the request is the code as a bare JSON string.
QStringList DefaultTranslationTargets(const QString& language);

MeetingSettingsConstantsRecord MeetingSettingsConstants();
// The languages a summary may be written in.
QStringList SummaryLanguages();

}  // namespace CoreBridge
