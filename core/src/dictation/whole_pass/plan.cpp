/*
 * Decides by estimated time whether a whole pass is worth running, and falls back to the joined
 * text when it gave nothing usable.
 */
#include "dictation/whole_pass/plan.h"

#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::whole_pass {
bool should_run(const Recording& recording) {
  const bool qualifies =
      !recording.overflowed && recording.audio_seconds > 0 && recording.audio_seconds <= max_audio_seconds;
  if (!qualifies) return false;
  const auto& speed = recording.recognition_seconds_per_audio_second;
  // At 0.1 seconds per audio second, 20 seconds of audio take 2 and fit, while 40 take 4 and
  // don't.
  return !speed || *speed * recording.audio_seconds <= deadline_seconds;
}

Pick pick(std::string joined, const std::optional<std::string>& whole) {
  if (whole) {
    const std::string_view trimmed = text::trim(*whole, text::is_white_space);
    if (!trimmed.empty()) return {std::string(trimmed), Source::whole};
  }
  return {std::move(joined), Source::joined};
}

}  // namespace pelko::whole_pass
