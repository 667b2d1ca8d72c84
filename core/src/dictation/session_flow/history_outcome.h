#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelko::session_flow {

// How secretary mode was stopped: the HUD's cross, the target going away, a second press.
enum class SecretaryStop { cross, target_gone, second_press };

inline constexpr std::string_view secretary_stop_names[] = {"cross", "targetGone", "secondPress"};

// The outcomes the dictation history stores.
enum class HistoryOutcome { pasted, clipboard_only, cancelled };
inline constexpr std::string_view history_outcome_names[] = {"pasted", "clipboardOnly", "cancelled"};

struct SecretaryPieces {
  std::int64_t recognized = 0;
  std::int64_t inserted = 0;
  std::int64_t clipboard = 0;
};

// The outcome recorded for a finished secretary dictation; none when there is nothing to record.
std::optional<HistoryOutcome> secretary_history_outcome(SecretaryStop stop, SecretaryPieces pieces);

}  // namespace pelko::session_flow
