#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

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
};
