/*
 * Offers cutting a phrase into lines and joining lines again as two C entry points, each handing
 * its answer function to json::answer_keys.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/phrase_lines/lines.h"

namespace pelko::phrase_lines {
namespace {

using json::Keys;
using json::Value;

Value blocks_answer(const Keys& keys) {
  Value lines = Value::array();
  // Each line owns its text, so the loop does not depend on the request text staying alive, and
  // the texts can be moved into the answer.
  for (auto& line : phrase_lines(keys.required<json::Text>("text"))) {
    lines.push_back({{"text", std::move(line.text)}, {"translatable", line.translatable}});
  }
  return {{"lines", std::move(lines)}};
}

Value join_answer(const Keys& keys) { return {{"text", join_phrase_lines(keys.required<json::TextList>("lines"))}}; }

}  // namespace
}  // namespace pelko::phrase_lines

extern "C" {

char* pelko_phrase_lines_blocks(const char* request) {
  return pelko::json::answer_keys(request, pelko::phrase_lines::blocks_answer);
}

char* pelko_phrase_lines_join(const char* request) {
  return pelko::json::answer_keys(request, pelko::phrase_lines::join_answer);
}

}
