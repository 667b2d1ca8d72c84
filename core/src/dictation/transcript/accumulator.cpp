/*
 * Builds the record of where a recognised segment lies in the running text and turns such a record
 * into JSON.
 */
#include "dictation/transcript/accumulator.h"

#include "text/segments.h"

namespace pelko::transcript {

json::Value segment_to_json(const TranscriptSegment& segment) {
  return {{"text", segment.text},         {"textStart", segment.text_start}, {"textLength", segment.text_length},
          {"start", segment.start},       {"duration", segment.duration},    {"confidence", segment.confidence}};
}

std::string_view separator_after(bool running_text_empty) { return running_text_empty ? "" : " "; }

TranscriptSegment appended_segment(std::string text, std::size_t running_length, std::string_view separator,
                                   double start, double duration, double confidence) {
  // Counted before text is moved into the result. After 5 graphemes of running text and a
  // one-space separator, the new segment starts at 6.
  const std::size_t length = text::grapheme_count(text);
  return {std::move(text), running_length + text::grapheme_count(separator), length, start, duration, confidence};
}

}  // namespace pelko::transcript
