/* pelko_core: the program's decisions as pure functions.
 *
 * Every request entry takes one NUL-terminated UTF-8 JSON text and answers a new NUL-terminated
 * UTF-8 JSON text, or NULL when the request does not fit. Constant entries ignore their argument.
 * Every non-NULL answer is released with pelko_string_free. Entries may run on any thread, several
 * at once. */
#ifndef PELKO_CORE_H
#define PELKO_CORE_H

#ifdef __cplusplus
extern "C" {
#endif

#define PELKO_API __attribute__((visibility("default")))

/* Releases an answer of any entry; NULL is ignored. */
PELKO_API void pelko_string_free(char* answer);

/* sliding_window: confirmation of live words and the window roll */
PELKO_API char* pelko_sliding_window_stable_rounds(const char* request);
PELKO_API char* pelko_sliding_window_confirm(const char* request);
PELKO_API char* pelko_sliding_window_roll(const char* request);

/* languages: language codes and their fixed lists */
PELKO_API char* pelko_translation_target_canonical_order(const char* request);
PELKO_API char* pelko_supported_source_languages(const char* request);
PELKO_API char* pelko_supported_parakeet_languages(const char* request);
PELKO_API char* pelko_proven_windows_languages(const char* request);
PELKO_API char* pelko_language_short_code(const char* request);

/* dictation_settings: the dictation settings record */
PELKO_API char* pelko_dictation_settings_default(const char* request);
PELKO_API char* pelko_dictation_settings_choices(const char* request);
PELKO_API char* pelko_dictation_settings_decode(const char* request);
PELKO_API char* pelko_dictation_settings_clamp(const char* request);
PELKO_API char* pelko_dictation_settings_encode(const char* request);

/* transcript: transcript records, their summary, text and storing, and the accumulator */
PELKO_API char* pelko_transcript_record_decode(const char* request);
PELKO_API char* pelko_dictation_line_decode(const char* request);
PELKO_API char* pelko_transcript_contains_legacy_format(const char* request);
PELKO_API char* pelko_transcript_record_summary(const char* request);
PELKO_API char* pelko_transcript_record_text(const char* request);
PELKO_API char* pelko_transcript_should_store(const char* request);
PELKO_API char* pelko_transcript_accumulator_append(const char* request);

/* speech_language: English and Russian runs of a text */
PELKO_API char* pelko_speech_segments(const char* request);

/* session_notices: languages a subtitle session cannot use */
PELKO_API char* pelko_session_missing_language_lines(const char* request);

/* dictation_transcript: joining recognised pieces */
PELKO_API char* pelko_dictation_transcript_dedupe_overlap(const char* request);
PELKO_API char* pelko_dictation_transcript_join(const char* request);
PELKO_API char* pelko_dictation_transcript_seam(const char* request);

/* voice: spoken punctuation and editing commands */
PELKO_API char* pelko_voice_punctuation_apply(const char* request);

/* sentence: the sentence or word at a caret */
PELKO_API char* pelko_sentence_at(const char* request);

/* foreign_signatures: credit handles that are no part of speech */
PELKO_API char* pelko_without_foreign_signatures(const char* request);

/* subtitle_line: subtitle lines and the line record */
PELKO_API char* pelko_subtitle_line_pieces(const char* request);
PELKO_API char* pelko_subtitle_line_resolved_translation(const char* request);
PELKO_API char* pelko_subtitle_line_migrate(const char* request);

/* diagnostic_log: the program log's limits and the diagnostic log view's pages */
PELKO_API char* pelko_log_limits(const char* request);
PELKO_API char* pelko_debug_log_page(const char* request);

/* summary: token meter */
PELKO_API char* pelko_summary_token_count(const char* request);

/* dictation_insertion: insertion outcome, paste confirmation, end-of-insert selection */
PELKO_API char* pelko_dictation_insertion(const char* request);
PELKO_API char* pelko_paste_confirmation(const char* request);
PELKO_API char* pelko_end_insert_selection(const char* request);

/* secretary_release: secretary pause release */
PELKO_API char* pelko_secretary_pause_release(const char* request);

/* session_flow: secretary history outcome */
PELKO_API char* pelko_secretary_history_outcome(const char* request);

/* dictation_press_mode: press mode and hold poll */
PELKO_API char* pelko_dictation_press_constants(const char* request);
PELKO_API char* pelko_dictation_press_mode(const char* request);
PELKO_API char* pelko_dictation_hold_poll(const char* request);

/* capture_tail: capture tail and speaking test */
PELKO_API char* pelko_capture_tail_constants(const char* request);
PELKO_API char* pelko_capture_tail_is_speaking(const char* request);

/* dictation_tail: tail budget */
PELKO_API char* pelko_dictation_tail_constants(const char* request);
PELKO_API char* pelko_dictation_tail_budget(const char* request);

/* dictation_microphone: microphone choice */
PELKO_API char* pelko_dictation_microphone(const char* request);

/* quiet_mic: quiet-microphone check */
PELKO_API char* pelko_quiet_mic_constants(const char* request);
PELKO_API char* pelko_quiet_mic_check(const char* request);

/* input_gain: input attenuation constants */
PELKO_API char* pelko_input_gain(const char* request);

/* first_run: first-dictation hint and first-run defaults */
PELKO_API char* pelko_first_dictation_hint(const char* request);
PELKO_API char* pelko_first_run_defaults(const char* request);

/* recognition_failure: recognition failure reasons */
PELKO_API char* pelko_recognition_failure(const char* request);
PELKO_API char* pelko_recognition_failure_reasons(const char* request);

/* live_text: live text confirmed length */
PELKO_API char* pelko_live_text_confirmed_length(const char* request);

/* whole_pass: whole pass plan and pick */
PELKO_API char* pelko_whole_pass_plan(const char* request);
PELKO_API char* pelko_whole_pass_pick(const char* request);

/* hud_placement: where the dictation HUD goes and which screen holds a point */
PELKO_API char* pelko_hud_origin(const char* request);
PELKO_API char* pelko_hud_screen_index(const char* request);

/* overlay: overlay surfaces and how each is presented */
PELKO_API char* pelko_overlay_surfaces(const char* request);
PELKO_API char* pelko_overlay_presentations(const char* request);

/* audio_meter: the HUD's level meter */
PELKO_API char* pelko_audio_level(const char* request);
PELKO_API char* pelko_audio_level_constants(const char* request);

/* audio_fade: attenuation of other applications' sound and fades between volumes */
PELKO_API char* pelko_audio_attenuated_volume(const char* request);
PELKO_API char* pelko_audio_fade_steps(const char* request);

/* tray_menu: the tray menu's roles, labels and bug-hunt group */
PELKO_API char* pelko_menu_lists(const char* request);
PELKO_API char* pelko_menu_roles(const char* request);

/* unknown_token: unknown-token cleaning */
PELKO_API char* pelko_unknown_token_clean(const char* request);

/* replacements: replacement rules */
PELKO_API char* pelko_replacements_apply(const char* request);

/* term_presets: term presets and active terms */
PELKO_API char* pelko_term_preset_active_terms(const char* request);
PELKO_API char* pelko_term_preset_constants(const char* request);
PELKO_API char* pelko_term_vocabulary_language(const char* request);

/* term_improvement: term improvement plan */
PELKO_API char* pelko_term_improvement_plan(const char* request);

/* translation_plan: translation route plans */
PELKO_API char* pelko_translation_route_plan(const char* request);
PELKO_API char* pelko_translation_route_plans(const char* request);

/* network_policy: request purposes, their admission and transport policies */
PELKO_API char* pelko_network_purposes(const char* request);
PELKO_API char* pelko_network_admission(const char* request);
PELKO_API char* pelko_network_policy(const char* request);

/* network_endpoints: the named service endpoints */
PELKO_API char* pelko_network_endpoints(const char* request);
PELKO_API char* pelko_network_endpoint(const char* request);

/* downloads: download states, resource kinds and ids, and the remaining time of a download */
PELKO_API char* pelko_download_state_active(const char* request);
PELKO_API char* pelko_download_state_offers_retry(const char* request);
PELKO_API char* pelko_download_resource_kind(const char* request);
PELKO_API char* pelko_downloads_constants(const char* request);
PELKO_API char* pelko_downloads_worth_checking(const char* request);
PELKO_API char* pelko_download_eta(const char* request);

/* service_health: back-off of a local service that keeps failing */
PELKO_API char* pelko_service_health_constants(const char* request);
PELKO_API char* pelko_service_health_record(const char* request);
PELKO_API char* pelko_service_health_permission(const char* request);

/* layout_fix: the layout-repair engine (engine core, word and sentence rules, typo correction) */
PELKO_API char* pelko_layout_fix_key_classes(const char* request);
PELKO_API char* pelko_layout_fix_partner_layout(const char* request);
PELKO_API char* pelko_layout_fix_timings(const char* request);
PELKO_API char* pelko_layout_fix_other_switcher_match(const char* request);
PELKO_API char* pelko_layout_judge_question(const char* request);
PELKO_API char* pelko_layout_judge_parse(const char* request);
PELKO_API char* pelko_typo_judge_question(const char* request);
PELKO_API char* pelko_typo_judge_recheck_question(const char* request);
PELKO_API char* pelko_typo_judge_parse(const char* request);
PELKO_API char* pelko_layout_fix_abbreviation_lists(const char* request);
PELKO_API char* pelko_layout_fix_abbreviation_check(const char* request);
PELKO_API char* pelko_layout_fix_settings_default(const char* request);
PELKO_API char* pelko_layout_fix_settings_decode(const char* request);
PELKO_API char* pelko_layout_fix_settings_clamp(const char* request);
PELKO_API char* pelko_layout_fix_settings_encode(const char* request);
PELKO_API char* pelko_layout_fix_never_word_trim(const char* request);
#include <stdbool.h>
#include <stdint.h>
/* Stores a copy of a language's lexicon image ("en", "ru" or "uk"); false when it is refused, and an
 * earlier lexicon of the language stays. The one entry that takes no JSON. */
PELKO_API bool pelko_layout_fix_lexicon_load(const char* language, const unsigned char* bytes, uint64_t length);

#ifdef __cplusplus
}
#endif

#endif /* PELKO_CORE_H */
