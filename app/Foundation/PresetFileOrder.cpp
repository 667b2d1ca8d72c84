/*
 * Sorts a copy of the given paths and returns it, either by raw UTF-16 units or by ICU's root
 * collation; without a collator the second order throws.
 */
#include "Foundation/PresetFileOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

QStringList PresetFileOrder::Ordinal(QStringList paths) {
  std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  return paths;
}

QStringList PresetFileOrder::Collated(QStringList paths) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) throw std::runtime_error(std::string("сравнение текстов недоступно: ") + u_errorName(status));
  // Stable, so paths the collator finds equal keep the order they came in.
  std::stable_sort(paths.begin(), paths.end(), [&collator](const QString& a, const QString& b) {
    UErrorCode error = U_ZERO_ERROR;
    // QString holds UTF-16, as ICU expects; the lengths are passed, so no terminator is relied on.
    return collator->compare(reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                             reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()), error) ==
           UCOL_LESS;
  });
  return paths;
}
