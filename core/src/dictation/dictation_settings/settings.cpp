/*
 * Builds, corrects and writes the dictation settings record. Stored objects go through
 * decode_settings, which fills gaps with fall-backs, and edited ones through clamp_settings, which
 * demands most of the main keys and forces numbers into their bounds. Both settle the hold
 * combinations after the actions and share read_presentation for the display keys. Refusal is
 * signalled by throwing json::Refused, so no half-read record is returned. encode_settings works
 * on the raw object instead, which keeps its other keys.
 */
#include "dictation/dictation_settings/settings.h"

#include <algorithm>
#include <cctype>

#include "dictation/dictation_settings/hold_combos.h"
#include "translation/languages/language_codes.h"
#include "dictation/voice/commands.h"
#include "json/optional.h"

namespace pelko::dictation_settings {
namespace {

using json::Keys;
using json::Value;

constexpr std::array<std::string_view, 3> draft_presentations = {"hidden", "line", "chips"};
// Used only for the list in settings_choices; level_style_of accepts every name of the longer list
// below.
constexpr std::array<std::string_view, 5> level_styles = {"wave", "bars", "ribbon", "dots", "bar"};
constexpr std::array<std::string_view, 7> level_styles_mac = {"wave", "bars", "ribbon", "dots",
                                                              "bar",  "timeline", "spectrum"};

// The fallback is clamped as well, so it should lie within the bounds. A hudScale of 0.5 becomes
// 0.75, and a hudWidth of 1200 becomes 900.
double clamped_number(const Keys& keys, std::string_view key, double fallback, double low, double high) {
  return std::clamp(keys.lenient<json::Number>(key, fallback), low, high);
}

// "#" and six hexadecimal digits, answered in upper case.
std::string colour(const Keys& keys, std::string_view key, std::string fallback) {
  // The empty default fails the length check below, so a missing key ends in the fallback like a
  // malformed one.
  std::string text = keys.lenient<json::Text>(key, "");
  if (text.size() != 7 || text[0] != '#' ||
      !std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
    return fallback;
  }
  // The leading "#" has no upper case and stays as it is: "#12abEF" becomes "#12ABEF".
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Takes a pointer so that a missing key, a value of another kind and an unknown name all end in
// "bar". Both the record readers and encode_settings rely on it, so they normalise alike.
std::string level_style_of(const Value* value) {
  if (value == nullptr || !value->is_string()) return "bar";
  const std::string& style = value->get_ref<const std::string&>();
  // These two names are in neither list and are mapped to "wave" before the lookup, which would
  // otherwise turn them into "bar".
  if (style == "ring" || style == "layers") return "wave";
  if (std::find(level_styles_mac.begin(), level_styles_mac.end(), style) != level_styles_mac.end()) return style;
  return "bar";
}

// Falls back to "hidden" for a missing key, a value that is not a string, or a name outside the
// list.
std::string draft_presentation_of(const Value* value) {
  if (value == nullptr || !value->is_string()) return "hidden";
  const std::string& presentation = value->get_ref<const std::string&>();
  if (std::find(draft_presentations.begin(), draft_presentations.end(), presentation) != draft_presentations.end()) {
    return presentation;
  }
  return "hidden";
}

// Absent or null gives the fallback; anything but a valid combination refuses.
KeyCombo combo_or(const Value* value, const KeyCombo& fallback) {
  // An empty combination is a valid value and does not take the fallback, so an action cleared by
  // {"modifiers": 0} stays cleared.
  if (value == nullptr || value->is_null()) return fallback;
  const auto combo = read_key_combo(*value);
  if (!combo) throw json::Refused{};
  return *combo;
}

KeyCombo required_combo(const Keys& keys, std::string_view key) {
  const Value* value = keys.find(key);
  // Checked here because combo_or would quietly turn a missing or null value into its fallback.
  if (value == nullptr || value->is_null()) throw json::Refused{};
  return combo_or(value, {});
}

// The keys that decode and clamp read alike; none of them ever refuses.
void read_presentation(const Keys& keys, DictationSettings& settings) {
  settings.live_text = keys.lenient<json::Truth>("liveText", true);
  settings.hud_width = clamped_number(keys, "hudWidth", 0, 0, maximum_hud_width);
  settings.hud_draft_presentation = draft_presentation_of(keys.find("hudDraftPresentation"));
  settings.hud_level_style = level_style_of(keys.find("hudLevelStyle"));
  settings.shows_hud_level = keys.lenient<json::Truth>("showsHUDLevel", true);
  settings.shows_hud_close_button = keys.lenient<json::Truth>("showsHUDCloseButton", true);
  settings.shows_hud_mode_button = keys.lenient<json::Truth>("showsHUDModeButton", true);
  // Falls back to the mode button's value, so it must be read after it: a stored object with the
  // button off and no entry for the name hides both.
  settings.shows_hud_mode_name = keys.lenient<json::Truth>("showsHUDModeName", settings.shows_hud_mode_button);
  settings.shows_hud_recording_dot = keys.lenient<json::Truth>("showsHUDRecordingDot", true);
  settings.shows_hud_term_preset = keys.lenient<json::Truth>("showsHUDTermPreset", true);
  settings.shows_secretary_pause_control = keys.lenient<json::Truth>("showsSecretaryPauseControl", true);
  settings.hud_pitch_color = keys.lenient<json::Truth>("hudPitchColor", false);
  settings.hud_radar_color = colour(keys, "hudRadarColor", "#FFFFFF");
  settings.hud_radar_glow = clamped_number(keys, "hudRadarGlow", 0.4, 0, 1);
  settings.hud_scale = clamped_number(keys, "hudScale", 1, minimum_hud_scale, maximum_hud_scale);
  settings.hud_chip_background_color = colour(keys, "hudChipBackgroundColor", "#000000");
  settings.hud_chip_background_opacity = clamped_number(keys, "hudChipBackgroundOpacity", 0.75, 0, 1);
}

// A list that can be decoded is completed before it is written back; a missing or undecodable one
// is replaced by the built-in list instead of refusing the whole record.
Value decoded_voice_commands(const Value* stored) {
  if (stored != nullptr) {
    if (auto commands = voice::decode_voice_commands(*stored)) {
      return voice::voice_commands_to_json(voice::complete_voice_commands(std::move(*commands)));
    }
  }
  return voice::voice_commands_to_json(voice::default_voice_commands());
}

}  // namespace

// All other defaults come from the member initialisers; the voice commands start as a null value
// and have to be filled in here.
DictationSettings default_settings() {
  DictationSettings settings;
  settings.voice_commands = voice::voice_commands_to_json(voice::default_voice_commands());
  return settings;
}

DictationSettings decode_settings(const Keys& keys) {
  // One key's result is another's fall-back, so the order of reading matters.
  DictationSettings settings;
  // Not brought into the paste delay bounds here; clamp_settings does that for edited settings.
  settings.paste_delay_milliseconds = keys.optional<json::Signed>("pasteDelayMilliseconds", 60);
  const json::Choice sound{sounds};
  // A stored object without this key gets "none", not the "tink" of a default record. The stop
  // sound then follows the start sound, so "glass" alone gives "glass" for both.
  settings.sound_for_plain_dictation = keys.optional("soundForPlainDictation", "none", sound);
  settings.stop_sound_for_plain_dictation =
      keys.optional("stopSoundForPlainDictation", settings.sound_for_plain_dictation, sound);
  // The percentage wins over the mute switch, which is consulted only when there is no percentage.
  // A stored 130 gives 100; no percentage with the switch on gives 100, and neither key gives 0,
  // not the record's 75.
  if (const auto percent = keys.optional<json::Signed>("playbackAttenuationPercent")) {
    settings.playback_attenuation_percent = std::clamp<std::int64_t>(*percent, 0, 100);
  } else {
    settings.playback_attenuation_percent = keys.optional<json::Truth>("mutePlaybackDuringDictation", false) ? 100 : 0;
  }

  ActionCombos& actions = settings.actions;
  const ActionCombos defaults;
  // Each action has its own default to fall back on. Equal actions are left as stored, since
  // make_actions_distinct is not called on this path.
  actions.plain = combo_or(keys.find("comboForPlainDictation"), defaults.plain);
  actions.translated = combo_or(keys.find("comboForTranslatedDictation"), defaults.translated);
  actions.copy_last = combo_or(keys.find("comboForCopyLastDictation"), defaults.copy_last);
  actions.prompt = combo_or(keys.find("comboForPromptDictation"), defaults.prompt);
  actions.report_last = combo_or(keys.find("comboForReportLastDictation"), defaults.report_last);
  const Value* hold_plain = keys.find("comboForHoldPlainDictation");
  // The second key is looked up only when the first is not found; both are read in the same
  // combination format.
  if (hold_plain == nullptr) hold_plain = keys.find("bareKeyForPlainDictation");
  // The actions must be complete by now, as they serve both as fall-back and as the combinations
  // to keep clear of. The plain hold comes before the translated one, which gives way if the two
  // are equal. With no combination stored, the holds become {49, 2} and {49, 6}, the same as their
  // actions, and are kept because they have modifiers.
  settings.hold_plain = settle_hold_plain(combo_or(hold_plain, actions.plain), actions);
  settings.hold_translated = settle_hold_translated(
      combo_or(keys.find("comboForHoldTranslatedDictation"), actions.translated), actions, settings.hold_plain);

  settings.voice_commands = decoded_voice_commands(keys.find("voiceCommands"));
  settings.vad_silence_for_secretary_seconds = keys.optional<json::Number>("vadSilenceForSecretarySeconds", 0.25);
  // Stays none when absent, so that "not set" remains distinct from false and is written out as
  // null.
  settings.repairs_recognised_text = keys.optional<json::Truth>("repairsRecognisedText");
  settings.boosts_terms_while_recognising = keys.optional<json::Truth>("boostsTermsWhileRecognising", false);
  read_presentation(keys, settings);
  return settings;
}

// Stricter than decoding: four of the five action combinations, the sounds, the delays and the
// voice commands must be present. Numbers out of range are corrected, not refused.
DictationSettings clamp_settings(const Keys& keys) {
  DictationSettings settings;
  ActionCombos& actions = settings.actions;
  actions.plain = required_combo(keys, "comboForPlainDictation");
  actions.translated = required_combo(keys, "comboForTranslatedDictation");
  actions.copy_last = required_combo(keys, "comboForCopyLastDictation");
  actions.prompt = required_combo(keys, "comboForPromptDictation");
  // The one action that may be missing; it then takes its default of {11, 7}.
  actions.report_last = combo_or(keys.find("comboForReportLastDictation"), ActionCombos{}.report_last);
  // Must run before the holds are settled, since they fall back on the actions and are compared
  // with them. If the translated action repeats the plain one it is emptied here, and a missing
  // translated hold then comes out empty too.
  make_actions_distinct(actions);
  settings.hold_plain = settle_hold_plain(combo_or(keys.find("comboForHoldPlainDictation"), actions.plain), actions);
  settings.hold_translated = settle_hold_translated(
      combo_or(keys.find("comboForHoldTranslatedDictation"), actions.translated), actions, settings.hold_plain);

  // With bounds of 0 and 1000, a delay of 1500 becomes 1000 and one of -5 becomes 0.
  settings.paste_delay_milliseconds =
      std::clamp(keys.required<json::Signed>("pasteDelayMilliseconds"), minimum_paste_delay_milliseconds,
                 maximum_paste_delay_milliseconds);
  settings.playback_attenuation_percent =
      std::clamp<std::int64_t>(keys.required<json::Signed>("playbackAttenuationPercent"), 0, 100);
  settings.sound_for_plain_dictation = keys.required<json::Text>("soundForPlainDictation");
  settings.stop_sound_for_plain_dictation = keys.required<json::Text>("stopSoundForPlainDictation");
  settings.vad_silence_for_secretary_seconds =
      std::clamp(keys.required<json::Number>("vadSilenceForSecretarySeconds"), minimum_vad_silence_seconds,
                 maximum_vad_silence_seconds);
  // The key must be present, but its value is carried over as given, without the decoding and
  // completing that decode_settings does.
  const Value* commands = keys.find("voiceCommands");
  if (commands == nullptr) throw json::Refused{};
  settings.voice_commands = *commands;

  // Read directly so that a value of another kind leaves the setting at none instead of refusing
  // the edit.
  const Value* repairs = keys.find("repairsRecognisedText");
  if (repairs != nullptr) settings.repairs_recognised_text = json::Truth{}.read(*repairs);
  settings.boosts_terms_while_recognising = keys.lenient<json::Truth>("boostsTermsWhileRecognising", false);
  read_presentation(keys, settings);
  return settings;
}

// Writes every key each time, so the answer is a complete record. A setting that is none appears
// as null, and an empty combination as modifiers of 0 without a key code.
Value settings_to_json(const DictationSettings& settings) {
  return {
      {"boostsTermsWhileRecognising", settings.boosts_terms_while_recognising},
      {"comboForCopyLastDictation", key_combo_to_json(settings.actions.copy_last)},
      {"comboForHoldPlainDictation", key_combo_to_json(settings.hold_plain)},
      {"comboForHoldTranslatedDictation", key_combo_to_json(settings.hold_translated)},
      {"comboForPlainDictation", key_combo_to_json(settings.actions.plain)},
      {"comboForPromptDictation", key_combo_to_json(settings.actions.prompt)},
      {"comboForReportLastDictation", key_combo_to_json(settings.actions.report_last)},
      {"comboForTranslatedDictation", key_combo_to_json(settings.actions.translated)},
      {"hudChipBackgroundColor", settings.hud_chip_background_color},
      {"hudChipBackgroundOpacity", settings.hud_chip_background_opacity},
      {"hudDraftPresentation", settings.hud_draft_presentation},
      {"hudLevelStyle", settings.hud_level_style},
      {"hudPitchColor", settings.hud_pitch_color},
      {"hudRadarColor", settings.hud_radar_color},
      {"hudRadarGlow", settings.hud_radar_glow},
      {"hudScale", settings.hud_scale},
      {"hudWidth", settings.hud_width},
      {"liveText", settings.live_text},
      {"pasteDelayMilliseconds", settings.paste_delay_milliseconds},
      {"playbackAttenuationPercent", settings.playback_attenuation_percent},
      {"repairsRecognisedText",
       json::or_null(settings.repairs_recognised_text)},
      {"showsHUDCloseButton", settings.shows_hud_close_button},
      {"showsHUDLevel", settings.shows_hud_level},
      {"showsHUDModeButton", settings.shows_hud_mode_button},
      {"showsHUDModeName", settings.shows_hud_mode_name},
      {"showsHUDRecordingDot", settings.shows_hud_recording_dot},
      {"showsHUDTermPreset", settings.shows_hud_term_preset},
      {"showsSecretaryPauseControl", settings.shows_secretary_pause_control},
      {"soundForPlainDictation", settings.sound_for_plain_dictation},
      {"stopSoundForPlainDictation", settings.stop_sound_for_plain_dictation},
      {"vadSilenceForSecretarySeconds", settings.vad_silence_for_secretary_seconds},
      {"vadSilenceThresholdSeconds", settings.vad_silence_threshold_seconds},
      {"voiceCommands", settings.voice_commands},
  };
}

// Works on its own copy of the object. The two normalised keys are added when missing, so an empty
// object comes back with "bar" and "hidden"; a value that is not an object is refused.
Value encode_settings(Value object) {
  if (!object.is_object()) throw json::Refused{};
  // Gives a pointer into the object, or null when the key is missing, which is the form the two
  // normalising functions expect.
  const auto find = [&](const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  };
  std::string level_style = level_style_of(find("hudLevelStyle"));
  std::string draft_presentation = draft_presentation_of(find("hudDraftPresentation"));
  object["hudLevelStyle"] = std::move(level_style);
  object["hudDraftPresentation"] = std::move(draft_presentation);
  return object;
}

// Most bounds are the constants that clamping uses, so the window cannot drift from them. The glow
// limits of 0 and 1 are written out here and again in read_presentation, and have to be changed
// together. The steps are only offered: no reader rounds a value to them.
Value settings_choices() {
  return {
      {"sounds", languages::texts_to_json_array(sounds)},
      {"minimumPasteDelayMilliseconds", minimum_paste_delay_milliseconds},
      {"maximumPasteDelayMilliseconds", maximum_paste_delay_milliseconds},
      {"minimumVadSilenceSeconds", minimum_vad_silence_seconds},
      {"maximumVadSilenceSeconds", maximum_vad_silence_seconds},
      {"vadSilenceStepSeconds", 0.05},
      {"hudPauseMaximumSeconds", 2.0},
      {"hudMaximumWidth", maximum_hud_width},
      {"minimumHUDScale", minimum_hud_scale},
      {"maximumHUDScale", maximum_hud_scale},
      {"hudScaleStep", 0.05},
      {"minimumHUDRadarGlow", 0.0},
      {"maximumHUDRadarGlow", 1.0},
      {"hudRadarGlowStep", 0.05},
      {"hudDraftPresentations", languages::texts_to_json_array(draft_presentations)},
      {"hudLevelStyles", languages::texts_to_json_array(level_styles)},
      {"hudLevelStylesMac", languages::texts_to_json_array(level_styles_mac)},
  };
}

}  // namespace pelko::dictation_settings
