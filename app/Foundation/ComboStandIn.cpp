/*
 * Chooses between two localised texts by whether a taken combination is given, and puts that
 * combination into the second one.
 */
#include "Foundation/ComboStandIn.h"

namespace ComboStandIn {

QString Text(const Strings& strings, const QString& takenCombo) {
  if (takenCombo.isEmpty()) return strings.get_Item(QStringLiteral("onboarding.tour.noCombo"));
  return strings.get_Item(QStringLiteral("onboarding.tour.takenCombo")).arg(takenCombo);
}

}  // namespace ComboStandIn
