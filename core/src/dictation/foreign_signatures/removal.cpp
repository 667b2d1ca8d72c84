/*
 * Cuts known credit signatures out of recognised text. Each signature gets its own pass over the
 * keyed text, which copies everything but the matches, and the gaps are tidied only if a pass
 * changed something.
 */
#include "dictation/foreign_signatures/signatures.h"

#include "text/trim.h"
#include "text/unicode.h"
#include "dictation/voice/keyed_text.h"

namespace pelko::foreign_signatures {
namespace {

using voice::KeyedText;

KeyedText without_signature(const KeyedText& work, const std::u32string& signature, const std::u32string& credit) {
  KeyedText out;
  std::size_t s = 0;
  while (s < work.size()) {
    if (!voice::matches_word_at(work, s, signature)) {
      out.append(work, s++, 1);
      continue;
    }
    // Looks back in what was already copied: for "Hi сделал DimaTorzok" `out` ends in "сделал ",
    // so the space and the credit word go and "Hi " is left. At least one white space must
    // separate the two, and the size check keeps the subtraction from wrapping.
    std::size_t kept = out.size();
    while (kept > 0 && text::is_white_space(out.chars[kept - 1])) --kept;
    if (kept < out.size() && kept >= credit.size() && voice::matches_word_at(out, kept - credit.size(), credit)) {
      out.resize(kept - credit.size());
    }
    s += signature.size();
  }
  return out;
}

// Spaces and tabs before a line feed go, other runs of them become one space; two or more line
// feeds become one blank line; the ends are trimmed.
std::string normalise_gaps(std::string_view text) {
  std::string out;
  std::size_t s = 0;
  while (s < text.size()) {
    std::size_t end = s;
    if (text[s] == ' ' || text[s] == '\t') {
      while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
      // A run at the very end still adds a space, which the final trim takes off.
      if (end == text.size() || text[end] != '\n') out += ' ';
    } else if (text[s] == '\n') {
      while (end < text.size() && text[end] == '\n') ++end;
      out += end - s == 1 ? "\n" : "\n\n";
    } else {
      out += text[end++];
    }
    s = end;
  }
  return std::string(text::trim(out, text::is_white_space));
}

}  // namespace

std::string without_foreign_signatures(std::string_view text) {
  const std::u32string credit = voice::phrase_keys(credit_word);
  KeyedText work(text);
  for (const std::string_view signature : foreign_signatures) {
    work = without_signature(work, voice::phrase_keys(signature), credit);
  }
  std::string cleaned = work.utf8();
  // Returning here keeps the user's own spacing in a text that held no signature.
  if (cleaned == text) return cleaned;
  return normalise_gaps(cleaned);
}

}  // namespace pelko::foreign_signatures
