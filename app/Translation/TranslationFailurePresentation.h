#pragma once

#include <QtCore/QString>

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"

class Strings;

// Puts the language names into a translation failure message.
namespace TranslationFailurePresentation {

// With a direction in the failure, the message's "%1" and "%2" become the display names of its
// source and target; otherwise the message as it is.
QString Format(const QString& message, const CoreBridge::TranslationFailureRecord& failure, const Strings& strings);

}  // namespace TranslationFailurePresentation
