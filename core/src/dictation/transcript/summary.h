#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dictation/transcript/record.h"

namespace pelko::transcript {

// One row of the history list.
struct RecordSummary {
  std::size_t phrase_count = 0;
  std::string preview;
  std::string dictation_preview;
  std::optional<std::string> history_label_key;
};

RecordSummary summarise(const TranscriptRecord& record);

// A record as plain text in a display mode (dictations) or language mode (subtitle sessions).
struct RecordText {
  std::string text;
  bool has_text = false;
};

RecordText record_text(const TranscriptRecord& record, std::string_view mode, bool dictation);

}  // namespace pelko::transcript
