#include "Dictation/SubtitleFramePlacement.h"

#include <QtCore/QLocale>

#include <cmath>

namespace SubtitleFramePlacement {

bool Display::operator==(const Display& other) const {
  return WorkingArea == other.WorkingArea &&
         (Scaling == other.Scaling || (std::isnan(Scaling) && std::isnan(other.Scaling)));
}

QString Display::ToString() const {
  return QStringLiteral("Display { WorkingArea = ") + WorkingArea.ToString() + QStringLiteral(", Scaling = ") +
         QString::number(Scaling, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" }");
}

}  // namespace SubtitleFramePlacement
