/*
 * Takes two timing values from the core's default subtitle appearance and lets overrides replace
 * them. Read turns a text into a pair or throws, and Defaults keeps the first outcome of Read for
 * the core's own text. Effective works only on the pair its caller passes and does not ask the
 * core.
 */
#include "Foundation/LiveLatency.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <variant>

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
  // Parsing without exceptions gives a discarded value for broken text; that is no object either,
  // so both cases meet the same refusal.
  const auto defaults = nlohmann::json::parse(subtitleAppearanceDefault.toStdString(), nullptr, false);
  if (!defaults.is_object()) throw CoreRefusedException(entry, QString());
  // Read before the phrase length, so when both members are missing the refusal names this one.
  const double silence = Seconds(defaults, "vadSilenceSeconds");
  return Pair{silence, Seconds(defaults, "maxPhraseSeconds")};
}

LiveLatency::Pair LiveLatency::Defaults() {
  // The first answer holds for the whole process, and so does a first refusal: every later caller
  // gets the same failure rather than a second question.
  static const std::variant<Pair, std::exception_ptr> first = []() -> std::variant<Pair, std::exception_ptr> {
    try {
      return Read(CoreBridge::SubtitleAppearanceDefault());
    } catch (...) {
      // Caught inside the initialiser, because an exception that escaped would leave the static
      // uninitialised and the next call would run it again.
      return std::current_exception();
    }
  }();
  if (const auto* failure = std::get_if<std::exception_ptr>(&first)) std::rethrow_exception(*failure);
  return std::get<Pair>(first);
}

LiveLatency::Pair LiveLatency::Effective(const Pair& defaults, std::optional<double> silenceOverride,
                                         std::optional<double> phraseOverride, bool firstSwitch, bool secondSwitch) {
  Pair effective = defaults;
  if (!firstSwitch || !secondSwitch) return effective;
  // The overrides are judged separately: defaults of 0.5 and 8 with a silence override of 0 and a
  // phrase override of 12 give 0.5 and 12.
  if (silenceOverride && *silenceOverride > 0) effective.SilenceSeconds = *silenceOverride;
  if (phraseOverride && *phraseOverride > 0) effective.MaxPhraseSeconds = *phraseOverride;
  return effective;
}
