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

/* ---- interface policies ---- */

/* shortcut_label and dictation_default_combos: key combination labels, parts and defaults */
PELKO_API char* pelko_shortcut_label(const char* request);
PELKO_API char* pelko_shortcut_parts(const char* request);
PELKO_API char* pelko_hotkey_defaults(const char* request);
PELKO_API char* pelko_key_systems(const char* request);

/* audio_sources: the order of microphones and applications */
PELKO_API char* pelko_audio_source_list_microphones(const char* request);
PELKO_API char* pelko_audio_source_list_applications(const char* request);

/* permission_action: permission rows and what to do about a missing permission */
PELKO_API char* pelko_permission_row_state(const char* request);
PELKO_API char* pelko_permission_action(const char* request);
PELKO_API char* pelko_permission_action_constants(const char* request);

/* onboarding and phrase_language: the wizard's steps, progress, answers and try-out */
PELKO_API char* pelko_onboarding_constants(const char* request);
PELKO_API char* pelko_onboarding_progress(const char* request);
PELKO_API char* pelko_onboarding_about_answers(const char* request);
PELKO_API char* pelko_onboarding_preselected_languages(const char* request);
PELKO_API char* pelko_onboarding_dictionaries_gate(const char* request);
PELKO_API char* pelko_tryout_readiness(const char* request);
PELKO_API char* pelko_tryout_exit_choice(const char* request);

/* settings_sections: the settings window's sections and stored section names */
PELKO_API char* pelko_settings_sections(const char* request);
PELKO_API char* pelko_settings_section_for_stored(const char* request);

/* layout, history_timeline and history_placement: font limits and the history window */
PELKO_API char* pelko_layout_limits(const char* request);
PELKO_API char* pelko_pinned_font_sizes(const char* request);
PELKO_API char* pelko_history_split_width(const char* request);
PELKO_API char* pelko_history_constants(const char* request);
PELKO_API char* pelko_history_item_kind(const char* request);
PELKO_API char* pelko_history_merged(const char* request);
PELKO_API char* pelko_history_placement(const char* request);

/* demo_catalog: the demonstrations' catalogue, search and neighbours */
PELKO_API char* pelko_demo_catalog(const char* request);
PELKO_API char* pelko_demo_search(const char* request);
PELKO_API char* pelko_demo_neighbor(const char* request);

/* whats_new and semantic_version: when what's new shows, its pages, and version texts */
PELKO_API char* pelko_whats_new_state(const char* request);
PELKO_API char* pelko_semantic_version(const char* request);

/* attribution: credits of the engines and models (an array or a single text, not an object) */
PELKO_API char* pelko_attribution_all_credits(const char* request);
PELKO_API char* pelko_attribution_intelligence(const char* request);
PELKO_API char* pelko_attribution_translation(const char* request);

/* credit_layout, elapsed_time and site_pages: credit blocks, the footer, clock texts, site addresses */
PELKO_API char* pelko_credit_layout(const char* request);
PELKO_API char* pelko_brand_footer_tagline(const char* request);
PELKO_API char* pelko_elapsed_text(const char* request);
PELKO_API char* pelko_elapsed_shapes(const char* request);
PELKO_API char* pelko_site_page(const char* request);

/* Service policies: accounts, bug reports, bug hunt, usage, updates and uninstall */

/* usage: usage metrics, buckets, dictations, modes, limits and the window event */
PELKO_API char* pelko_usage_metric_add(const char* request);
PELKO_API char* pelko_usage_metric_event(const char* request);
PELKO_API char* pelko_usage_bucket_add(const char* request);
PELKO_API char* pelko_usage_bucket_event(const char* request);
PELKO_API char* pelko_usage_integer(const char* request);
PELKO_API char* pelko_usage_dictation_add(const char* request);
PELKO_API char* pelko_usage_mode_name(const char* request);
PELKO_API char* pelko_usage_mode_names(const char* request);
PELKO_API char* pelko_usage_keyboard_kinds(const char* request);
PELKO_API char* pelko_usage_limits(const char* request);
PELKO_API char* pelko_usage_window_event(const char* request);

/* update_feed: version texts, the update check and the signed update feed */
PELKO_API char* pelko_update_check(const char* request);
PELKO_API char* pelko_update_feed_verify(const char* request);

/* bug_report: report limits, attachments, body and the service's outcome */
PELKO_API char* pelko_bug_report_constants(const char* request);
PELKO_API char* pelko_bug_report_screenshot_check(const char* request);
PELKO_API char* pelko_bug_report_audio_choice(const char* request);
PELKO_API char* pelko_bug_report_json(const char* request);
PELKO_API char* pelko_bug_report_outcome(const char* request);

/* hunt: bug hunt vocabulary, hunter view, report views and input checks */
PELKO_API char* pelko_hunt_constants(const char* request);
PELKO_API char* pelko_hunt_error(const char* request);
PELKO_API char* pelko_hunt_fetch_decision(const char* request);
PELKO_API char* pelko_hunt_me(const char* request);
PELKO_API char* pelko_hunt_reports(const char* request);
PELKO_API char* pelko_hunt_report(const char* request);
PELKO_API char* pelko_hunt_similar(const char* request);
PELKO_API char* pelko_hunt_message_check(const char* request);
PELKO_API char* pelko_hunt_nickname(const char* request);
PELKO_API char* pelko_hunt_similar_query(const char* request);

/* account outcomes, editing, tab copy, site pages and the Google sign-in attempt */
PELKO_API char* pelko_refusal_fields(const char* request);
PELKO_API char* pelko_network_outcome(const char* request);
PELKO_API char* pelko_sign_up_outcome(const char* request);
PELKO_API char* pelko_account_entry_step(const char* request);
PELKO_API char* pelko_account_editing(const char* request);
PELKO_API char* pelko_account_tab_copy(const char* request);
PELKO_API char* pelko_site_pages(const char* request);
PELKO_API char* pelko_google_attempt(const char* request);

/* uninstall: what happens to each kind of data when the program is removed */
PELKO_API char* pelko_uninstall_kinds(const char* request);
PELKO_API char* pelko_uninstall_action(const char* request);
/* ===== terms and hover/subtitles: the rest of subsystems 8 and 10 ===== */

/* replacements: the points between original and corrected text, and timed segments */
PELKO_API char* pelko_replacements_apply_with_offsets(const char* request);
PELKO_API char* pelko_replacements_rebuild_segments(const char* request);

/* term_encoding: recogniser hot words spelled in its own tokens */
PELKO_API char* pelko_term_hotwords_encode(const char* request);

/* term_preset_editing: heard forms as one line, new identifiers, order and permissions of presets */
PELKO_API char* pelko_term_preset_editing_heard_text(const char* request);
PELKO_API char* pelko_term_preset_editing_new_identifier(const char* request);
PELKO_API char* pelko_term_preset_editing_ordered_choices(const char* request);
PELKO_API char* pelko_term_preset_editing_permission(const char* request);
PELKO_API char* pelko_term_preset_safe_identifier(const char* request);

/* phrase_presets: readable unique identifiers of phrase presets */
PELKO_API char* pelko_phrase_preset_identifier(const char* request);

/* phrase_lines: a looked-up phrase line by line */
PELKO_API char* pelko_phrase_lines_blocks(const char* request);
PELKO_API char* pelko_phrase_lines_join(const char* request);

/* term_judge_model: the local judge of doubtful term fixes */
PELKO_API char* pelko_term_judge_model_manifest(const char* request);
PELKO_API char* pelko_term_judge_limits(const char* request);
PELKO_API char* pelko_term_judge_prompt(const char* request);
PELKO_API char* pelko_term_judge_verdict(const char* request);

/* style_groups: long texts in sentence groups within an output budget, and back */
PELKO_API char* pelko_style_groups(const char* request);
PELKO_API char* pelko_style_groups_join(const char* request);

/* styled_selection: restyling instructions and route, the prompt action, styled or plain selections */
PELKO_API char* pelko_style_instruction(const char* request);
PELKO_API char* pelko_style_route(const char* request);
PELKO_API char* pelko_prompt_instruction(const char* request);
PELKO_API char* pelko_styled_selection_choice(const char* request);

/* style_flavor_markdown: style flavours between their Markdown and lines of segments */
PELKO_API char* pelko_style_flavor_parse(const char* request);
PELKO_API char* pelko_style_flavor_render(const char* request);
PELKO_API char* pelko_style_flavor_unescape(const char* request);

/* styled_text: styled text runs as Markdown */
PELKO_API char* pelko_styled_text_markdown(const char* request);
PELKO_API char* pelko_styled_text_body_size(const char* request);
PELKO_API char* pelko_styled_text_join(const char* request);
PELKO_API char* pelko_styled_text_constants(const char* request);

/* term_presets: stored replacements carried into the general preset */
PELKO_API char* pelko_term_preset_migrate_replacements(const char* request);

/* person_agreement: Russian and Ukrainian address and author gender */
PELKO_API char* pelko_person_agreement_apply(const char* request);

/* subtitle_model: the live subtitle model, kept by the caller */
PELKO_API char* pelko_subtitle_model_new(const char* request);
PELKO_API char* pelko_subtitle_model_apply(const char* request);
PELKO_API char* pelko_subtitle_model_constants(const char* request);

/* hover_choice: how much of the text under the pointer the look-up takes */
PELKO_API char* pelko_hover_limits(const char* request);
PELKO_API char* pelko_hover_shorten(const char* request);
PELKO_API char* pelko_hover_same_text(const char* request);
PELKO_API char* pelko_hover_choose(const char* request);

/* hover_settings: the hover look-up's settings record */
PELKO_API char* pelko_hover_settings_default(const char* request);
PELKO_API char* pelko_hover_settings_decode(const char* request);
PELKO_API char* pelko_hover_settings_clamp(const char* request);
PELKO_API char* pelko_hover_settings_encode(const char* request);
PELKO_API char* pelko_hover_settings_limits(const char* request);

/* hover_refiner: the checks of a refined hover translation */
PELKO_API char* pelko_hover_refiner_looks_protected(const char* request);
PELKO_API char* pelko_hover_refiner_script_profile(const char* request);
PELKO_API char* pelko_hover_refiner_script_matches(const char* request);
PELKO_API char* pelko_hover_refinement_message_key(const char* request);

/* word_alternatives: candidate translations of a word, merged and checked */
PELKO_API char* pelko_word_alternatives_check(const char* request);
PELKO_API char* pelko_word_alternatives_merge(const char* request);

/* subtitle_appearance: the live subtitles' settings record */
PELKO_API char* pelko_subtitle_appearance_default(const char* request);
PELKO_API char* pelko_subtitle_appearance_decode(const char* request);
PELKO_API char* pelko_subtitle_appearance_clamp(const char* request);
PELKO_API char* pelko_subtitle_appearance_encode(const char* request);
PELKO_API char* pelko_subtitle_limits(const char* request);

/* subtitle_badge: a subtitle line's language badge, and subtitles after a grant */
PELKO_API char* pelko_subtitle_language_badge(const char* request);
PELKO_API char* pelko_subtitles_enabled_after_grant(const char* request);

/* dictionary_article: a dictionary article laid out field by field */
PELKO_API char* pelko_dictionary_article(const char* request);
/* Translation: language settings, readiness, failures, the local engines and routing */
PELKO_API char* pelko_model_adapter_prompt(const char* request);
PELKO_API char* pelko_llm_sampling(const char* request);
PELKO_API char* pelko_translation_failure(const char* request);
PELKO_API char* pelko_translation_failure_reasons(const char* request);
PELKO_API char* pelko_local_translator_gate(const char* request);
PELKO_API char* pelko_translation_style_default(const char* request);
PELKO_API char* pelko_translation_style_decode(const char* request);
/* the stored form, the same entry as pelko_hover_settings_encode */
PELKO_API char* pelko_translation_style_encode(const char* request);
PELKO_API char* pelko_translation_style_normalize(const char* request);
PELKO_API char* pelko_translation_style_default_targets(const char* request);
PELKO_API char* pelko_translation_style_presets(const char* request);
PELKO_API char* pelko_translation_style_visible_presets(const char* request);
PELKO_API char* pelko_translation_languages_apply(const char* request);
PELKO_API char* pelko_translation_languages_direction(const char* request);
PELKO_API char* pelko_translation_languages_summary(const char* request);
PELKO_API char* pelko_translation_language_readiness(const char* request);
PELKO_API char* pelko_local_engine_admission(const char* request);
PELKO_API char* pelko_local_engine_outcome(const char* request);
PELKO_API char* pelko_translation_download_state_apply(const char* request);
PELKO_API char* pelko_translation_check_same_text(const char* request);
PELKO_API char* pelko_translation_check_spoken_source(const char* request);
PELKO_API char* pelko_markdown_translation_blocks(const char* request);
PELKO_API char* pelko_translation_language_code(const char* request);
PELKO_API char* pelko_translation_target_availability(const char* request);
PELKO_API char* pelko_local_model_keep_choices(const char* request);
PELKO_API char* pelko_local_model_keep_normalize(const char* request);
PELKO_API char* pelko_local_model_is_warm(const char* request);
PELKO_API char* pelko_intelligence_model_selection(const char* request);
PELKO_API char* pelko_apple_verdict_record(const char* request);
PELKO_API char* pelko_apple_verdict(const char* request);
PELKO_API char* pelko_apple_verdicts(const char* request);
PELKO_API char* pelko_translation_route_allowed(const char* request);
PELKO_API char* pelko_translation_pivot_engine_allowed(const char* request);
PELKO_API char* pelko_translation_pivot_merge(const char* request);
PELKO_API char* pelko_translation_routing_step(const char* request);
PELKO_API char* pelko_engine_routing_hedge_delay(const char* request);
PELKO_API char* pelko_engine_routing_hedge_step(const char* request);
PELKO_API char* pelko_engine_routing_should_fall_back_to_apple(const char* request);
PELKO_API char* pelko_interface_languages(const char* request);
PELKO_API char* pelko_interface_language(const char* request);
PELKO_API char* pelko_phrase_language_arbitrate(const char* request);
PELKO_API char* pelko_cyrillic_decisive_language(const char* request);
PELKO_API char* pelko_cyrillic_language_switched(const char* request);
PELKO_API char* pelko_source_language_actively_recognized(const char* request);
PELKO_API char* pelko_source_language_combined_recognition_count(const char* request);
PELKO_API char* pelko_source_language_can_uncheck(const char* request);
PELKO_API char* pelko_source_language_disabled_by_cap(const char* request);
PELKO_API char* pelko_source_language_mutually_excluded_by(const char* request);
PELKO_API char* pelko_source_language_translation_target_after(const char* request);
PELKO_API char* pelko_source_language_translation_target_candidates(const char* request);
PELKO_API char* pelko_source_picker_rows(const char* request);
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
PELKO_API char* pelko_layout_fix_convert(const char* request);
PELKO_API char* pelko_layout_fix_inside_word(const char* request);
PELKO_API char* pelko_layout_fix_candidates(const char* request);
PELKO_API char* pelko_layout_fix_decide(const char* request);
PELKO_API char* pelko_layout_fix_sentence(const char* request);
#include <stdbool.h>
#include <stdint.h>
/* Stores a copy of a language's lexicon image ("en", "ru" or "uk"); false when it is refused, and an
 * earlier lexicon of the language stays. The one entry that takes no JSON. */
PELKO_API bool pelko_layout_fix_lexicon_load(const char* language, const unsigned char* bytes, uint64_t length);
/* layout_fix typo: keep, ask, score or replace a word that stayed in its layout */
PELKO_API char* pelko_layout_fix_typo(const char* request);
/* layout_fix typo_recheck: ask the judge about an automatic typo fix, then replace (with undo) or keep */
PELKO_API char* pelko_layout_fix_typo_recheck(const char* request);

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

/* meetings: speaker grouping, speaker turns and name stems, titles, the speaker model manifest and
   the summary shown */
PELKO_API char* pelko_meeting_speaker_limits(const char* request);
PELKO_API char* pelko_meeting_speakers(const char* request);
PELKO_API char* pelko_meeting_speaker_turns(const char* request);
PELKO_API char* pelko_meeting_speaker_stems(const char* request);
PELKO_API char* pelko_meeting_title(const char* request);
PELKO_API char* pelko_speaker_model_manifest(const char* request);
PELKO_API char* pelko_meeting_displayed_summary(const char* request);

/* summary language check, prose grounding and transcript keywords */
PELKO_API char* pelko_summary_language_ratio(const char* request);
PELKO_API char* pelko_summary_language_check(const char* request);
PELKO_API char* pelko_summary_prose_grounding(const char* request);
PELKO_API char* pelko_summary_keywords(const char* request);

/* recognition_model_update: whether to use or offer the registry's recognition model, and the
   record of the user's answers */
PELKO_API char* pelko_model_update_decision(const char* request);
PELKO_API char* pelko_model_update_answer(const char* request);

/* model_catalog: model ids' direction keys and versions, obsolete installed versions, and the
   merged model catalogue */
PELKO_API char* pelko_model_direction_key(const char* request);
PELKO_API char* pelko_model_obsolete_versions(const char* request);
PELKO_API char* pelko_model_catalog_merge(const char* request);

/* network_endpoints: the service project the install proofs are meant for */
PELKO_API char* pelko_service_project(const char* request);

/* meetings meeting_flow: the end of a running meeting and the flow constants */
PELKO_API char* pelko_meeting_end_policy(const char* request);
PELKO_API char* pelko_meeting_flow_constants(const char* request);

/* meetings meeting_record: the stored meeting record, a line's displayed pieces, the transcript
   export, the way to delete a meeting, an interrupted summary and the meeting list's rows */
PELKO_API char* pelko_meeting_record_decode(const char* request);
PELKO_API char* pelko_meeting_record_normalize(const char* request);
PELKO_API char* pelko_meeting_record_constants(const char* request);
PELKO_API char* pelko_meeting_record_target(const char* request);
PELKO_API char* pelko_meeting_line_pieces(const char* request);
PELKO_API char* pelko_meeting_deletion_route(const char* request);
PELKO_API char* pelko_meeting_markdown(const char* request);
PELKO_API char* pelko_meeting_record_interrupt(const char* request);
PELKO_API char* pelko_meeting_index_entry_decode(const char* request);

/* meetings meeting_detection: calls to offer, silenced and declined calls, the participants' source */
PELKO_API char* pelko_meeting_candidate(const char* request);
PELKO_API char* pelko_meeting_prompt(const char* request);
PELKO_API char* pelko_meeting_detection_constants(const char* request);
PELKO_API char* pelko_meeting_decline_policy(const char* request);
PELKO_API char* pelko_meeting_declined(const char* request);
PELKO_API char* pelko_meeting_resolve_source(const char* request);

/* bug_report_proof: the lines a bug report's install proof signs and the message over them */
PELKO_API char* pelko_bug_report_proof_binding(const char* request);

#ifdef __cplusplus
}
#endif

#endif /* PELKO_CORE_H */
