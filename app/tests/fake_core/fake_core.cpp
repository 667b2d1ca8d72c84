// A library that stands where the core library stands and answers whatever the test set.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "fake_core.h"

namespace {

// Guards both maps. Answer and the two control functions each take it for their whole body, and
// std::mutex is not recursive, so none of them may call another while holding it.
std::mutex lock;
// An entry has three states: never set, set to nullopt, or set to a text. The first two both make
// it return a null pointer. Nothing here clears the map, so an answer stays in force until it is
// replaced, also from one test to the next within a process.
std::map<std::string, std::optional<std::string>> answers;
// Keeps one request per entry, the latest. A second call overwrites the first, so a test has to
// look before it calls the same entry again.
std::map<std::string, std::string> requests;

// All the entries below go through here. The request is recorded before the answer is looked up,
// so a call that gets nothing back can still be inspected. The result is a heap copy that the
// caller owns and gives back through pelko_string_free.
char* Answer(const char* entry, const char* request) {
  const std::lock_guard guard(lock);
  // A std::string must not be assigned from a null pointer, so a null request is stored as the
  // text "(null)". An empty request stays empty, and the two can be told apart.
  requests[entry] = request == nullptr ? "(null)" : request;
  const auto found = answers.find(entry);
  if (found == answers.end() || !found->second) return nullptr;
  // The copy is made while the lock is held, so a later change of the answer cannot touch a text
  // already handed out. strdup allocates with malloc, which is what pelko_string_free expects.
  return strdup(found->second->c_str());
}

}  // namespace

extern "C" {

// Must stay paired with strdup in Answer; delete would not match that allocation. free ignores a
// null pointer, so giving back an absent answer does nothing. The attribute keeps the symbol
// exported even when the library is built with hidden visibility.
__attribute__((visibility("default"))) void pelko_string_free(char* answer) { std::free(answer); }

// The pattern of the entries: the string must equal the function's own name, because tests set
// answers and read requests under it. With a misspelt string the entry would return null and its
// request would be filed under another key. The C linkage of the block keeps the exported name
// unmangled.
__attribute__((visibility("default"))) char* pelko_interface_languages(const char* request) {
  return Answer("pelko_interface_languages", request);
}

// LogLimits calls this with a null pointer, so the stored request reads "(null)".
__attribute__((visibility("default"))) char* pelko_log_limits(const char* request) {
  return Answer("pelko_log_limits", request);
}

// For DebugLogPage with no lines and offset 0 the text stored here is {"lines":[],"offset":0}. It
// is kept byte for byte, which is why the tests can check key order and number format.
__attribute__((visibility("default"))) char* pelko_debug_log_page(const char* request) {
  return Answer("pelko_debug_log_page", request);
}

// The request is neither parsed nor compared: whatever is asked, the set answer comes back. A test
// that expects different answers for different requests has to set a new one between the calls.
__attribute__((visibility("default"))) char* pelko_network_endpoint(const char* request) {
  return Answer("pelko_network_endpoint", request);
}

// The interface policies.
__attribute__((visibility("default"))) char* pelko_menu_lists(const char* request) {
  return Answer("pelko_menu_lists", request);
}

__attribute__((visibility("default"))) char* pelko_overlay_presentations(const char* request) {
  return Answer("pelko_overlay_presentations", request);
}

__attribute__((visibility("default"))) char* pelko_shortcut_label(const char* request) {
  return Answer("pelko_shortcut_label", request);
}

__attribute__((visibility("default"))) char* pelko_hud_origin(const char* request) {
  return Answer("pelko_hud_origin", request);
}

__attribute__((visibility("default"))) char* pelko_demo_catalog(const char* request) {
  return Answer("pelko_demo_catalog", request);
}

// Looked up apart from pelko_demo_catalog: code that calls both needs an answer set for each, or
// the second gets a null pointer.
__attribute__((visibility("default"))) char* pelko_demo_neighbor(const char* request) {
  return Answer("pelko_demo_neighbor", request);
}

__attribute__((visibility("default"))) char* pelko_attribution_all_credits(const char* request) {
  return Answer("pelko_attribution_all_credits", request);
}

__attribute__((visibility("default"))) char* pelko_attribution_intelligence(const char* request) {
  return Answer("pelko_attribution_intelligence", request);
}

__attribute__((visibility("default"))) char* pelko_credit_layout(const char* request) {
  return Answer("pelko_credit_layout", request);
}

__attribute__((visibility("default"))) char* pelko_history_placement(const char* request) {
  return Answer("pelko_history_placement", request);
}

__attribute__((visibility("default"))) char* pelko_layout_limits(const char* request) {
  return Answer("pelko_layout_limits", request);
}

__attribute__((visibility("default"))) char* pelko_pinned_font_sizes(const char* request) {
  return Answer("pelko_pinned_font_sizes", request);
}

__attribute__((visibility("default"))) char* pelko_onboarding_constants(const char* request) {
  return Answer("pelko_onboarding_constants", request);
}

// Nothing is remembered between calls but the latest request, so a sequence of steps has to be
// played by the test, one set answer after another.
__attribute__((visibility("default"))) char* pelko_onboarding_progress(const char* request) {
  return Answer("pelko_onboarding_progress", request);
}

__attribute__((visibility("default"))) char* pelko_tryout_readiness(const char* request) {
  return Answer("pelko_tryout_readiness", request);
}

__attribute__((visibility("default"))) char* pelko_settings_sections(const char* request) {
  return Answer("pelko_settings_sections", request);
}

// The name begins much like pelko_settings_sections, but the lookup takes the whole string, so an
// answer set for one never reaches the other.
__attribute__((visibility("default"))) char* pelko_settings_section_for_stored(const char* request) {
  return Answer("pelko_settings_section_for_stored", request);
}

__attribute__((visibility("default"))) char* pelko_service_health_permission(const char* request) {
  return Answer("pelko_service_health_permission", request);
}

__attribute__((visibility("default"))) char* pelko_service_health_record(const char* request) {
  return Answer("pelko_service_health_record", request);
}

__attribute__((visibility("default"))) char* pelko_site_page(const char* request) {
  return Answer("pelko_site_page", request);
}

__attribute__((visibility("default"))) char* pelko_refusal_fields(const char* request) {
  return Answer("pelko_refusal_fields", request);
}

__attribute__((visibility("default"))) char* pelko_whats_new_state(const char* request) {
  return Answer("pelko_whats_new_state", request);
}
// Entries of the usage, uninstall, sign-in, bug report and bug-hunt wrappers.
#define PELKO_FAKE_ENTRY(name) \
  __attribute__((visibility("default"))) char* name(const char* request) { return Answer(#name, request); }
// #name turns the macro's argument into the lookup string, so the exported name and the key cannot
// drift apart as they could in the entries written by hand. The macro is undefined after the list,
// and the later lists define it again.
PELKO_FAKE_ENTRY(pelko_usage_dictation_add)
PELKO_FAKE_ENTRY(pelko_usage_bucket_add)
PELKO_FAKE_ENTRY(pelko_usage_window_event)
PELKO_FAKE_ENTRY(pelko_usage_mode_name)
PELKO_FAKE_ENTRY(pelko_usage_limits)
PELKO_FAKE_ENTRY(pelko_usage_keyboard_kinds)
PELKO_FAKE_ENTRY(pelko_uninstall_kinds)
PELKO_FAKE_ENTRY(pelko_model_obsolete_versions)
PELKO_FAKE_ENTRY(pelko_google_attempt)
PELKO_FAKE_ENTRY(pelko_replacements_apply)
PELKO_FAKE_ENTRY(pelko_cyrillic_language_switched)
PELKO_FAKE_ENTRY(pelko_dictation_microphone)
PELKO_FAKE_ENTRY(pelko_audio_fade_steps)
PELKO_FAKE_ENTRY(pelko_bug_report_json)
PELKO_FAKE_ENTRY(pelko_hunt_report)
PELKO_FAKE_ENTRY(pelko_hunt_reports)
PELKO_FAKE_ENTRY(pelko_hunt_me)
PELKO_FAKE_ENTRY(pelko_hunt_message_check)
PELKO_FAKE_ENTRY(pelko_menu_roles)
// The speaker model's manifest and the source menu.
PELKO_FAKE_ENTRY(pelko_speaker_model_manifest)
PELKO_FAKE_ENTRY(pelko_source_picker_rows)
#undef PELKO_FAKE_ENTRY
// Terms, hover and subtitle entries.
__attribute__((visibility("default"))) char* pelko_hover_limits(const char* request) { return Answer("pelko_hover_limits", request); }

// The answer {} and the answer null part ways in the caller: the first returns the given text, the
// second ends in a refusal. Here both are plain texts that are copied out.
__attribute__((visibility("default"))) char* pelko_hover_shorten(const char* request) { return Answer("pelko_hover_shorten", request); }

// The first of the two entries HoverScriptMatches asks. Its answer shapes the request that arrives
// at pelko_hover_refiner_script_matches.
__attribute__((visibility("default"))) char* pelko_hover_refiner_script_profile(const char* request) { return Answer("pelko_hover_refiner_script_profile", request); }

// Asked second, after the profile. If the profile was refused, the request stored here is the one
// from an earlier call.
__attribute__((visibility("default"))) char* pelko_hover_refiner_script_matches(const char* request) { return Answer("pelko_hover_refiner_script_matches", request); }

__attribute__((visibility("default"))) char* pelko_hover_refinement_message_key(const char* request) { return Answer("pelko_hover_refinement_message_key", request); }

__attribute__((visibility("default"))) char* pelko_style_route(const char* request) { return Answer("pelko_style_route", request); }

__attribute__((visibility("default"))) char* pelko_style_groups(const char* request) { return Answer("pelko_style_groups", request); }

// A null language arrives as {"language":null}, a real request text, so it is not stored as
// "(null)".
__attribute__((visibility("default"))) char* pelko_language_short_code(const char* request) { return Answer("pelko_language_short_code", request); }

// StyleFlavorUnescape does not come here for a null text, so such a call leaves no trace in the
// requests.
__attribute__((visibility("default"))) char* pelko_style_flavor_unescape(const char* request) { return Answer("pelko_style_flavor_unescape", request); }

__attribute__((visibility("default"))) char* pelko_styled_selection_choice(const char* request) { return Answer("pelko_styled_selection_choice", request); }

// The one answer in the tests that is expected to be a JSON array at its top level. The fake does
// not mind, since it copies the text without looking inside.
__attribute__((visibility("default"))) char* pelko_subtitle_line_pieces(const char* request) { return Answer("pelko_subtitle_line_pieces", request); }

// Two wrappers, SubtitleModes and SubtitleSizeLimits, read this entry, so one set answer has to
// suit both or be replaced between them.
__attribute__((visibility("default"))) char* pelko_subtitle_limits(const char* request) { return Answer("pelko_subtitle_limits", request); }

__attribute__((visibility("default"))) char* pelko_term_preset_constants(const char* request) { return Answer("pelko_term_preset_constants", request); }

__attribute__((visibility("default"))) char* pelko_term_preset_editing_new_identifier(const char* request) { return Answer("pelko_term_preset_editing_new_identifier", request); }

__attribute__((visibility("default"))) char* pelko_term_improvement_plan(const char* request) { return Answer("pelko_term_improvement_plan", request); }

__attribute__((visibility("default"))) char* pelko_transcript_record_summary(const char* request) { return Answer("pelko_transcript_record_summary", request); }

// An empty previous text is sent as previousLastCharacter null, and the request is recorded even
// when the answer is absent.
__attribute__((visibility("default"))) char* pelko_dictation_transcript_seam(const char* request) { return Answer("pelko_dictation_transcript_seam", request); }

// Both test files use this entry, one with no answer and one with an unusable object. Each sets
// its own answer first and so does not depend on what the other left.
__attribute__((visibility("default"))) char* pelko_word_alternatives_merge(const char* request) { return Answer("pelko_word_alternatives_merge", request); }
// Translation and local language-model entries.

__attribute__((visibility("default"))) char* pelko_llm_sampling(const char* request) { return Answer("pelko_llm_sampling", request); }

__attribute__((visibility("default"))) char* pelko_intelligence_model_selection(const char* request) { return Answer("pelko_intelligence_model_selection", request); }

__attribute__((visibility("default"))) char* pelko_local_model_keep_normalize(const char* request) { return Answer("pelko_local_model_keep_normalize", request); }

__attribute__((visibility("default"))) char* pelko_term_judge_model_manifest(const char* request) { return Answer("pelko_term_judge_model_manifest", request); }

__attribute__((visibility("default"))) char* pelko_translation_languages_apply(const char* request) { return Answer("pelko_translation_languages_apply", request); }

__attribute__((visibility("default"))) char* pelko_translation_languages_summary(const char* request) { return Answer("pelko_translation_languages_summary", request); }

// Differs by one letter from pelko_translation_route_plan in the last list. They are separate
// keys, and an answer set under the wrong one leaves the other entry returning null.
__attribute__((visibility("default"))) char* pelko_translation_route_plans(const char* request) { return Answer("pelko_translation_route_plans", request); }

__attribute__((visibility("default"))) char* pelko_translation_failure(const char* request) { return Answer("pelko_translation_failure", request); }

__attribute__((visibility("default"))) char* pelko_translation_target_canonical_order(const char* request) { return Answer("pelko_translation_target_canonical_order", request); }

__attribute__((visibility("default"))) char* pelko_local_translator_gate(const char* request) { return Answer("pelko_local_translator_gate", request); }

// The speech road.
__attribute__((visibility("default"))) char* pelko_sliding_window_stable_rounds(const char* request) {
  return Answer("pelko_sliding_window_stable_rounds", request);
}

__attribute__((visibility("default"))) char* pelko_sliding_window_confirm(const char* request) {
  return Answer("pelko_sliding_window_confirm", request);
}

// The same answer is returned on repeated calls, as reading does not use it up. A loop that asks
// until the answer changes would need another thread to set a new one; the lock allows that.
__attribute__((visibility("default"))) char* pelko_sliding_window_roll(const char* request) {
  return Answer("pelko_sliding_window_roll", request);
}

__attribute__((visibility("default"))) char* pelko_secretary_pause_release(const char* request) {
  return Answer("pelko_secretary_pause_release", request);
}

__attribute__((visibility("default"))) char* pelko_without_foreign_signatures(const char* request) {
  return Answer("pelko_without_foreign_signatures", request);
}

__attribute__((visibility("default"))) char* pelko_unknown_token_clean(const char* request) {
  return Answer("pelko_unknown_token_clean", request);
}

__attribute__((visibility("default"))) char* pelko_live_text_confirmed_length(const char* request) {
  return Answer("pelko_live_text_confirmed_length", request);
}

__attribute__((visibility("default"))) char* pelko_input_gain(const char* request) {
  return Answer("pelko_input_gain", request);
}

__attribute__((visibility("default"))) char* pelko_capture_tail_constants(const char* request) {
  return Answer("pelko_capture_tail_constants", request);
}

// Returns a text like the other entries, although the name suggests a yes or no. The flag has to
// be written as a field of the JSON the test sets.
__attribute__((visibility("default"))) char* pelko_capture_tail_is_speaking(const char* request) {
  return Answer("pelko_capture_tail_is_speaking", request);
}

__attribute__((visibility("default"))) char* pelko_quiet_mic_constants(const char* request) {
  return Answer("pelko_quiet_mic_constants", request);
}

__attribute__((visibility("default"))) char* pelko_quiet_mic_check(const char* request) {
  return Answer("pelko_quiet_mic_check", request);
}

__attribute__((visibility("default"))) char* pelko_whole_pass_plan(const char* request) {
  return Answer("pelko_whole_pass_plan", request);
}

// Kept apart from pelko_whole_pass_plan, so the request of each can be read after code that calls
// both in a row.
__attribute__((visibility("default"))) char* pelko_whole_pass_pick(const char* request) {
  return Answer("pelko_whole_pass_pick", request);
}

__attribute__((visibility("default"))) char* pelko_bug_report_constants(const char* request) {
  return Answer("pelko_bug_report_constants", request);
}

// Meeting and summary entries.
#define PELKO_FAKE_ENTRY(name) \
  __attribute__((visibility("default"))) char* name(const char* request) { return Answer(#name, request); }
// A new entry needs a line in one of these lists or a function of its own, and once only: a second
// definition of the same name does not compile.
PELKO_FAKE_ENTRY(pelko_meeting_line_pieces)
PELKO_FAKE_ENTRY(pelko_meeting_record_constants)
PELKO_FAKE_ENTRY(pelko_subtitle_model_new)
PELKO_FAKE_ENTRY(pelko_subtitle_model_apply)
PELKO_FAKE_ENTRY(pelko_subtitle_model_constants)
PELKO_FAKE_ENTRY(pelko_history_merged)
PELKO_FAKE_ENTRY(pelko_meeting_title)
PELKO_FAKE_ENTRY(pelko_meeting_candidate)
PELKO_FAKE_ENTRY(pelko_meeting_prompt)
PELKO_FAKE_ENTRY(pelko_meeting_end_policy)
PELKO_FAKE_ENTRY(pelko_meeting_decline_policy)
PELKO_FAKE_ENTRY(pelko_summary_route)
PELKO_FAKE_ENTRY(pelko_summary_windows)
PELKO_FAKE_ENTRY(pelko_summary_extraction_prompt)
PELKO_FAKE_ENTRY(pelko_summary_fact_merge_into)
PELKO_FAKE_ENTRY(pelko_summary_importance_parse)
PELKO_FAKE_ENTRY(pelko_summary_format)
PELKO_FAKE_ENTRY(pelko_meeting_summary_render)
PELKO_FAKE_ENTRY(pelko_summary_progress_stages)
PELKO_FAKE_ENTRY(pelko_summary_prose_grounding)
PELKO_FAKE_ENTRY(pelko_meeting_displayed_summary)
// Speaker limits and the settings records.
PELKO_FAKE_ENTRY(pelko_meeting_speaker_limits)
PELKO_FAKE_ENTRY(pelko_dictation_settings_default)
PELKO_FAKE_ENTRY(pelko_dictation_settings_decode)
PELKO_FAKE_ENTRY(pelko_dictation_settings_choices)
PELKO_FAKE_ENTRY(pelko_hover_same_text)
PELKO_FAKE_ENTRY(pelko_hover_settings_decode)
PELKO_FAKE_ENTRY(pelko_hover_settings_limits)
PELKO_FAKE_ENTRY(pelko_translation_style_default_targets)
PELKO_FAKE_ENTRY(pelko_translation_style_encode)
PELKO_FAKE_ENTRY(pelko_meeting_settings_constants)
PELKO_FAKE_ENTRY(pelko_meeting_speakers)
PELKO_FAKE_ENTRY(pelko_meeting_speaker_stems)
PELKO_FAKE_ENTRY(pelko_speech_segments)
// The account and network policies.
PELKO_FAKE_ENTRY(pelko_network_policy)
PELKO_FAKE_ENTRY(pelko_network_admission)
PELKO_FAKE_ENTRY(pelko_network_outcome)
PELKO_FAKE_ENTRY(pelko_update_feed_verify)
PELKO_FAKE_ENTRY(pelko_account_entry_step)
PELKO_FAKE_ENTRY(pelko_sign_up_outcome)
PELKO_FAKE_ENTRY(pelko_account_tab_copy)
PELKO_FAKE_ENTRY(pelko_account_editing)
PELKO_FAKE_ENTRY(pelko_paste_confirmation)
// The layout-fix entries.
PELKO_FAKE_ENTRY(pelko_layout_fix_key_classes)
PELKO_FAKE_ENTRY(pelko_layout_fix_candidates)
PELKO_FAKE_ENTRY(pelko_layout_fix_decide)
PELKO_FAKE_ENTRY(pelko_layout_fix_sentence)
PELKO_FAKE_ENTRY(pelko_layout_fix_convert)
PELKO_FAKE_ENTRY(pelko_layout_fix_inside_word)
PELKO_FAKE_ENTRY(pelko_layout_fix_typo)
PELKO_FAKE_ENTRY(pelko_layout_fix_typo_recheck)
PELKO_FAKE_ENTRY(pelko_layout_fix_abbreviation_check)
PELKO_FAKE_ENTRY(pelko_layout_fix_other_switcher_match)
PELKO_FAKE_ENTRY(pelko_layout_judge_question)
PELKO_FAKE_ENTRY(pelko_layout_judge_parse)
PELKO_FAKE_ENTRY(pelko_layout_fix_abbreviation_lists)
PELKO_FAKE_ENTRY(pelko_layout_fix_timings)
PELKO_FAKE_ENTRY(pelko_layout_fix_never_word_trim)
PELKO_FAKE_ENTRY(pelko_layout_fix_settings_default)
PELKO_FAKE_ENTRY(pelko_layout_fix_settings_decode)
PELKO_FAKE_ENTRY(pelko_layout_fix_settings_clamp)
PELKO_FAKE_ENTRY(pelko_layout_fix_settings_encode)
PELKO_FAKE_ENTRY(pelko_proven_windows_languages)
PELKO_FAKE_ENTRY(pelko_source_language_mutually_excluded_by)
PELKO_FAKE_ENTRY(pelko_source_language_can_uncheck)
// Wrappers whose request texts the tables give.
PELKO_FAKE_ENTRY(pelko_dictation_press_constants)
PELKO_FAKE_ENTRY(pelko_dictation_press_mode)
PELKO_FAKE_ENTRY(pelko_dictation_hold_poll)
PELKO_FAKE_ENTRY(pelko_model_update_decision)
PELKO_FAKE_ENTRY(pelko_local_engine_outcome)
PELKO_FAKE_ENTRY(pelko_audio_attenuated_volume)
PELKO_FAKE_ENTRY(pelko_term_preset_editing_permission)
PELKO_FAKE_ENTRY(pelko_term_preset_active_terms)
PELKO_FAKE_ENTRY(pelko_translation_route_plan)
PELKO_FAKE_ENTRY(pelko_transcript_record_text)
PELKO_FAKE_ENTRY(pelko_download_state_active)
PELKO_FAKE_ENTRY(pelko_translation_check_same_text)
PELKO_FAKE_ENTRY(pelko_bug_report_audio_choice)
#undef PELKO_FAKE_ENTRY

void pelko_fake_set_answer(const char* entry, const char* answer) {
  // Needed because an entry may be reading the map from another thread at this moment.
  const std::lock_guard guard(lock);
  // A null pointer is stored as nullopt, so the entry returns null, while the text "null" is
  // stored as it is and reaches the bridge as JSON. The cast gives both branches of the
  // conditional a common type. The text is copied, so the caller's buffer may go away afterwards.
  answers[entry] = answer == nullptr ? std::nullopt : std::optional<std::string>(answer);
}

// Asked as "<language> <null|bytes> <length>"; answers the byte the test set as a number, 0 when
// it set none.
__attribute__((visibility("default"))) std::uint8_t pelko_layout_fix_lexicon_load(const char* language,
                                                                                 const unsigned char* bytes,
                                                                                 std::uint64_t length) {
  // This entry takes raw arguments and not JSON, so they are put into one line that a test can
  // compare: language "ru" with a null pointer and length 0 gives "ru null 0". The bytes
  // themselves are never read, just their presence and the stated length. The language must not be
  // null, as a std::string is built from it.
  const std::string asked =
      std::string(language) + (bytes == nullptr ? " null " : " bytes ") + std::to_string(length);
  // Here the copy from Answer does not leave the library, so it is released on the spot, with free
  // because it came from strdup.
  const std::unique_ptr<char, decltype(&std::free)> answer(Answer("pelko_layout_fix_lexicon_load", asked.c_str()),
                                                           &std::free);
  // atoi gives 0 for a text that does not start with a number, which looks the same as no answer.
  // The cast keeps the low eight bits: 255 stays 255, and 256 becomes 0.
  return answer ? static_cast<std::uint8_t>(std::atoi(answer.get())) : 0;
}

// The pointer leads into the stored string and must not be freed. It holds until the same entry is
// asked again, so copy the text before the next call. Requests to other entries do not disturb it,
// since a std::map leaves its existing elements in place.
const char* pelko_fake_last_request(const char* entry) {
  const std::lock_guard guard(lock);
  // Looking up an entry that was never asked inserts an empty string, so "" means no call was made
  // and "(null)" means a call without a request. As the lookup can change the map, the lock is
  // needed even for reading.
  return requests[entry].c_str();
}
}
