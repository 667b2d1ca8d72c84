#include "Foundation/CoreBridge/SettingsRecords.h"

namespace CoreBridge {

namespace {

using Stub = char* (*)(const std::string&);

QString ObjectText(const Json& object) { return QString::fromStdString(object.dump()); }

// The stored text goes to the core as it is and is the request a refusal quotes.
QString PassedObject(Stub stub, const char* name, const QString& text) {
  const std::string request = text.toStdString();
  return ObjectText(Answer(stub(request), QString::fromLatin1(name), request));
}

QStringList RequiredList(const Json& answer, const char* field, const QString& entry) {
  return ToList(RequiredArray(answer, field, entry, {}), entry, {});
}

const QString kChoicesEntry = QStringLiteral("pelko_dictation_settings_choices");
const QString kMeetingConstantsEntry = QStringLiteral("pelko_meeting_settings_constants");

}  // namespace

char* pelko_dictation_settings_default() {
  static EntryCell cell("pelko_dictation_settings_default");
  return cell.Call();
}

PELKO_REQUEST_STUB(pelko_dictation_settings_decode)
PELKO_REQUEST_STUB(pelko_dictation_settings_clamp)
PELKO_REQUEST_STUB(pelko_dictation_settings_encode)

char* pelko_dictation_settings_choices() {
  static EntryCell cell("pelko_dictation_settings_choices");
  return cell.Call();
}

char* pelko_hover_settings_default() {
  static EntryCell cell("pelko_hover_settings_default");
  return cell.Call();
}

PELKO_REQUEST_STUB(pelko_hover_settings_decode)
PELKO_REQUEST_STUB(pelko_hover_settings_clamp)
PELKO_REQUEST_STUB(pelko_hover_settings_encode)

char* pelko_hover_settings_limits() {
  static EntryCell cell("pelko_hover_settings_limits");
  return cell.Call();
}

char* pelko_translation_style_default() {
  static EntryCell cell("pelko_translation_style_default");
  return cell.Call();
}

PELKO_REQUEST_STUB(pelko_translation_style_decode)
PELKO_REQUEST_STUB(pelko_translation_style_encode)

char* pelko_translation_style_visible_presets() {
  static EntryCell cell("pelko_translation_style_visible_presets");
  return cell.Call();
}

PELKO_REQUEST_STUB(pelko_translation_style_default_targets)

char* pelko_meeting_settings_constants() {
  static EntryCell cell("pelko_meeting_settings_constants");
  return cell.Call();
}

QString DictationSettingsDefault() {
  Json record = Answer(pelko_dictation_settings_default(), QStringLiteral("pelko_dictation_settings_default"), {});
  record["showsSecretaryPauseControl"] = false;
  return ObjectText(record);
}

QString DictationSettingsDecode(const QString& text) {
  return PassedObject(pelko_dictation_settings_decode, "pelko_dictation_settings_decode", text);
}

QString DictationSettingsClamp(const QString& text) {
  return PassedObject(pelko_dictation_settings_clamp, "pelko_dictation_settings_clamp", text);
}

QString DictationSettingsEncode(const QString& text) {
  return PassedObject(pelko_dictation_settings_encode, "pelko_dictation_settings_encode", text);
}

DictationSettingsChoicesRecord DictationSettingsChoices() {
  const QString& entry = kChoicesEntry;
  const Json answer = Answer(pelko_dictation_settings_choices(), entry, {});
  DictationSettingsChoicesRecord choices;
  choices.Sounds = RequiredList(answer, "sounds", entry);
  choices.MinimumPasteDelayMilliseconds = Required<std::int32_t>(answer, "minimumPasteDelayMilliseconds", entry, {});
  choices.MaximumPasteDelayMilliseconds = Required<std::int32_t>(answer, "maximumPasteDelayMilliseconds", entry, {});
  choices.MinimumVadSilenceSeconds = Required<double>(answer, "minimumVadSilenceSeconds", entry, {});
  choices.MaximumVadSilenceSeconds = Required<double>(answer, "maximumVadSilenceSeconds", entry, {});
  choices.VadSilenceStepSeconds = Required<double>(answer, "vadSilenceStepSeconds", entry, {});
  choices.HudPauseMaximumSeconds = Required<double>(answer, "hudPauseMaximumSeconds", entry, {});
  return choices;
}

HudAppearanceChoicesRecord DictationHudAppearanceChoices() {
  const QString& entry = kChoicesEntry;
  const Json answer = Answer(pelko_dictation_settings_choices(), entry, {});
  HudAppearanceChoicesRecord choices;
  choices.HudDraftPresentations = RequiredList(answer, "hudDraftPresentations", entry);
  choices.HudLevelStyles = RequiredList(answer, "hudLevelStyles", entry);
  choices.MinimumHUDScale = Required<double>(answer, "minimumHUDScale", entry, {});
  choices.MaximumHUDScale = Required<double>(answer, "maximumHUDScale", entry, {});
  choices.HudScaleStep = Required<double>(answer, "hudScaleStep", entry, {});
  choices.MinimumHUDRadarGlow = Required<double>(answer, "minimumHUDRadarGlow", entry, {});
  choices.MaximumHUDRadarGlow = Required<double>(answer, "maximumHUDRadarGlow", entry, {});
  choices.HudRadarGlowStep = Required<double>(answer, "hudRadarGlowStep", entry, {});
  choices.HudMaximumWidth = Required<double>(answer, "hudMaximumWidth", entry, {});
  return choices;
}

QString HoverSettingsDefault() {
  return AnswerText(pelko_hover_settings_default(), QStringLiteral("pelko_hover_settings_default"), {});
}

QString HoverSettingsDecode(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_hover_settings_decode(request), QStringLiteral("pelko_hover_settings_decode"), request);
}

QString HoverSettingsClamp(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_hover_settings_clamp(request), QStringLiteral("pelko_hover_settings_clamp"), request);
}

QString HoverSettingsEncode(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_hover_settings_encode(request), QStringLiteral("pelko_hover_settings_encode"), request);
}

HoverSettleLimitsRecord HoverSettingsLimits() {
  const QString entry = QStringLiteral("pelko_hover_settings_limits");
  const Json answer = Answer(pelko_hover_settings_limits(), entry, {});
  return {Optional<double>(answer, "minimumSettle", 0, entry, {}), Optional<double>(answer, "maximumSettle", 0, entry, {})};
}

QString TranslationStyleDefault() {
  return ObjectText(Answer(pelko_translation_style_default(), QStringLiteral("pelko_translation_style_default"), {}));
}

QString TranslationStyleDecode(const QString& text) {
  return PassedObject(pelko_translation_style_decode, "pelko_translation_style_decode", text);
}

QString TranslationStyleEncode(const QString& text) {
  return PassedObject(pelko_translation_style_encode, "pelko_translation_style_encode", text);
}

QStringList VisibleStylePresets() {
  return AnswerArray(pelko_translation_style_visible_presets(), QStringLiteral("pelko_translation_style_visible_presets"),
                     {});
}

QStringList DefaultTranslationTargets(const QString& language) {
  const std::string request = Written(Node(language));
  return AnswerArray(pelko_translation_style_default_targets(request),
                     QStringLiteral("pelko_translation_style_default_targets"), request);
}

MeetingSettingsConstantsRecord MeetingSettingsConstants() {
  const QString& entry = kMeetingConstantsEntry;
  const Json answer = Answer(pelko_meeting_settings_constants(), entry, {});
  MeetingSettingsConstantsRecord constants;
  constants.SummaryPresets = RequiredList(answer, "summaryPresets", entry);
  constants.DetailLevels = RequiredList(answer, "detailLevels", entry);
  constants.EngineModes = RequiredList(answer, "engineModes", entry);
  return constants;
}

QStringList SummaryLanguages() {
  const QString& entry = kMeetingConstantsEntry;
  return RequiredList(Answer(pelko_meeting_settings_constants(), entry, {}), "summaryLanguages", entry);
}

}  // namespace CoreBridge
