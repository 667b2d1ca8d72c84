#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace pelko::meetings {

struct RenderRequest {
  std::string meeting_id;
  std::string preset = "standard";
  std::string language = "en";
  json::Value fact_layer;              // as `decode_fact_layer` gives it
  const json::Value* speaker_names = nullptr;
  double rendered_at = 0;
  bool prose_fallback = false;
  const json::Value* composed = nullptr;
};

// The facts not superseded and not minor, ordered by their earliest evidence.
std::vector<const json::Value*> shown_facts_in_order(const json::Value& facts);

// "05:07" below an hour, "1:05:07" from one hour; whole seconds toward zero, negatives as 0.
std::string clock_label(double seconds);

// The shortest decimal that reads back as the same double, never with an exponent, with ".0"
// when it has no point.
std::string seconds_text(double seconds);

// The RenderedSummary of the layer, or of the composed prose, for one preset and language.
json::Value render_summary(const RenderRequest& request);

}  // namespace pelko::meetings
