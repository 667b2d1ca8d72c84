/*
 * Brings words into a form in which they can be compared and answers questions about their
 * letters. Text is UTF-8 and is mostly walked by code point, with next_code_point moving the
 * offset on, which is why those loops have no step of their own. comparison_form is a chain of
 * steps that lean on earlier ones, so their order matters. contains_whole_word compares its
 * arguments as they come, so both should have been through comparison_form for the same language.
 */
#include "hover_subtitles/word_alternatives/forms.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <stdexcept>
#include <vector>

#include "hover_subtitles/hover_refiner/scripts.h"
#include "json/value.h"
#include "text/pieces.h"
#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::word_alternatives {
namespace {

// Folding can change the length as well as the case: "ß" becomes "ss".
std::string case_folded(std::string_view text) {
  icu::UnicodeString folded = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  folded.foldCase(U_FOLD_CASE_DEFAULT);
  std::string out;
  folded.toUTF8String(out);
  return out;
}

bool is_letter(char32_t c) {
  // U+00AA is the first alphabetic character after ASCII, so the property is looked up from there
  // on.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xAA && text::is_alphabetic(c));
}

bool is_lower_case_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xAA && text::is_lowercase(c)); }

bool is_digit(char32_t c) {
  // Other numerals count as well as decimal digits, so "²", "½" and "Ⅳ" pass from U+00B2 on.
  return (c >= '0' && c <= '9') ||
         (c >= 0xB2 && (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0);
}

bool is_east_asian(char32_t c) {
  const std::string_view script = hover_refiner::script_of_char(c);
  return script == "han" || script == "kana" || script == "hangul";
}

// The code must match exactly, so "en-US" has no list and gets nullptr. Entries are in lower case,
// and the caller lowers the word before comparing.
const std::vector<std::string_view>* articles_of(std::string_view language) {
  static const std::vector<std::string_view> en = {"the", "a", "an", "to"};
  static const std::vector<std::string_view> de = {"der", "die", "das", "ein", "eine"};
  static const std::vector<std::string_view> fr = {"le", "la", "les", "un", "une"};
  static const std::vector<std::string_view> es = {"el", "la", "los", "las", "un", "una"};
  static const std::vector<std::string_view> it = {"il", "lo", "la", "gli", "i", "un", "una"};
  static const std::vector<std::string_view> pt = {"o", "a", "os", "as", "um", "uma"};
  static const std::vector<std::string_view> nl = {"de", "het", "een"};
  if (language == "en") return &en;
  if (language == "de") return &de;
  if (language == "fr") return &fr;
  if (language == "es") return &es;
  if (language == "it") return &it;
  if (language == "pt") return &pt;
  if (language == "nl") return &nl;
  return nullptr;
}

// Serbian Cyrillic lower-case letters in Latin.
std::string_view serbian_latin(char32_t c) {
  switch (c) {
    case U'а': return "a";   case U'б': return "b";   case U'в': return "v";  case U'г': return "g";
    case U'д': return "d";   case U'ђ': return "đ";   case U'е': return "e";  case U'ж': return "ž";
    case U'з': return "z";   case U'и': return "i";   case U'ј': return "j";  case U'к': return "k";
    case U'л': return "l";   case U'љ': return "lj";  case U'м': return "m";  case U'н': return "n";
    case U'њ': return "nj";  case U'о': return "o";   case U'п': return "p";  case U'р': return "r";
    case U'с': return "s";   case U'т': return "t";   case U'ћ': return "ć";  case U'у': return "u";
    case U'ф': return "f";   case U'х': return "h";   case U'ц': return "c";  case U'ч': return "č";
    case U'џ': return "dž";  case U'ш': return "š";
    // An empty result tells the caller to keep the character as it is.
    default: return {};
  }
}

}  // namespace

std::string composed(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // The instance belongs to ICU and must not be deleted.
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("no normaliser");
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const icu::UnicodeString normal = nfc->normalize(source, status);
  if (U_FAILURE(status)) throw std::runtime_error("normalisation failed");
  std::string out;
  normal.toUTF8String(out);
  return out;
}

bool is_upper_case_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && text::is_uppercase(c)); }

std::string comparison_form(std::string_view text, std::string_view language) {
  std::string form;
  {
    // Composing comes first so that an accent which is part of a letter is absorbed: "e" with
    // U+0301 becomes "é" and is kept. A U+0301 still standing alone afterwards is a stress mark,
    // as in "за́мок", and is dropped below.
    const std::string normal = composed(text);
    const std::string_view trimmed = text::trim(normal, text::is_white_space);
    for (std::size_t offset = 0; offset < trimmed.size();) {
      const char32_t c = text::next_code_point(trimmed, offset);
      if (c == U'\u0301') continue;
      // A single kind of apostrophe is needed for the French "l'" test further down.
      text::append_utf8(form, c == U'\u2019' || c == U'\u02BC' ? U'\'' : c);
    }
    // A dropped stress mark may leave white space at an end.
    form = std::string(text::trim(std::string_view(form), text::is_white_space));
  }
  // German keeps its case, so "Essen" and "essen" remain different words.
  if (language != "de") form = case_folded(form);
  std::string replaced;
  for (std::size_t offset = 0; offset < form.size();) {
    const char32_t c = text::next_code_point(form, offset);
    text::append_utf8(replaced, c == U'ё' ? U'е' : c == U'Ё' ? U'Е' : c);
  }
  auto words = text::white_space_words(replaced);
  // Two words are required so that an article on its own is not emptied: "the" stays, "the house"
  // becomes "house". One article at most is dropped.
  if (const auto* articles = articles_of(language); articles != nullptr && words.size() >= 2) {
    // German text has not been folded, so "Der Hund" needs this to lose its article.
    const std::string first = text::lower_case(words.front());
    for (const auto article : *articles) {
      if (first == article) {
        words.erase(words.begin());
        break;
      }
    }
  }
  // Joining with one space also evens out longer runs of white space inside the text.
  std::string joined = text::joined(words, " ");
  // "L'eau" has been folded to "l'eau" by now and becomes "eau". A bare "l'" ends up empty, and
  // callers have to expect an empty form.
  if (language == "fr" && joined.starts_with("l'")) joined.erase(0, 2);
  // The prefix test takes in codes with a script or region, such as "sr-Latn".
  if (!language.starts_with("sr")) return joined;
  std::string latin;
  for (std::size_t offset = 0; offset < joined.size();) {
    const std::size_t start = offset;
    const std::string_view letters = serbian_latin(text::next_code_point(joined, offset));
    // "љубав" becomes "ljubav", so both spellings of a word meet; characters without a Latin entry
    // are copied unchanged.
    latin += letters.empty() ? std::string_view(joined).substr(start, offset - start) : letters;
  }
  return latin;
}

std::optional<bool> text_fits_language(std::string_view text, std::string_view language) {
  json::Value counts = json::Value::object();
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    // U+02BC has the alphabetic property and would otherwise be counted as a letter of some
    // script.
    if (!is_letter(c) || c == U'\u02BC' || c == U'\u2019') continue;
    json::Value& count = counts[std::string(hover_refiner::script_of_char(c))];
    // Indexing a new script inserts null, which marks its first letter.
    count = count.is_null() ? 1 : count.get<std::int64_t>() + 1;
  }
  return hover_refiner::script_counts_match_target(counts, language, true, true);
}

bool contains_whole_word(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  // Equality also lets a single Han, Kana or Hangul character match, which the substring rule
  // below would refuse.
  if (text == word) return true;
  std::size_t characters = 0;
  bool east_asian = false;
  // One such character anywhere in the word is enough to choose the substring rule.
  for (std::size_t offset = 0; offset < word.size(); ++characters) east_asian |= is_east_asian(text::next_code_point(word, offset));
  if (east_asian) return characters >= 2 && text.find(word) != text.npos;
  const auto bounds = text::boundaries(text, text::Segmentation::word);
  // Neighbouring boundaries enclose one piece, and the piece must equal the word: "cat" is found
  // in "the cat sat" but not in "concatenate".
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    const std::string_view piece = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
    if (piece != word) continue;
    for (std::size_t offset = 0; offset < piece.size();) {
      // A piece made up of punctuation or space alone is no word, even when it is equal.
      if (text::is_alphanumeric(text::next_code_point(piece, offset))) return true;
    }
  }
  return false;
}

bool looks_like_name_or_number(std::string_view text) {
  bool upper = false;
  bool lower = false;
  const auto bounds = text::boundaries(text, text::Segmentation::grapheme);
  for (std::size_t g = 0; g + 1 < bounds.size(); ++g) {
    const std::string_view grapheme = text.substr(bounds[g], bounds[g + 1] - bounds[g]);
    for (std::size_t offset = 0; offset < grapheme.size();) {
      const char32_t c = text::next_code_point(grapheme, offset);
      if (is_digit(c)) return true;
      if (is_upper_case_letter(c)) {
        // Counting by grapheme lets a first letter with combining marks still be the first
        // character. "eBook" and "DNA" return here, "Paris" does not.
        if (g > 0) return true;
        upper = true;
      }
      lower |= is_lower_case_letter(c);
    }
  }
  // A later capital has already returned, so this is for text such as "A", whose one capital comes
  // with no small letter.
  return upper && !lower;
}

// A space, hyphen or apostrophe is enough to fail, which keeps phrases out of the near-duplicate
// test in the merge.
bool is_plain_alphabetic_word(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    if (!is_letter(c) || is_east_asian(c)) return false;
  }
  return true;
}

std::string strip_vowels(std::string_view text) {
  // Accented Latin vowels are not listed and therefore stay: "café" becomes "cfé".
  constexpr std::u32string_view vowels = U"aeiouyAEIOUYаеёиоуыэюяіїєАЕЁИОУЫЭЮЯІЇЄ";
  std::string stripped;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    if (vowels.find(c) == vowels.npos) text::append_utf8(stripped, c);
  }
  return stripped;
}

}  // namespace pelko::word_alternatives
