#include "Foundation/KeyboardTransformations.h"

#include <algorithm>

std::optional<QList<KeyboardTransformations::Pair>> KeyboardTransformations::Placing(const QList<Pair>& pairs, const Pair& pair,
                                                                                     const QString& replaceKey) {
  QList<Pair> placed;
  bool replaced = false;
  for (const Pair& p : pairs) {
    if (p.From != replaceKey) {
      if (p.From == pair.From) return std::nullopt;
      placed.append(p);
    } else if (!replaced) {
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
