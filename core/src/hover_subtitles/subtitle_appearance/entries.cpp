/*
 * Offers the subtitle appearance functions as C entry points, each passing one function to a json
 * answer helper. A caller that wants stored values within range has to decode first and then
 * clamp, as the decode entry does not limit numbers.
 */
#include "hover_subtitles/subtitle_appearance/appearance.h"
#include "json/entry.h"
#include "pelko_core.h"

extern "C" {

char* pelko_subtitle_appearance_default(const char*) {
  return pelko::json::answer_constant(pelko::subtitle_appearance::default_appearance);
}

char* pelko_subtitle_appearance_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::subtitle_appearance::decode_appearance);
}

char* pelko_subtitle_appearance_clamp(const char* request) {
  return pelko::json::answer_value(request, pelko::subtitle_appearance::clamp_appearance);
}

char* pelko_subtitle_appearance_encode(const char* request) {
  return pelko::json::answer_value(request, pelko::subtitle_appearance::encode_appearance);
}

char* pelko_subtitle_limits(const char*) {
  return pelko::json::answer_constant(pelko::subtitle_appearance::subtitle_limits);
}

}
