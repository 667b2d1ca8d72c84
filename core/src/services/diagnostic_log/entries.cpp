/*
 * Offers the log's limits and its paging as C functions that answer in JSON.
 */
#include "services/diagnostic_log/log_page.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::diagnostic_log {
namespace {

using json::Keys;
using json::Value;

Value log_limits_answer() { return {{"keepLines", keep_lines}, {"maxBytes", max_bytes}}; }

// The log's lines come with the request, as nothing is kept between pages. To go on, the caller
// passes "nextOffset" back as "offset" while "hasMore" is true.
Value debug_log_page_answer(const Keys& keys) {
  LogPage page = log_page(keys.required<json::TextList>("lines"), keys.required<json::Unsigned>("offset"));
  return {{"hasMore", page.has_more}, {"lines", std::move(page.lines)}, {"nextOffset", page.next_offset}};
}

}  // namespace
}  // namespace pelko::diagnostic_log

extern "C" {

char* pelko_log_limits(const char*) {
  return pelko::json::answer_constant(pelko::diagnostic_log::log_limits_answer);
}

char* pelko_debug_log_page(const char* request) {
  return pelko::json::answer_keys(request, pelko::diagnostic_log::debug_log_page_answer);
}

}
