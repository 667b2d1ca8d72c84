#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "summary/transcript_chunks/transcript_lines.h"

namespace pelko::summary {

struct ModelPrompt {
  std::string instructions;
  std::string user_message;
};

// "Speakers: me is …, speaker2 is …. <rule>\n\n" from the usable names, or the empty text.
std::string speakers_block(const json::Value* speaker_names);

struct ExtractionRequest {
  std::string output_language;
  std::string detail;
  std::vector<TranscriptLine> lines;
  std::string speakers_block;
};

// The list form: one fact per answer line, led by the cited line numbers.
ModelPrompt list_extraction_prompt(const ExtractionRequest& request, const std::vector<TranscriptLine>& before,
                                   const std::vector<TranscriptLine>& after);

// The object form: one JSON object of five fact arrays.
ModelPrompt object_extraction_prompt(const ExtractionRequest& request, const std::string& preset);

}  // namespace pelko::summary
