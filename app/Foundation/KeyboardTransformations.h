#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreBridge.h"

// The smart keyboard's transformations: text the user types ("From") and what replaces it ("To"),
// kept in order in the settings' "transformations" array. Sources compare ordinally.
class KeyboardTransformations {
 public:
  struct Pair {
    QString From;
    QString To;
    bool operator==(const Pair&) const = default;
  };

  KeyboardTransformations() = delete;

  // The pairs with `pair` in the place of the one whose source is `replaceKey`, or appended when none
  // has it; none when another pair already has the new pair's source (a duplicate).
  static std::optional<QList<Pair>> Placing(const QList<Pair>& pairs, const Pair& pair, const QString& replaceKey);
  // The pairs whose source differs from `from`.
  static QList<Pair> Without(const QList<Pair>& pairs, const QString& from);

  // What `Save` answers.
  enum class Saved { Done = 0, NothingLeft = 1, Duplicate = 2, WouldDropPairs = 3 };
  // The pairs under the settings' "transformations", in saved order; members that are no pair of
  // texts are left out.
  static QList<Pair> Pairs(const CoreBridge::Json& settings);
  // Places the pair (see `Placing`), cleans the list as the core cleans stored settings and
  // writes it back into the settings. Nothing is written when another pair has the source, when
  // the cleaning leaves nothing of the new pair, or when it would drop other pairs. Core failures
  // reach the caller.
  static Saved Save(CoreBridge::Json& settings, const QString& from, const QString& to, const QString& replaceKey);
  // Removes the pair whose source is `from` from the settings.
  static void Remove(CoreBridge::Json& settings, const QString& from);
};
