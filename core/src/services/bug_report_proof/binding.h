#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelko::bug_report_proof {

// What a bug report's install proof signs.
struct Binding {
  std::vector<std::string> lines;
  std::string message;
};

// The signed lines (report digest, audio digest or an empty line when there is none or it is empty, one line per screenshot
// digest, all lower-cased) and the proof message over them; none when the project or the nonce is
// empty, a digest is not 64 hexadecimal digits, or more than three screenshots are named.
std::optional<Binding> proof_binding(const std::string& project, const std::string& nonce, const std::string& report,
                                     const std::optional<std::string>& audio, const std::vector<std::string>& screenshots);

}  // namespace pelko::bug_report_proof
