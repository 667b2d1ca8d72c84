#include "dictation/session_flow/history_outcome.h"

namespace pelko::session_flow {

std::optional<HistoryOutcome> secretary_history_outcome(SecretaryStop stop, SecretaryPieces pieces) {
  if (pieces.recognized <= 0) return std::nullopt;
  if (pieces.clipboard >= 1) return HistoryOutcome::clipboard_only;
  const bool inserted = pieces.inserted >= 1;
  switch (stop) {
    // Pieces that reached the field were delivered, whether the user or the target ended the run.
    case SecretaryStop::cross:
    case SecretaryStop::target_gone: return inserted ? HistoryOutcome::pasted : HistoryOutcome::cancelled;
    case SecretaryStop::second_press: return inserted ? std::optional(HistoryOutcome::pasted) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pelko::session_flow
