/*
 * Answers a JSON request by splitting its required "markdown" text into blocks and returning them,
 * in the order markdown_blocks gives them, as an array of prefix and text pairs.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "translation/markdown_translation/blocks.h"

namespace pelko::markdown_translation {
namespace {

using json::Keys;
using json::Value;

Value blocks_answer(const Keys& keys) {
  Value blocks = Value::array();
  for (auto& block : markdown_blocks(keys.required<json::Text>("markdown"))) {
    blocks.push_back({{"prefix", std::move(block.prefix)}, {"text", std::move(block.text)}});
  }
  return {{"blocks", std::move(blocks)}};
}

}  // namespace
}  // namespace pelko::markdown_translation

extern "C" char* pelko_markdown_translation_blocks(const char* request) {
  return pelko::json::answer_keys(request, pelko::markdown_translation::blocks_answer);
}
