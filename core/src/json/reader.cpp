/*
 * Parses JSON text by recursive descent into a `Value`. `parse` checks the encoding first, then a
 * `Reader` moves a single position forward through the text, choosing each branch by the next
 * character. Any error throws `Malformed`, which `parse` turns into none, so no partly built value
 * gets out. Numbers keep their kind: unsigned, signed or float.
 */
#include "json/reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "json/plain_run.h"
#include "text/utf8.h"

namespace pelko::json {
namespace {

// Thrown from any depth of the descent and caught in `parse`; it carries no detail because the
// caller learns only that there is no value.
struct Malformed {};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  Value document() {
    skip_white_space();
    Value value = this->value(0);
    skip_white_space();
    // Text left over after the value makes the whole document malformed, as in "1 2".
    if (at_ != text_.size()) throw Malformed{};
    return value;
  }

 private:
  // A view, not a copy: the text has to outlive the reader.
  std::string_view text_;
  // Never passes the size of the text, which keeps the `substr` calls in range and the subtraction
  // in `hex4` from wrapping.
  std::size_t at_ = 0;

  bool at_end() const { return at_ == text_.size(); }
  // The zero character stands for the end and matches no character the grammar looks for, so
  // callers can compare without testing for the end first.
  char peek() const { return at_end() ? '\0' : text_[at_]; }

  void expect(char c) {
    if (peek() != c) throw Malformed{};
    ++at_;
  }

  void skip_white_space() {
    while (!at_end()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++at_;
    }
  }

  // `depth` counts the containers already open around this value. An outermost array is read at
  // depth 1, and scalars add no level.
  Value value(int depth) {
    switch (peek()) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string();
      case 't': literal("true"); return true;
      case 'f': literal("false"); return false;
      case 'n': literal("null"); return nullptr;
      // Takes every other character and the end of the text as well; `number` finds no digits
      // there and throws.
      default: return number();
    }
  }

  void literal(std::string_view word) {
    // Near the end `substr` gives a shorter piece, which compares unequal, so a cut-off "tru" is
    // refused.
    if (text_.substr(at_, word.size()) != word) throw Malformed{};
    at_ += word.size();
  }

  Value object(int depth) {
    // Bounds the recursion, and with it the stack that a deeply nested request can use: level 127
    // is read, level 128 throws.
    if (depth > max_nesting) throw Malformed{};
    expect('{');
    Value result = Value::object();
    auto& members = result.get_ref<Value::object_t&>();
    skip_white_space();
    if (peek() == '}') {
      ++at_;
      return result;
    }
    while (true) {
      skip_white_space();
      // Also refuses a trailing comma: after the comma in {"a":1,} the next character is a brace,
      // not a quotation mark.
      if (peek() != '"') throw Malformed{};
      std::string key = string_contents();
      skip_white_space();
      expect(':');
      skip_white_space();
      add_member(members, std::move(key), value(depth));
      skip_white_space();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect('}');
      return result;
    }
  }

  // The last of duplicate keys wins. Requests mostly arrive with their keys sorted, so a key
  // past the last one goes straight to the end.
  static void add_member(Value::object_t& members, std::string&& key, Value&& member) {
    // An equal key fails this test and takes the other branch, where it overwrites. For
    // {"a":1,"b":2,"a":3}, b is appended after a, then the second a replaces 1 with 3.
    if (members.empty() || std::prev(members.end())->first < key) {
      members.emplace_hint(members.end(), std::move(key), std::move(member));
    } else {
      members.insert_or_assign(std::move(key), std::move(member));
    }
  }

  Value array(int depth) {
    if (depth > max_nesting) throw Malformed{};
    expect('[');
    Value result = Value::array();
    auto& elements = result.get_ref<Value::array_t&>();
    skip_white_space();
    if (peek() == ']') {
      ++at_;
      return result;
    }
    while (true) {
      skip_white_space();
      // After a comma a value must follow, so in [1,] the closing bracket reaches `number` and
      // throws.
      elements.push_back(value(depth));
      skip_white_space();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      expect(']');
      return result;
    }
  }

  Value string() { return Value(string_contents()); }

  std::string string_contents() {
    expect('"');
    std::string out;
    while (true) {
      // Copies whole stretches at once and stops at the first byte needing a decision: a closing
      // quotation mark, a backslash or a control character.
      const std::size_t run = plain_run(text_.substr(at_));
      out.append(text_.substr(at_, run));
      at_ += run;
      if (at_end()) throw Malformed{};
      const char c = text_[at_++];
      if (c == '"') return out;
      if (c != '\\') throw Malformed{};  // a raw control character
      escape(out);
    }
  }

  void escape(std::string& out) {
    if (at_end()) throw Malformed{};
    switch (text_[at_++]) {
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case '/': out += '/'; return;
      case 'b': out += '\b'; return;
      case 'f': out += '\f'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      case 'u': break;
      default: throw Malformed{};
    }
    char32_t unit = hex4();
    // A low surrogate is valid only as the second half of a pair, which the next branch reads.
    if (unit >= 0xDC00 && unit <= 0xDFFF) throw Malformed{};  // a lone low surrogate
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      literal("\\u");
      const char32_t low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) throw Malformed{};
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    text::append_utf8(out, unit);
  }

  char32_t hex4() {
    if (text_.size() - at_ < 4) throw Malformed{};
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') unit |= static_cast<char32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') unit |= static_cast<char32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') unit |= static_cast<char32_t>(c - 'A' + 10);
      else throw Malformed{};
    }
    return unit;
  }

  // May give an empty view; `number` refuses that wherever the grammar demands a digit.
  std::string_view digits() {
    const std::size_t start = at_;
    while (!at_end() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return text_.substr(start, at_ - start);
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  Value number() {
    const std::size_t start = at_;
    const bool negative = peek() == '-';
    if (negative) ++at_;
    const std::string_view integer = digits();
    // Refuses a lone minus sign and leading zeros: "0" passes, "01" does not.
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0')) throw Malformed{};
    std::string_view fraction;
    std::string_view exponent;
    if (peek() == '.') {
      ++at_;
      fraction = digits();
      if (fraction.empty()) throw Malformed{};
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      const std::size_t exponent_start = at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (digits().empty()) throw Malformed{};
      // Keeps its sign, which `below_one` needs to tell tiny from huge.
      exponent = text_.substr(exponent_start, at_ - exponent_start);
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    const bool integral = fraction.empty() && exponent.empty();
    if (integral && !negative) {
      std::uint64_t u;
      // An integer too large for 64 bits falls through to the double below, so
      // 18446744073709551616 becomes a float instead of an error.
      if (std::from_chars(first, last, u).ec == std::errc{}) return Value(u);
    }
    if (integral && negative && integer != "0") {  // -0 stays a float
      std::int64_t i;
      // Likewise, anything below -2^63 falls through and is read as a double.
      if (std::from_chars(first, last, i).ec == std::errc{}) return Value(i);
    }
    double d;
    const auto result = std::from_chars(first, last, d);
    if (result.ec == std::errc{}) return Value(d);
    // Out of range: a magnitude below the smallest double reads as zero, one above the largest
    // makes the text unparsable.
    if (result.ec != std::errc::result_out_of_range || !below_one(integer, fraction, exponent)) {
      throw Malformed{};
    }
    return Value(negative ? -0.0 : 0.0);
  }

  // Whether the literal's magnitude lies below 1, judged by the decimal place of its first
  // significant digit.
  static bool below_one(std::string_view integer, std::string_view fraction, std::string_view exponent) {
    // The power of ten of the first significant digit: 2 for 123, -3 for 0.005. Adding the
    // exponent gives the literal's order of magnitude, so 0.005e-400 lands at -403 and reads as
    // zero, while 1e400 lands at 400 and is refused.
    long long place;
    if (integer != "0") {
      place = static_cast<long long>(integer.size()) - 1;
    } else {
      const std::size_t significant = fraction.find_first_not_of('0');
      if (significant == std::string_view::npos) return true;
      place = -static_cast<long long>(significant) - 1;
    }
    long long power = 0;
    const bool negative_power = !exponent.empty() && exponent[0] == '-';
    for (const char c : exponent) {
      if (c < '0' || c > '9') continue;
      // The cap keeps an exponent of any length from overflowing `power`.
      power = std::min(power * 10 + (c - '0'), 1'000'000'000LL);  // far past any double either way
    }
    return place + (negative_power ? -power : power) < 0;
  }
};

}  // namespace

std::optional<Value> parse(std::string_view text) {
  // Checked once up front, because `string_contents` copies bytes from 0x80 up without looking at
  // them.
  if (!text::is_valid_utf8(text)) return std::nullopt;
  try {
    return Reader(text).document();
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

}  // namespace pelko::json
