#pragma once

#include "Foundation/CoreBridge.h"

// Hover translation wrappers: how much of a text the look-up takes, how it is shortened, whether
// a copy brought something new, and the checks of a refined translation.
namespace CoreBridge {

struct HoverLimitsRecord {
  std::int32_t SelectionLimit = 5000;
  std::int32_t MatchProbe = 40;
  bool operator==(const HoverLimitsRecord&) const = default;
};

char* pelko_hover_refiner_script_profile(const std::string& request);
char* pelko_hover_refiner_script_matches(const std::string& request);
char* pelko_hover_refiner_looks_protected(const std::string& request);
char* pelko_hover_refinement_message_key(const std::string& request);
char* pelko_hover_same_text(const std::string& request);
char* pelko_hover_shorten(const std::string& request);
char* pelko_hover_limits();

// Whether the refined text is written in the target language's script.
bool HoverScriptMatches(const QString& text, const QString& target);
bool HoverLooksProtected(const QString& value);
QString HoverRefinementMessageKey(const QString& fallback);
bool SameHoverText(const QString& copied, const QString& selection);
QString ShortenHoverText(const QString& text, std::int32_t limit);
HoverLimitsRecord HoverLimits();

}  // namespace CoreBridge
