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

/* ---- meetings and summaries ---- */

/* summary routes: measured routes and chunk strategies */
PELKO_API char* pelko_summary_routes(const char* request);
PELKO_API char* pelko_summary_route(const char* request);
PELKO_API char* pelko_summary_chunk_strategies(const char* request);
PELKO_API char* pelko_summary_chunk_strategy_named(const char* request);
PELKO_API char* pelko_summary_chunk_strategy_fits_one_shot(const char* request);
PELKO_API char* pelko_summary_extraction_chunk_strategy(const char* request);

/* summary transcript_chunks: numbered lines, chunks and windows */
PELKO_API char* pelko_summary_transcript_line(const char* request);
PELKO_API char* pelko_summary_chunks(const char* request);
PELKO_API char* pelko_summary_windows(const char* request);

/* summary presets: summary forms, detail levels and the engine choice */
PELKO_API char* pelko_summary_format(const char* request);
PELKO_API char* pelko_summary_detail(const char* request);
PELKO_API char* pelko_summary_engine_choice(const char* request);

/* summary records: fact layers, summary jobs and rendered summaries */
PELKO_API char* pelko_summary_types_constants(const char* request);
PELKO_API char* pelko_summary_fact_layer_decode(const char* request);
PELKO_API char* pelko_summary_job_decode(const char* request);
PELKO_API char* pelko_summary_job_clamp(const char* request);
PELKO_API char* pelko_summary_rendered_decode(const char* request);

/* summary extraction: the fact extraction prompt and its answer */
PELKO_API char* pelko_summary_extraction_prompt(const char* request);
PELKO_API char* pelko_summary_extraction_parse(const char* request);

/* summary fact_merge: merging a chunk's facts into the fact layer */
PELKO_API char* pelko_summary_fact_merge_into(const char* request);

/* summary languages: summary languages, the English pivot source and section titles */
PELKO_API char* pelko_summary_output_language(const char* request);
PELKO_API char* pelko_summary_english_pivot_source(const char* request);
PELKO_API char* pelko_summary_section_languages(const char* request);
PELKO_API char* pelko_summary_section_titles(const char* request);

/* meetings summary_render: the rendered summary in Markdown and plain text */
PELKO_API char* pelko_meeting_summary_render(const char* request);

/* summary answer_shape: what kind of unreadable answer the model gave */
PELKO_API char* pelko_summary_answer_shape(const char* request);

/* meetings failure_reasons: summary failure reasons */
PELKO_API char* pelko_meeting_summary_failure(const char* request);
PELKO_API char* pelko_meeting_summary_failure_reasons(const char* request);

/* summary progress: the displayed stages of a running summary */
PELKO_API char* pelko_summary_progress_stages(const char* request);

/* meetings meeting_flow: lifecycle transitions, meeting services and timeline order */
PELKO_API char* pelko_meeting_transition(const char* request);
PELKO_API char* pelko_meeting_service(const char* request);
PELKO_API char* pelko_meeting_timeline_order(const char* request);

/* meetings meeting_settings: the meeting settings record */
PELKO_API char* pelko_meeting_settings_decode(const char* request);
PELKO_API char* pelko_meeting_settings_clamp(const char* request);
PELKO_API char* pelko_meeting_settings_constants(const char* request);

/* summary ai_notice: the notice that artificial intelligence wrote a summary */
PELKO_API char* pelko_ai_disclosure_constants(const char* request);
PELKO_API char* pelko_ai_disclosure_required(const char* request);

/* summary classification: the fact classification pass */
PELKO_API char* pelko_summary_classification_prompt(const char* request);
PELKO_API char* pelko_summary_classification_parse(const char* request);

/* summary fact_translation: the fact translation pass */
PELKO_API char* pelko_summary_fact_translation_prompt(const char* request);
PELKO_API char* pelko_summary_fact_translation_parse(const char* request);

/* summary importance: the importance rating pass */
PELKO_API char* pelko_summary_importance_prompt(const char* request);
PELKO_API char* pelko_summary_importance_parse(const char* request);

/* summary enrichment: the enrichment pass */
PELKO_API char* pelko_summary_enrich_prompt(const char* request);
PELKO_API char* pelko_summary_enrich_parse(const char* request);

/* summary owners: owners of action items from their cited lines */
PELKO_API char* pelko_summary_owner_inference(const char* request);

/* summary prose_guidance: count, style and example for the composing pass */
PELKO_API char* pelko_summary_prose_guidance(const char* request);

#ifdef __cplusplus
}
#endif

#endif /* PELKO_CORE_H */
