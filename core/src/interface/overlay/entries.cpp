/*
 * Lists the overlay surfaces with their groups and reports how each surface is presented for the
 * abilities a caller states. The choice is made by presentation_for; the code here reads the
 * abilities, asks once per surface and turns the result into its name.
 */
#include "json/entry.h"
#include "translation/languages/language_codes.h"
#include "interface/overlay/presentations.h"
#include "pelko_core.h"

namespace pelko::overlay {
namespace {

using json::Keys;
using json::Value;

Value overlay_surfaces_answer() {
  return {{"floatingOnly", languages::texts_to_json_array(floating_only_surfaces)},
          {"ordinaryDialogs", languages::texts_to_json_array(ordinary_dialog_surfaces)},
          {"presentations", languages::texts_to_json_array(presentation_names)},
          {"surfaces", languages::texts_to_json_array(surface_names)}};
}

Value overlay_presentations_answer(const Keys& keys) {
  // A flag that the request omits reads as false, so an empty request claims no ability and forces
  // no fallback.
  const PlatformAbilities abilities{keys.optional<json::Truth>("canFloatAboveOtherApps", false),
                                    keys.optional<json::Truth>("canShowOrdinaryWindow", false),
                                    keys.optional<json::Truth>("forceFallback", false)};
  Value answer = Value::object();
  // Each surface gets an entry, so the answer has the same keys whatever the abilities are.
  for (const auto surface : surface_names) {
    answer[std::string(surface)] = json::name_of(presentation_names, presentation_for(surface, abilities));
  }
  return answer;
}

}  // namespace
}  // namespace pelko::overlay

extern "C" {

char* pelko_overlay_surfaces(const char*) {
  return pelko::json::answer_constant(pelko::overlay::overlay_surfaces_answer);
}

char* pelko_overlay_presentations(const char* request) {
  return pelko::json::answer_keys(request, pelko::overlay::overlay_presentations_answer);
}

}
