#pragma once

#include <string>

#include "json/value.h"

namespace pelko::json {

// Compact JSON: keys in ascending byte order, no white space, integers in plain decimal, floats in
// their shortest round-trip form, only '"', '\' and U+0000..U+001F escaped. The escaping keeps
// every NUL out of the text.
std::string write(const Value& value);

// The float notation alone: plain for decimal exponents -5..15 with a digit after the point
// ("3.0", "0.00001"), else "1e+16" / "1.5e-7"; "-0.0"; non-finite values are "null".
void write_float(std::string& out, double value);

}  // namespace pelko::json
