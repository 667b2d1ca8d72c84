#pragma once

#include <string_view>

namespace pelko::sherpa {

// Whether every line of a hot-terms file has the form the engine reads: valid UTF-8 words
// separated by white space, optionally ended by one word ":" + a number (the line's own score);
// no other word holds a colon.
// The engine aborts on any other line, and user terms end up in that file, so the recogniser
// refuses the whole file rather than let one odd term take the program down.
bool usable_hot_terms_line(std::string_view line);
bool usable_hot_terms_file(const char* path);

}  // namespace pelko::sherpa
