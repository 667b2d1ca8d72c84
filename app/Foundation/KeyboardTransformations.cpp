/*
 * Edits the list of pairs inside a settings JSON. Save reads the list, places the new pair, passes
 * the result through the core's clean-up and checks what came back before it touches the settings;
 * Remove filters the list and writes it without that clean-up. Both rewrite the whole array from
 * parsed pairs, so malformed entries and extra members of a pair do not survive a write.
 */
#include "Foundation/KeyboardTransformations.h"

#include <algorithm>

#include "Foundation/CoreBridge/LayoutFix.h"

using CoreBridge::Json;

namespace {

Json TransformationsJson(const QList<KeyboardTransformations::Pair>& pairs) {
  Json array = Json::array();
  for (const auto& pair : pairs) array.push_back({{"from", pair.From.toStdString()}, {"to", pair.To.toStdString()}});
  return array;
}

}  // namespace

// With sources a, b, c and `replaceKey` b, a new source d gives a, d, c; a new source c is
// refused; a new source b changes only the replacement text.
std::optional<QList<KeyboardTransformations::Pair>> KeyboardTransformations::Placing(const QList<Pair>& pairs, const Pair& pair,
                                                                                     const QString& replaceKey) {
  QList<Pair> placed;
  bool replaced = false;
  for (const Pair& p : pairs) {
    if (p.From != replaceKey) {
      if (p.From == pair.From) return std::nullopt;
      placed.append(p);
    } else if (!replaced) {
      // When several stored pairs share `replaceKey`, the first gives its place to the new pair
      // and the others are dropped.
      placed.append(pair);
      replaced = true;
    }
  }
  if (!replaced) placed.append(pair);
  return placed;
}

QList<KeyboardTransformations::Pair> KeyboardTransformations::Without(const QList<Pair>& pairs, const QString& from) {
  QList<Pair> kept;
  std::copy_if(pairs.begin(), pairs.end(), std::back_inserter(kept), [&](const Pair& p) { return p.From != from; });
  return kept;
}

QList<KeyboardTransformations::Pair> KeyboardTransformations::Pairs(const Json& settings) {
  QList<Pair> pairs;
  const auto found = settings.is_object() ? settings.find("transformations") : settings.end();
  if (found == settings.end() || !found->is_array()) return pairs;
  for (const Json& pair : *found) {
    if (!pair.is_object() || !pair.value("from", Json()).is_string() || !pair.value("to", Json()).is_string()) continue;
    pairs.append({QString::fromStdString(pair["from"].get<std::string>()), QString::fromStdString(pair["to"].get<std::string>())});
  }
  return pairs;
}

KeyboardTransformations::Saved KeyboardTransformations::Save(Json& settings, const QString& from, const QString& to,
                                                             const QString& replaceKey) {
  const auto placed = Placing(Pairs(settings), {from, to}, replaceKey);
  if (!placed) return Saved::Duplicate;
  const QString cleanedText = CoreBridge::LayoutFixSettingsClamp(
      QString::fromStdString(Json{{"transformations", TransformationsJson(*placed)}}.dump()));
  // A text that does not parse becomes a discarded value, which Pairs reads as an empty list, so
  // the answer is NothingLeft.
  const QList<Pair> cleaned = Pairs(Json::parse(cleanedText.toStdString(), nullptr, false));
  // The new pair is looked for by its trimmed source: " brb " counts as kept when the cleaned list
  // holds "brb".
  const QString source = from.trimmed();
  const bool kept = std::any_of(cleaned.begin(), cleaned.end(), [&](const Pair& pair) { return pair.From == source; });
  if (!kept) return Saved::NothingLeft;
  // Tested after the new pair is known to have survived, so a shorter list here means another pair
  // was lost: 5 placed and 4 cleaned leaves the settings as they were.
  if (cleaned.size() < placed->size()) return Saved::WouldDropPairs;
  settings["transformations"] = TransformationsJson(cleaned);
  return Saved::Done;
}

void KeyboardTransformations::Remove(Json& settings, const QString& from) {
  settings["transformations"] = TransformationsJson(Without(Pairs(settings), from));
}
