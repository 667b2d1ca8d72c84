#pragma once

#include <QtCore/QString>

#include <memory>
#include <optional>

#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/IDemoLesson.h"

// The lesson that plays a page's visual; none for a visual without one.
namespace DemoLessons {

std::unique_ptr<IDemoLesson> Make(DemoLessonKit& kit, const QString& visual, const std::optional<QString>& builtInTerms);

}  // namespace DemoLessons
