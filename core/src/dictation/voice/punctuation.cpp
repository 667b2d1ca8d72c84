#include "dictation/voice/punctuation.h"

#include <string.h>

#include <algorithm>

#include "text/code_points.h"
#include "text/unicode.h"
#include "dictation/voice/editing.h"

namespace pelko::voice {
namespace {

enum class Kind { plain, line, dash };

struct InsertionCommand {
  std::u32string phrase;
  std::string phrase_bytes;  // for the quick test whether it is spoken at all
  std::u32string insertion;
  Kind kind;
  bool may_be_plain_word;  // "точка" and "разделитель" stay words before a lower-case word
};

bool is_dash(char32_t c) { return c == U'-' || c == U'\u2013' || c == U'\u2014'; }

Kind kind_of(std::string_view insertion) {
  if (insertion.find('\n') != std::string_view::npos) return Kind::line;
  if (insertion == "\u2014") return Kind::dash;
  return Kind::plain;
}

// The dash kind takes the place of a dash typed before or after the phrase.
std::size_t replace_typed_dash(KeyedText& out, const KeyedText& text, std::size_t end) {
  std::size_t kept = out.size();
  while (kept > 0 && text::is_white_space(out.chars[kept - 1])) --kept;
  if (kept > 0 && is_dash(out.chars[kept - 1])) out.resize(kept - 1);
  std::size_t next = end;
  while (next < text.size() && text::is_white_space(text.chars[next])) ++next;
  return next < text.size() && is_dash(text.chars[next]) ? next + 1 : end;
}

KeyedText apply_insertion(const KeyedText& text, const InsertionCommand& command,
                          const std::vector<std::u32string>& phrases) {
  KeyedText out;
  out.chars.reserve(text.size());
  out.keys.reserve(text.size());
  std::size_t floor = 0;
  std::size_t s = 0;
  const std::size_t n = command.phrase.size();
  const std::u32string_view keys(text.keys);
  while (s < text.size()) {
    const std::size_t found = std::min(keys.find(command.phrase, s), text.size());
    out.append(text, s, found - s);
    s = found;
    if (s == text.size()) break;
    if (!matches_word_at(text, s, command.phrase)) {
      out.append(text, s++, 1);
      continue;
    }
    const auto mark = trailing_mark_before(out, floor);
    if (!mark && command.may_be_plain_word && followed_by_plain_word(text, s + n, phrases)) {
      out.append(text, s, n);
      s += n;
      continue;
    }
    if (mark && (command.kind != Kind::line || out.chars[*mark] == U',')) out.erase(*mark);
    if (command.kind == Kind::dash) {
      s = replace_typed_dash(out, text, s + n);
    } else {
      if (!out.empty() && is_space_or_tab(out.chars.back())) out.resize(out.size() - 1);
      s += n;
      if (s < text.size() && is_mark(text.chars[s])) ++s;
      if (command.kind == Kind::line && s < text.size() && is_space_or_tab(text.chars[s])) ++s;
    }
    out.append(command.insertion);
    floor = out.size();
  }
  return out;
}

// In a run of marks only the last comma stays, and a doubled ".", "!" or "?" becomes single.
std::u32string collapse_mark_runs(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t s = 0;
  while (s < text.size()) {
    if (!is_mark(text[s])) {
      out += text[s++];
      continue;
    }
    std::size_t end = s;
    while (end < text.size() && is_mark(text[end])) ++end;
    std::u32string run;
    for (std::size_t i = s; i < end; ++i) {
      if (text[i] != U',' || i + 1 == end) run += text[i];
    }
    if (run.size() == 2 && run[0] == run[1] && (run[0] == U'.' || run[0] == U'!' || run[0] == U'?')) run.resize(1);
    out += run;
    s = end;
  }
  return out;
}

// A command list made ready for matching.
struct PreparedCommands {
  std::vector<std::u32string> phrases;  // of every enabled command, deletions included
  std::vector<InsertionCommand> insertions;
  std::vector<DeletionCommand> deletions;
  std::vector<std::string> deletion_phrase_bytes;
};

// Keys cut to one byte each (the low byte of the character). A byte search over them finds every
// place a phrase is spoken, and seldom a false one, which the matching itself then rejects: it
// rules most phrases out long before the matching would.
std::string key_bytes(std::u32string_view keys) {
  std::string bytes(keys.size(), '\0');
  std::transform(keys.begin(), keys.end(), bytes.begin(), [](char32_t c) { return static_cast<char>(c); });
  return bytes;
}

bool spoken(std::string_view keys, std::string_view phrase) {
  return memmem(keys.data(), keys.size(), phrase.data(), phrase.size()) != nullptr;
}

// Phrases compare by their characters' lower-case keys; for the fixed phrases that name a
// deletion or a word-like command, keys and full lower-casing agree.
PreparedCommands prepare(const VoiceCommands& commands) {
  PreparedCommands prepared;
  for (const auto& command : commands) {
    if (!command.enabled) continue;
    std::u32string phrase = phrase_keys(command.spoken);
    if (phrase.empty()) continue;
    prepared.phrases.push_back(phrase);
    const std::string lowered = text::to_utf8(phrase);
    if (const auto deletion = deletion_of(lowered)) {
      prepared.deletion_phrase_bytes.push_back(key_bytes(phrase));
      prepared.deletions.push_back({std::move(phrase), *deletion});
    } else {
      std::string bytes = key_bytes(phrase);
      prepared.insertions.push_back({std::move(phrase), std::move(bytes), text::to_code_points(command.insertion),
                                     kind_of(command.insertion), lowered == "точка" || lowered == "разделитель"});
    }
  }
  return prepared;
}

std::string apply_prepared(std::string_view request_text, const PreparedCommands& commands) {
  KeyedText text(request_text);
  const std::u32string original = text.chars;
  std::string keys = key_bytes(text.keys);
  for (const auto& command : commands.insertions) {
    if (!spoken(keys, command.phrase_bytes)) continue;
    text = apply_insertion(text, command, commands.phrases);
    keys = key_bytes(text.keys);
  }
  if (std::any_of(commands.deletion_phrase_bytes.begin(), commands.deletion_phrase_bytes.end(),
                  [&](const std::string& phrase) { return spoken(keys, phrase); })) {
    text = apply_deletion_commands(text, commands.deletions, commands.phrases);
  }
  if (text.chars == original) return std::string(request_text);
  return text::to_utf8(collapse_mark_runs(text.chars));
}

}  // namespace

std::string apply_voice_punctuation(std::string_view text, const VoiceCommands& commands) {
  return apply_prepared(text, prepare(commands));
}

std::string apply_default_voice_punctuation(std::string_view text) {
  static const PreparedCommands built_in = prepare(default_voice_commands());
  return apply_prepared(text, built_in);
}

}  // namespace pelko::voice
