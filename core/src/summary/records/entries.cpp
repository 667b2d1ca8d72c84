/*
 * C entry points that return the constants of the summary records or decode one record, passing
 * the whole request value to its decoder.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/records/records.h"

namespace pelko::summary {
namespace {

using json::Value;

// Adapts decode_fact_layer, which takes a pointer so that it can also accept no layer.
Value fact_layer_answer(const Value& request) { return decode_fact_layer(&request); }

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_types_constants(const char*) {
  return pelko::json::answer_constant(pelko::summary::summary_types_constants);
}

char* pelko_summary_fact_layer_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::summary::fact_layer_answer);
}

char* pelko_summary_job_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::summary::decode_summary_job);
}

// Clamping shares the job decoder, which already limits the chunk counts.
char* pelko_summary_job_clamp(const char* request) {
  return pelko::json::answer_value(request, pelko::summary::decode_summary_job);
}

char* pelko_summary_rendered_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::summary::decode_rendered_summary);
}

}
