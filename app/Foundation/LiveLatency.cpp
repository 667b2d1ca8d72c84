#include "Foundation/LiveLatency.h"

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreRefusedException.h"

namespace {

const QString entry = QStringLiteral("pelko_subtitle_appearance_default");

double Seconds(const nlohmann::json& defaults, const char* member) {
  const auto found = defaults.find(member);
  if (found == defaults.end() || !found->is_number()) {
    throw CoreRefusedException::MissingField(entry, QString::fromUtf8(member), QString());
  }
  return found->get<double>();
}

}  // namespace

LiveLatency::Pair LiveLatency::Read(const QString& subtitleAppearanceDefault) {
  const auto defaults = nlohmann::json::parse(subtitleAppearanceDefault.toStdString(), nullptr, false);
  if (!defaults.is_object()) throw CoreRefusedException(entry, QString());
  const double silence = Seconds(defaults, "vadSilenceSeconds");
  return Pair{silence, Seconds(defaults, "maxPhraseSeconds")};
}

LiveLatency::Pair LiveLatency::Defaults() {
  static const Pair defaults = Read(CoreBridge::SubtitleAppearanceDefault());
  return defaults;
}

LiveLatency::Pair LiveLatency::Effective(const Pair& defaults, std::optional<double> silenceOverride,
                                         std::optional<double> phraseOverride, bool firstSwitch, bool secondSwitch) {
  Pair effective = defaults;
  if (!firstSwitch || !secondSwitch) return effective;
  if (silenceOverride && *silenceOverride > 0) effective.SilenceSeconds = *silenceOverride;
  if (phraseOverride && *phraseOverride > 0) effective.MaxPhraseSeconds = *phraseOverride;
  return effective;
}
