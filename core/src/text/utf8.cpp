#include "text/utf8.h"

#include <simdjson.h>

namespace pelko::text {

// simdjson's validator accepts exactly the well-formed sequences of the Unicode standard (no
// overlong forms, surrogates or code points past U+10FFFF) and checks many bytes at a time, which
// matters for text that is mostly not ASCII.
bool is_valid_utf8(std::string_view bytes) { return simdjson::validate_utf8(bytes.data(), bytes.size()); }

}  // namespace pelko::text
