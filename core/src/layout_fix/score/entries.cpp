#include <algorithm>
#include <string>

#include "json/entry.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/score/tables.h"
#include "pelko_core.h"

namespace pelko::layout_fix {
namespace {

json::Value abbreviation_lists(const json::Value&) {
  json::Value lists = json::Value::object();
  for (std::uint8_t language = en; language <= uk; ++language) {
    std::vector<std::string> sorted(abbreviation_list(language).begin(), abbreviation_list(language).end());
    std::sort(sorted.begin(), sorted.end());
    lists[std::string(language_code(language))] = sorted;
  }
  return lists;
}

}  // namespace
}  // namespace pelko::layout_fix

extern "C" char* pelko_layout_fix_abbreviation_lists(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::abbreviation_lists);
}
