/*
 * Answers from ICU's character data, so capitals outside ASCII count too.
 */
#include "replacements/letter_case.h"

#include <unicode/uchar.h>

namespace pelko::replacements {

bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }

}  // namespace pelko::replacements
