/*
 * Recognises a file name or technical token typed on a Russian or Ukrainian layout by reading the
 * same keys on an English one. file_name_rule accepts the English reading either by its shape or,
 * failing that, by splitting it into pieces with file_name_parts. Both ways then need typed
 * letters that are impossible in their own language and do not read well on the other Cyrillic
 * layout. The result carries the words whose host answers later decide between keeping and
 * replacing.
 */
#include "layout_fix/word/file_name.h"

#include <algorithm>
#include <array>
#include <set>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/word/english_shape.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// Entries must be lower case, because is_file_extension lowers only the word it is given. The
// array size must equal the number of entries: a larger one would leave empty entries, and an
// empty word would then count as an extension.
constexpr std::array<std::string_view, 96> file_extensions = {
    "md",    "txt",  "json", "jsonl", "yaml", "yml",   "toml",   "xml",   "csv",  "tsv",   "html",   "htm",
    "css",   "scss", "sass", "less",  "js",   "jsx",   "ts",     "tsx",   "mjs",  "cjs",   "py",     "ipynb",
    "go",    "rs",   "swift", "java", "kts",  "cpp",   "hpp",    "cc",    "cs",   "php",   "sh",     "zsh",
    "bash",  "fish", "sql",  "log",   "env",  "lock",  "ini",    "cfg",   "conf", "plist", "pdf",    "doc",
    "docx",  "xls",  "xlsx", "ppt",   "pptx", "odt",   "rtf",    "png",   "jpg",  "jpeg",  "gif",    "svg",
    "webp",  "heic", "ico",  "wav",   "mov",  "avi",   "mkv",    "zip",   "gz",   "tgz",   "tar",    "rar",
    "dmg",   "pkg",  "app",  "exe",   "msi",  "vue",   "svelte", "astro", "dart", "lua",   "scala",  "gradle",
    "proto", "graphql", "tf", "nix",  "patch", "diff", "srt",    "vtt",   "epub", "sketch", "fig",   "psd"};

bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Empty parts are kept, so ".env" gives "" and "env"; file_name_parts relies on this to refuse a
// leading, trailing or doubled dot. The parts are views into the given text.
std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool known_english(const std::string& word) {
  return frequency_lookup(en, word) || is_frequent_word(en, text::to_code_points(word)) || is_file_extension(word);
}

bool is_address_char(std::optional<char32_t> c) { return c == U'/' || c == U':' || c == U'@' || c == U'\\'; }

std::optional<char32_t> boundary_char(const DecodedLayout& active, const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto key = parse_boundary_key(*text);
  return key ? key_to_char(active, *key) : std::nullopt;
}

std::u32string letters_of_text(std::u32string_view chars) {
  std::u32string letters;
  std::copy_if(chars.begin(), chars.end(), std::back_inserter(letters), is_letter);
  return letters;
}

// The core keys read well on the other Cyrillic layout: then it is a word typed there, not a name.
bool reads_in_other_cyrillic(const std::vector<DecodedLayout>& layouts, std::uint8_t active_language,
                             std::span<const KeyCode> core) {
  // Searches all layouts of the request, not just those in the language pairs. A missing layout,
  // keys it cannot read and a reading without letters all count as not reading well.
  const std::uint8_t other = active_language == ru ? uk : ru;
  const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const DecodedLayout& l) { return l.language == other; });
  if (layout == layouts.end()) return false;
  const auto reading = layout_chars_of_keys(*layout, core);
  if (!reading) return false;
  const std::u32string letters = letters_of_text(*reading);
  if (letters.empty()) return false;
  const TrigramScore score = word_trigram_score(other, letters);
  return !score.impossible && !score.no_score;
}

}  // namespace

std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
  return out;
}

bool is_file_extension(std::string_view word) {
  const std::string lowered = ascii_lowered(word);
  return std::find(file_extensions.begin(), file_extensions.end(), lowered) != file_extensions.end();
}

std::vector<std::string> camel_case_parts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Cuts before a capital that follows a small letter, and before the last capital of a run when a
  // small letter comes next. In "parseHTTPResponse" the first rule cuts at "H" and the second at
  // "R". An empty text gives one empty part.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const bool after_small = ascii_upper(text[i]) && ascii_lower(text[i - 1]);
    const bool acronym_end =
        ascii_upper(text[i]) && ascii_upper(text[i - 1]) && i + 1 < text.size() && ascii_lower(text[i + 1]);
    if (after_small || acronym_end) {
      parts.emplace_back(text.substr(start, i - start));
      start = i;
    }
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

// A digit or other character outside letters, "_" and "-" refuses the whole text, as does a piece
// of a single letter; empty pieces from "__" are passed over. For "readmeFile.qz" the pieces are
// "readmeFile" and "qz", and the words considered are "readmefile", "readme", "file" and "qz".
std::optional<std::pair<std::vector<TaggedWord>, std::vector<std::string>>> file_name_parts(std::string_view text) {
  std::vector<TaggedWord> checks;
  std::vector<std::string> pieces;
  for (const auto segment : split(text, ".")) {
    const bool name_chars = std::all_of(segment.begin(), segment.end(), [](char c) {
      return ascii_lower(c) || ascii_upper(c) || c == '_' || c == '-';
    });
    if (segment.empty() || !name_chars) return std::nullopt;
    for (const auto piece : split(segment, "_-")) {
      if (piece.empty()) continue;
      if (piece.size() == 1) return std::nullopt;
      pieces.emplace_back(piece);
    }
  }
  std::set<std::string> asked;
  for (const auto& piece : pieces) {
    std::vector<std::string> words{ascii_lowered(piece)};
    for (const auto& part : camel_case_parts(piece)) words.push_back(ascii_lowered(part));
    for (auto& word : words) {
      // Words of one or two letters are not asked about, so "qz" can pass later only by being
      // listed. The set keeps a word that occurs twice from being asked twice.
      if (word.size() == 1 || word.size() == 2 || asked.contains(word) || known_english(word)) continue;
      asked.insert(word);
      checks.emplace_back(en, std::move(word));
    }
  }
  return std::pair{std::move(checks), std::move(pieces)};
}

// Applies outside a terminal, when the active layout is Russian or Ukrainian, is not to be skipped
// and is paired with English. Every failed condition gives nullopt, and the word goes on to the
// other rules.
std::optional<FileNameReading> file_name_rule(const WordRequest& request) {
  if (request.terminal) return std::nullopt;
  const auto pairs = language_pairs_from_layouts(request.pairs);
  const auto keys = parse_key_codes(request.keys);
  if (!pairs || !keys) return std::nullopt;
  const DecodedLayout* active = layout_with_id(request.layouts, request.active);
  if (active == nullptr || (active->language != ru && active->language != uk)) return std::nullopt;
  const auto& skip = request.skip_layouts;
  if (std::find(skip.begin(), skip.end(), active->id) != skip.end()) return std::nullopt;
  const auto partners = partner_language_in_pairs(active->language, *pairs);
  if (std::find(partners.begin(), partners.end(), en) == partners.end()) return std::nullopt;
  const auto pair_layouts = layouts_in_pairs(request.layouts, *pairs);
  // With several English layouts in the pairs the first one supplies the reading.
  const auto english =
      std::find_if(pair_layouts.begin(), pair_layouts.end(), [](const DecodedLayout* l) { return l->language == en; });
  if (english == pair_layouts.end()) return std::nullopt;
  const auto typed = layout_chars_of_keys(*active, *keys);
  const auto reading = layout_chars_of_keys(**english, *keys);
  if (!typed || !reading) return std::nullopt;

  FileNameReading name;
  name.language = active->language;
  std::size_t core_size = keys->size();
  // One final "," or "." is taken as punctuation after the name. On the usual Russian layout those
  // keys give "б" and "ю", so "main.ts," leaves the core "main.ts", the English tail "," and the
  // typed tail "б". The cut counts keys, so it relies on one character for each key in both
  // readings.
  if (!reading->empty() && (reading->back() == U',' || reading->back() == U'.')) {
    --core_size;
    name.english_tail = static_cast<char>(reading->back());
    name.typed_tail = text::to_utf8(typed->substr(core_size));
  }
  const std::u32string typed_core = typed->substr(0, core_size);
  const std::u32string english_core = reading->substr(0, core_size);
  name.typed_core = text::to_utf8(typed_core);
  name.english_core = text::to_utf8(english_core);
  name.boundary_char = boundary_char(*active, request.boundary);
  // Next to an address character the shape alone is not trusted, and the name must pass by its
  // pieces, which also requires a dot. When the shape is accepted, checks and pieces stay empty up
  // to this point.
  if (name.boundary_char == U'@' || is_address_char(boundary_char(*active, request.previous_boundary)) ||
      !english_shape_keeps_typed(active->language, typed_core, english_core)) {
    if (name.english_core.find('.') == std::string::npos) return std::nullopt;
    auto parts = file_name_parts(name.english_core);
    if (!parts) return std::nullopt;
    name.checks = std::move(parts->first);
    name.pieces = std::move(parts->second);
  }
  // Even a good English name is dropped if the typed letters could be a word of the active
  // language.
  const std::u32string letters = letters_of_text(typed_core);
  if (letters.empty() || !word_trigram_score(active->language, letters).impossible) return std::nullopt;
  if (reads_in_other_cyrillic(request.layouts, active->language, std::span(*keys).first(core_size))) return std::nullopt;

  const std::string typed_lower = text::lower_case(name.typed_core);
  const std::string english_lower = text::lower_case(name.english_core);
  // A frequent or listed typed word is left alone, and so is one the user excluded: each never
  // word is compared in lower case with both the typed and the English core.
  if (is_frequent_word(active->language, typed_core) || frequency_lookup(active->language, name.typed_core) ||
      std::any_of(request.never_words.begin(), request.never_words.end(), [&](const std::string& word) {
        const std::string lowered = text::lower_case(word);
        return lowered == typed_lower || lowered == english_lower;
      })) {
    return std::nullopt;
  }
  // The typed core goes to the host as well, because file_name_answer replaces only after an
  // explicit "no" for it.
  TaggedWord own{active->language, lowercase_word_string(typed_core)};
  if (std::find(name.checks.begin(), name.checks.end(), own) == name.checks.end()) name.checks.push_back(std::move(own));
  return name;
}

}  // namespace pelko::layout_fix
