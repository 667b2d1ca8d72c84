/*
 * Formats a place as one line, with the flag spelled True or False.
 */
#include "Foundation/DataPlace.h"

QString DataPlace::ToString() const {
  return QStringLiteral("DataPlace { Where = ") + Where + QStringLiteral(", InRegistry = ") +
         (InRegistry ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(" }");
}
