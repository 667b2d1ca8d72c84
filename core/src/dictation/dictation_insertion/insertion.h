#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelko::dictation_insertion {

// How the program's insertion of dictated text ended.
enum class InsertionResult { pasted, clipboard_only, blocked_by_secure_input, failed };

inline constexpr std::string_view insertion_result_names[] = {"pasted", "clipboardOnly", "blockedBySecureInput",
                                                              "failed"};

struct InsertionFeedback {
  std::optional<std::string_view> hud_message_key;  // none shows no message
  bool remembers_text = false;                       // the text becomes the last dictation
  std::optional<InsertionResult> delivered;          // pasted or clipboard only; none when not delivered
};

InsertionFeedback insertion_feedback(InsertionResult result, bool has_paste_last_hotkey);

// Timings by which the program confirms a paste by re-reading the field.
inline constexpr std::uint64_t paste_restore_delay_milliseconds = 250;
inline constexpr std::uint64_t paste_step_milliseconds = 100;
inline constexpr std::uint64_t paste_attempts = 15;

struct Selection {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// The selection to restore after text was inserted at the end of the field: a caret that stood at
// the end of the old text moves to the end of the new one; anything else stays.
Selection end_insert_selection(Selection before, std::uint64_t old_length, std::uint64_t inserted_length);

}  // namespace pelko::dictation_insertion
