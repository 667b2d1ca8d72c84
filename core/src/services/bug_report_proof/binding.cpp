/*
 * Builds the text that a bug report's install proof covers. The digests are checked and
 * lower-cased into an ordered list of lines, and the message joins the tag, project, purpose,
 * nonce and those lines. One bad digest gives no binding at all.
 */
#include "services/bug_report_proof/binding.h"

namespace pelko::bug_report_proof {
namespace {

// Marks the bytes as an install proof of this format version; the service holds the same tag.
constexpr std::string_view proof_tag = "pelkovox-proof-1";
constexpr std::string_view purpose = "bug-report";
constexpr std::size_t digest_length = 64;
constexpr std::size_t max_screenshots = 3;

std::optional<std::string> lower_digest(std::string digest) {
  if (digest.size() != digest_length) return std::nullopt;
  for (char& c : digest) {
    // Lower-casing runs first, so the check below needs only one range of letters and both
    // spellings of a digest give the same message.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return digest;
}

// A zero byte precedes each part after the tag, so neighbouring parts do not run together. An
// empty audio line still adds its zero byte, which keeps the number of separators independent of
// whether there is audio. Order and separators are part of the signed bytes.
std::string proof_message(const std::string& project, const std::string& nonce, const std::vector<std::string>& lines) {
  std::string message(proof_tag);
  for (const std::string_view part : {std::string_view(project), purpose, std::string_view(nonce)}) {
    message += '\0';
    message += part;
  }
  for (const std::string& line : lines) {
    message += '\0';
    message += line;
  }
  return message;
}

}  // namespace

std::optional<Binding> proof_binding(const std::string& project, const std::string& nonce, const std::string& report,
                                     const std::optional<std::string>& audio, const std::vector<std::string>& screenshots) {
  if (project.empty() || nonce.empty() || screenshots.size() > max_screenshots) return std::nullopt;
  std::vector<std::string> digests{report};
  digests.insert(digests.end(), screenshots.begin(), screenshots.end());
  std::vector<std::string> lines;
  for (const std::string& digest : digests) {
    auto lower = lower_digest(digest);
    if (!lower) return std::nullopt;
    lines.push_back(std::move(*lower));
  }
  std::string audio_line;
  if (audio && !audio->empty()) {
    auto lower = lower_digest(*audio);
    if (!lower) return std::nullopt;
    audio_line = std::move(*lower);
  }
  // The report's digest is already in the list, so begin() + 1 is valid. With two screenshots the
  // order becomes report, audio, first, second.
  lines.insert(lines.begin() + 1, std::move(audio_line));
  return Binding{lines, proof_message(project, nonce, lines)};
}

}  // namespace pelko::bug_report_proof
