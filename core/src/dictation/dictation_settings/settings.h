#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictation/dictation_settings/key_combo.h"
#include "json/keys.h"
#include "json/value.h"

namespace pelko::dictation_settings {

inline constexpr std::array<std::string_view, 15> sounds = {
    "none", "tink", "blow", "pop", "glass", "funk", "hero", "frog",
    "basso", "bottle", "purr", "ping", "submarine", "sosumi", "morse",
};

inline constexpr std::int64_t minimum_paste_delay_milliseconds = 0;
inline constexpr std::int64_t maximum_paste_delay_milliseconds = 1000;
inline constexpr double minimum_vad_silence_seconds = 0.2;
inline constexpr double maximum_vad_silence_seconds = 3;
inline constexpr double maximum_hud_width = 900;
inline constexpr double minimum_hud_scale = 0.75;
inline constexpr double maximum_hud_scale = 2;

// The combinations of the five dictation actions.
struct ActionCombos {
  KeyCombo plain{49, 2};
  KeyCombo translated{49, 6};
  KeyCombo copy_last{9, 5};
  KeyCombo prompt{35, 3};
  KeyCombo report_last{11, 7};
};

// The dictation settings record, "dictation-settings.json".
struct DictationSettings {
  ActionCombos actions;
  KeyCombo hold_plain{49, 2};
  KeyCombo hold_translated{49, 6};
  std::int64_t paste_delay_milliseconds = 60;
  std::int64_t playback_attenuation_percent = 75;
  std::string sound_for_plain_dictation = "tink";
  std::string stop_sound_for_plain_dictation = "pop";
  double vad_silence_for_secretary_seconds = 0.25;
  double vad_silence_threshold_seconds = 0.5;
  json::Value voice_commands;  // the built-in list unless set
  bool live_text = true;
  std::optional<bool> repairs_recognised_text;
  bool boosts_terms_while_recognising = false;
  double hud_width = 0;
  std::string hud_draft_presentation = "hidden";
  std::string hud_level_style = "bar";
  bool shows_hud_level = true;
  bool shows_hud_close_button = true;
  bool shows_hud_mode_button = true;
  bool shows_hud_mode_name = true;
  bool shows_hud_recording_dot = true;
  bool shows_hud_term_preset = true;
  bool shows_secretary_pause_control = true;
  bool hud_pitch_color = false;
  std::string hud_radar_color = "#FFFFFF";
  double hud_radar_glow = 0.4;
  double hud_scale = 1;
  std::string hud_chip_background_color = "#000000";
  double hud_chip_background_opacity = 0.75;
};

DictationSettings default_settings();

// A stored object read tolerantly; values of a wrong kind that the record cannot fall back from
// refuse it.
DictationSettings decode_settings(const json::Keys& keys);

// An edited object made valid: required keys, values clamped, action combinations kept apart.
DictationSettings clamp_settings(const json::Keys& keys);

json::Value settings_to_json(const DictationSettings& settings);

// The object as stored: unchanged but for its level style and draft presentation, normalised.
json::Value encode_settings(json::Value object);

// The lists and bounds the settings window offers.
json::Value settings_choices();

}  // namespace pelko::dictation_settings
