/*
 * Turns a model's answer into facts tied to transcript lines, from either a plain list or a JSON
 * object. Both parsers end in extracted_fact, so the two forms share one shape, and both drop a
 * fact that cannot be tied to a line. The list path splits the answer into lines, reads the
 * bracketed numbers and looks up their ids. The object path cuts out and if needed mends the JSON,
 * then resolves evidence through a LineTable, falling back to a search for the excerpt. None means
 * the answer could not be read, while an empty list means it held no usable facts.
 */
#include "summary/extraction/parse.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "json/keys.h"
#include "json/reader.h"
#include "json/writer.h"
#include "summary/records/records.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::summary {
namespace {

using json::Value;

// The prompts ask for at most three lines per fact; this enforces it in both answer forms.
constexpr std::size_t max_evidence = 3;

std::string_view trim_white(std::string_view text) { return text::trim(text, text::is_white_space); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The first run of ASCII digits as a number; none without digits or past 64 bits.
std::optional<std::uint64_t> first_digit_run(std::string_view text) {
  const auto start = std::find_if(text.begin(), text.end(), is_ascii_digit);
  if (start == text.end()) return std::nullopt;
  std::uint64_t number = 0;
  for (auto it = start; it != text.end() && is_ascii_digit(*it); ++it) {
    const auto digit = static_cast<std::uint64_t>(*it - '0');
    // Tested before multiplying, since unsigned overflow would wrap silently. UINT64_MAX ends in
    // 5, so after its other 19 digits a 5 still passes and a 6 gives none.
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

// Keeps the digits as written, leading zeros included, for lookup as a key; empty when there are
// none, because both searches then stop at the end.
std::string_view first_digit_run_text(std::string_view text) {
  const auto start = std::find_if(text.begin(), text.end(), is_ascii_digit);
  const auto end = std::find_if_not(start, text.end(), is_ascii_digit);
  return text.substr(static_cast<std::size_t>(start - text.begin()), static_cast<std::size_t>(end - start));
}

// The second argument must already be lower case, as only the first is folded. The size test must
// come first, since std::equal takes its length from the first text alone.
bool equals_ascii_case_insensitive(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

// The answer "none" in any dress: backquotes, a final full stop, any letter case.
bool says_none(std::string_view trimmed) {
  const auto no_backquotes = [](std::string_view text) { return text::trim(text, [](char32_t c) { return c == '`'; }); };
  std::string_view text = trim_white(no_backquotes(trimmed));
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  // The second pass is for a full stop outside the backquotes: "`None`." loses its first backquote
  // above, then the stop, and only now the backquote that stood before it.
  text = trim_white(no_backquotes(text));
  return equals_ascii_case_insensitive(text, "none");
}

// The largest numeric endOffset among the lines, which becomes the createdAt of every fact from
// this answer; 0 when no line has one.
double created_at(const Value& lines) {
  double latest = 0;
  for (const auto& line : lines) {
    if (!line.is_object()) continue;
    const auto end = line.find("endOffset");
    if (end != line.end() && end->is_number()) latest = std::max(latest, end->get<double>());
  }
  return latest;
}

// The one place that sets the keys of a fact. Text, subject, owner and the other values are taken
// as given, so callers must have chosen their null or empty defaults.
Value extracted_fact(std::string_view kind, Value text, Value subject, Value owner, Value deadline, Value excerpt,
                     Value evidence, double created) {
  return {{"kind", kind},         {"text", std::move(text)},         {"subjectKey", std::move(subject)},
          {"owner", std::move(owner)}, {"deadline", std::move(deadline)}, {"excerpt", std::move(excerpt)},
          {"evidence", std::move(evidence)}, {"createdAt", created}};
}

// Backquotes count as list marks because the list prompt shows its line form inside them and a
// model may copy them.
bool is_list_mark(char32_t c) { return c == '*' || c == '-' || c == '`' || c == U'\u2022'; }

bool is_fact_text_quote(char32_t c) {
  return c == '"' || c == '\'' || c == '*' || c == '`' || c == U'\u00AB' || c == U'\u00BB' || c == U'\u201C' ||
         c == U'\u201D';
}

// The numbers stand in the order written, with duplicates and out-of-range values still in;
// cited_ids sorts those out. The text is a view into the answer.
struct FactLine {
  std::vector<std::uint64_t> numbers;
  std::string_view text;
};

// One answer line as "[numbers] fact"; none when it is not a fact line.
std::optional<FactLine> read_fact_line(std::string_view line) {
  std::size_t offset = 0;
  const auto skip_white = [&] {
    while (offset < line.size()) {
      // Decoding moves a probe, and offset follows only on a match, so the first other character
      // stays unread.
      std::size_t next = offset;
      if (!text::is_white_space(text::next_code_point(line, next))) break;
      offset = next;
    }
  };
  skip_white();
  while (offset < line.size()) {
    std::size_t next = offset;
    if (!is_list_mark(text::next_code_point(line, next))) break;
    offset = next;
    skip_white();
  }
  // Other lead-ins are not skipped, so "1. [0] Text" is not a fact line.
  if (offset >= line.size() || line[offset] != '[') return std::nullopt;

  FactLine read;
  bool first_group = true;
  // Neighbouring groups are merged: "[0], [2] Text" gives the numbers 0 and 2, because the commas
  // and blanks after each group are skipped before the next "[" is looked for.
  while (offset < line.size() && line[offset] == '[') {
    const auto close = line.find(']', offset);
    if (close == std::string_view::npos) {
      if (first_group) return std::nullopt;
      break;  // the fact text starts at this "["
    }
    std::string_view group = line.substr(offset + 1, close - offset - 1);
    while (true) {
      const auto comma = group.find(',');
      // Each comma-separated piece gives its first digit run, so "[L3, 5-7]" yields 3 and 5. A
      // piece without digits, or with a number past 64 bits, adds nothing.
      if (const auto number = first_digit_run(group.substr(0, comma))) read.numbers.push_back(*number);
      if (comma == std::string_view::npos) break;
      group.remove_prefix(comma + 1);
    }
    first_group = false;
    offset = close + 1;
    while (offset < line.size()) {
      std::size_t next = offset;
      const char32_t c = text::next_code_point(line, next);
      if (c != ',' && !text::is_white_space(c)) break;
      offset = next;
    }
  }
  std::string_view fact = trim_white(line.substr(offset));
  fact = trim_white(text::trim(fact, is_fact_text_quote));
  if (fact.empty()) return std::nullopt;
  read.text = fact;
  return read;
}

// The ids of the first three distinct cited lines; none when a cited line is not one of the window's.
std::optional<Value> cited_ids(const std::vector<std::uint64_t>& numbers, const Value& lines) {
  std::vector<std::uint64_t> kept;
  for (const auto number : numbers) {
    // Stops before looking at further numbers. With ten lines, [0,1,2,99] keeps 0, 1 and 2, while
    // [0,99] loses the whole fact in the loop below.
    if (kept.size() == max_evidence) break;
    if (std::find(kept.begin(), kept.end(), number) == kept.end()) kept.push_back(number);
  }
  if (kept.empty()) return std::nullopt;
  Value ids = Value::array();
  for (const auto number : kept) {
    // The numbers come from the model, so the range test must precede the indexing.
    // parse_list_answer has already made sure that each line is an object.
    if (number >= lines.size()) return std::nullopt;
    const auto& line = lines[number];
    const auto id = line.find("id");
    if (id == line.end() || !id->is_string()) return std::nullopt;
    ids.push_back(*id);
  }
  return ids;
}

// The text from its first "{" to its last "}", read as JSON, mended once when the model's answer
// was cut off after a complete fact.
std::optional<Value> answer_object(const std::string& answer) {
  // Cutting from the first to the last brace drops prose or code fences around the object.
  const auto open = answer.find('{');
  if (open == std::string::npos) return std::nullopt;
  const auto close = answer.rfind('}');
  if (close == std::string::npos || close < open) return std::nullopt;
  const std::string_view text(answer.data() + open, close - open + 1);
  auto parsed = json::parse(text);
  if (!parsed) {
    // The offset just past the last complete fact. Braces and brackets inside strings must not
    // change the depth, hence the small string scanner.
    std::optional<std::size_t> last_fact_end;
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (in_string) {
        // Skips the escaped character, so \" does not end the string.
        if (c == '\\') ++i;
        else if (c == '"') in_string = false;
        continue;
      }
      if (c == '"') in_string = true;
      else if (c == '{' || c == '[') ++depth;
      else if (c == '}' || c == ']') {
        --depth;
        // The outer object is depth 1, a kind array 2 and a fact 3, so a "}" that returns to 2 has
        // closed a fact.
        if (c == '}' && depth == 2) last_fact_end = i + 1;
      }
    }
    if (!last_fact_end) return std::nullopt;
    // Closes the kind array and the outer object. An answer cut off as
    // {"topics":[{"text":"a"},{"te becomes {"topics":[{"text":"a"}]}, losing only the unfinished
    // fact.
    parsed = json::parse(std::string(text.substr(0, *last_fact_end)) + "]}");
    if (!parsed) return std::nullopt;
  }
  if (!parsed->is_object()) return std::nullopt;
  return parsed;
}

// Letters and digits at both ends, single blanks, lower case: the form excerpts are matched in.
std::string match_form(std::string_view text) {
  // Only the ends lose their punctuation: "Move it,  to Friday." becomes "move it, to friday".
  // Excerpt and line text both pass through here, so a change affects both sides of the match
  // alike.
  text = text::trim(text, [](char32_t c) { return !text::is_alphanumeric(c); });
  std::string collapsed;
  bool in_space = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    const char32_t c = text::next_code_point(text, offset);
    if (text::is_white_space(c)) {
      if (!in_space) collapsed += ' ';
      in_space = true;
    } else {
      collapsed.append(text.substr(start, offset - start));
      in_space = false;
    }
  }
  return text::lower_case(collapsed);
}

// Looks up the lines that evidence refers to. ids_ and texts_ run parallel to the request's lines,
// and positions handed out by resolve and holding index all of them.
class LineTable {
 public:
  explicit LineTable(const Value& lines) {
    if (!lines.is_array()) throw json::Refused{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const json::Keys keys(lines[i]);
      ids_.push_back(keys.required<json::Text>("id"));
      texts_.push_back(keys.required<json::Text>("text"));
    }
    for (std::size_t i = 0; i < ids_.size(); ++i) keys_.emplace(std::to_string(i), i);
    for (std::size_t i = 0; i < ids_.size(); ++i) keys_.emplace(ids_[i], i);
  }

  // The line an evidence entry names, by position or id.
  std::optional<std::size_t> resolve(const Value& entry) const {
    if (entry.is_string()) {
      const auto& text = entry.get_ref<const std::string&>();
      if (auto found = find(text)) return found;
      const auto digits = first_digit_run_text(text);
      if (digits.empty()) return std::nullopt;
      return find(std::string(digits));
    }
    if (entry.is_number_unsigned()) return find(std::to_string(entry.get<std::uint64_t>()));
    if (entry.is_number_integer()) return find(std::to_string(entry.get<std::int64_t>()));
    // Looked up by its written form, so it names a line only if that exact text is a position or
    // an id.
    if (entry.is_number_float()) {
      std::string written;
      json::write_float(written, entry.get<double>());
      return find(written);
    }
    return std::nullopt;
  }

  // The first three lines whose text holds the excerpt, in line order.
  std::vector<std::size_t> holding(std::string_view excerpt) {
    const std::string wanted = match_form(excerpt);
    std::vector<std::size_t> found;
    // An empty search text would be found in every line.
    if (wanted.empty()) return found;
    // Filled on first use and then reused, since the match forms are needed only when a fact's
    // cited lines do not resolve. This is why the method is not const.
    if (match_forms_.empty()) {
      for (const auto& text : texts_) match_forms_.push_back(match_form(text));
    }
    for (std::size_t i = 0; i < match_forms_.size() && found.size() < max_evidence; ++i) {
      if (match_forms_[i].find(wanted) != std::string::npos) found.push_back(i);
    }
    return found;
  }

  // Not range-checked; pass only positions obtained from this table.
  const std::string& id(std::size_t position) const { return ids_[position]; }

 private:
  std::optional<std::size_t> find(const std::string& key) const {
    const auto found = keys_.find(key);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
  }

  std::vector<std::string> ids_;
  std::vector<std::string> texts_;
  std::vector<std::string> match_forms_;
  std::unordered_map<std::string, std::size_t> keys_;
};

struct KindArray {
  std::string_view key;
  std::string_view kind;
};

// The keys must match those named in object_instructions. The order here is also the order of the
// facts in the result.
constexpr std::array<KindArray, 5> kind_arrays = {{{"topics", "topic"},
                                                   {"decisions", "decision"},
                                                   {"actions", "action"},
                                                   {"risks", "risk"},
                                                   {"openQuestions", "openQuestion"}}};

// A null pointer means the key is absent; a key holding JSON null still gives a pointer. The value
// belongs to the object and must not outlive it.
const Value* member(const Value& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The elements of one kind array that can be tied to the window's lines.
void parse_extracted_facts(const Value& elements, std::string_view kind, LineTable& table,
                           const std::optional<std::string>& own_name, double created, Value& facts) {
  for (const auto& element : elements) {
    if (!element.is_object()) continue;
    const Value* text = member(element, "text");
    if (text == nullptr || !text->is_string()) continue;

    std::vector<std::size_t> evidence;
    if (const Value* cited = member(element, "evidenceLineIDs")) {
      const auto resolve = [&](const Value& entry) {
        if (evidence.size() == max_evidence) return;
        if (const auto line = table.resolve(entry)) evidence.push_back(*line);
      };
      if (cited->is_array()) {
        for (const auto& entry : *cited) resolve(entry);
      } else {
        resolve(*cited);
      }
    }
    const Value* excerpt = member(element, "excerpt");
    const std::string excerpt_text = excerpt != nullptr && excerpt->is_string() ? excerpt->get<std::string>() : "";
    // The excerpt is searched for only when no cited entry resolved. When one did, the excerpt is
    // passed on without being compared with the line.
    if (evidence.empty()) evidence = table.holding(excerpt_text);
    if (evidence.empty()) continue;

    Value ids = Value::array();
    for (const auto line : evidence) ids.push_back(table.id(line));
    const Value* subject = member(element, "subjectKey");
    const Value* deadline = member(element, "deadline");
    facts.push_back(extracted_fact(
        kind, *text,
        subject != nullptr && subject->is_string() && !subject->get_ref<const std::string&>().empty() ? *subject
                                                                                                      : Value(""),
        kind == "action" ? extracted_owner(member(element, "owner"), own_name) : Value(nullptr),
        deadline != nullptr ? *deadline : Value(nullptr), excerpt_text, std::move(ids), created));
  }
}

}  // namespace

// Tries "me", then the user's own name, then a speaker tag; anything else gives null, so another
// person's name never becomes an owner. "Speaker 02" is lowered, loses its prefix and blank, and
// comes out as "speaker2".
Value extracted_owner(const Value* owner, const std::optional<std::string>& own_name) {
  if (owner == nullptr || !owner->is_string()) return nullptr;
  const auto trimmed = trim_white(owner->get_ref<const std::string&>());
  if (trimmed.empty()) return nullptr;
  if (equals_ascii_case_insensitive(trimmed, "me")) return me_owner;
  if (own_name) {
    const auto name = trim_white(*own_name);
    if (!name.empty() && text::lower_case(trimmed) == text::lower_case(name)) return me_owner;
  }
  std::string lowered(trimmed);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (!lowered.starts_with(speaker_owner_prefix)) return nullptr;
  std::string_view rest = trim_white(std::string_view(lowered).substr(speaker_owner_prefix.size()));
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  // The whole rest must be digits, so "speaker2 and speaker3" gives null rather than the first
  // tag.
  if (rest.empty() || !std::all_of(rest.begin(), rest.end(), is_ascii_digit)) return nullptr;
  const auto number = first_digit_run(rest);
  // Zero is refused because number 0 stands for the user, whose tag is me_owner.
  if (!number || *number == 0) return nullptr;
  return std::string(speaker_owner_prefix) + std::to_string(*number);
}

std::optional<Value> parse_list_answer(const std::string& answer, const Value& lines) {
  const std::string_view trimmed = trim_white(answer);
  // Comes before the check of the lines, so an answer without facts succeeds whatever the lines
  // hold.
  if (trimmed.empty() || says_none(trimmed)) return Value{{"facts", Value::array()}};
  if (!lines.is_array() || !std::all_of(lines.begin(), lines.end(), [](const Value& l) { return l.is_object(); })) {
    return std::nullopt;
  }
  const double created = created_at(lines);
  Value facts = Value::array();
  bool any_fact_line = false;
  std::size_t from = 0;
  while (from <= trimmed.size()) {
    auto end = trimmed.find('\n', from);
    if (end == std::string_view::npos) end = trimmed.size();
    std::string_view line = trimmed.substr(from, end - from);
    // A line ended by "\r\n" leaves its "\r" here. The last line needs no such step, as the whole
    // answer was trimmed.
    if (!line.empty() && line.back() == '\r' && end < trimmed.size()) line.remove_suffix(1);
    from = end + 1;
    const auto fact = read_fact_line(line);
    if (!fact) continue;
    // Set before the citations are checked, so a list whose facts all cite unknown lines gives an
    // empty result, not none.
    any_fact_line = true;
    if (auto ids = cited_ids(fact->numbers, lines)) {
      facts.push_back(extracted_fact("topic", std::string(fact->text), "", nullptr, nullptr, "", std::move(*ids),
                                     created));
    }
  }
  if (!any_fact_line) return std::nullopt;
  return Value{{"facts", std::move(facts)}};
}

std::optional<Value> parse_object_answer(const std::string& answer, const Value& lines, const Value* speaker_names) {
  // Built before the answer is read, so malformed lines are refused even when the answer is
  // unreadable too.
  LineTable table(lines);
  std::optional<std::string> own_name;
  if (speaker_names != nullptr && speaker_names->is_object()) {
    // Key "0" holds the user's own name, which speakers_block presents to the model as "me".
    const auto found = speaker_names->find("0");
    if (found != speaker_names->end() && found->is_string()) own_name = found->get<std::string>();
  }
  const double created = created_at(lines);
  const auto object = answer_object(answer);
  if (!object) return std::nullopt;
  Value facts = Value::array();
  for (const auto& [key, kind] : kind_arrays) {
    // A missing or wrongly typed kind array is passed over, so an object with none of the five
    // keys gives an empty list.
    const Value* elements = member(*object, key);
    if (elements != nullptr && elements->is_array()) {
      parse_extracted_facts(*elements, kind, table, own_name, created, facts);
    }
  }
  return Value{{"facts", std::move(facts)}};
}

}  // namespace pelko::summary
