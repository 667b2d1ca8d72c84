#pragma once

#include <QtCore/QString>

#include "Foundation/Strings.h"

// What a text shows for an action's combination that the user cannot press: the combination that
// another program holds, said to be taken, or else that no combination is set.
namespace ComboStandIn {

QString Text(const Strings& strings, const QString& takenCombo);

}  // namespace ComboStandIn
