/*
 * Writes a `Value` as compact JSON text, appending to one string while it walks arrays and objects
 * recursively. Floats get a layout of their own, built from the shortest digits that read back as
 * the same double, and keep a fraction or an exponent so that they are not read back as integers.
 */
#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "json/plain_run.h"

namespace pelko::json {
namespace {

void write_text(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (true) {
    // Appends everything up to the next byte that needs an escape in one go. Bytes from 0x80 up
    // are part of such runs, so UTF-8 text passes through unescaped.
    const std::size_t run = plain_run(text.substr(i));
    out.append(text.substr(i, run));
    i += run;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i++]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
  }
  out += '"';
}

template <class Integer>
void write_integer(std::string& out, Integer value) {
  // The longest results, 18446744073709551615 and -9223372036854775808, take 20 characters each,
  // so the conversion cannot run out of room.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void write_value(std::string& out, const Value& value) {
  switch (value.type()) {
    case Value::value_t::null:
    case Value::value_t::discarded:
      out += "null";
      return;
    case Value::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Value::value_t::number_unsigned:
      write_integer(out, value.get<std::uint64_t>());
      return;
    case Value::value_t::number_integer:
      write_integer(out, value.get<std::int64_t>());
      return;
    case Value::value_t::number_float:
      write_float(out, value.get<double>());
      return;
    case Value::value_t::string:
      write_text(out, value.get_ref<const std::string&>());
      return;
    case Value::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value.get_ref<const Value::array_t&>()) {
        if (!first) out += ',';
        first = false;
        write_value(out, element);
      }
      out += ']';
      return;
    }
    case Value::value_t::object: {
      out += '{';
      bool first = true;
      // Walks the map in its own order, so equal objects give identical text.
      for (const auto& [key, member] : value.get_ref<const Value::object_t&>()) {
        if (!first) out += ',';
        first = false;
        write_text(out, key);
        out += ':';
        write_value(out, member);
      }
      out += '}';
      return;
    }
    case Value::value_t::binary:
      break;
  }
  // Reached only by binary values, since every other case returns. Within an entry `run` catches
  // this and answers null.
  throw std::invalid_argument("binary values have no JSON form");
}

}  // namespace

void write_float(std::string& out, double value) {
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The shortest round-trip digits, read off the scientific form "d.ddde±XX".
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  // Tests the character, not the number, so negative zero keeps its sign and comes out as -0.0.
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits(1, mantissa.front());
  // Skips the first digit and the point; a one-digit mantissa such as that of 5e+00 has neither
  // point nor further digits.
  if (mantissa.size() > 2) digits.append(mantissa.substr(2));
  int exponent = 0;
  // Starts after the sign, because `from_chars` does not accept a plus; the next line puts a minus
  // back.
  std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), exponent);
  if (scientific[e + 1] == '-') exponent = -exponent;

  // Exponents from -5 to 15 are written out in full: 1e-5 gives 0.00001, but 1e-6 stays 1e-6 and
  // 1e16 becomes 1e+16.
  if (exponent < -5 || exponent > 15) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "e-" : "e+";
    write_integer(out, std::abs(exponent));
  } else if (exponent < 0) {
    out += "0.";
    // The "0." already accounts for one place, so 2.5e-03 needs two zeros and gives 0.0025.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
    // Digits that end before the decimal point are padded: 1.5e+03 has digits 15 and four integer
    // places, giving 1500.0. Otherwise the point falls inside them: 1.25e+01 gives 12.5.
    if (digits.size() <= integer_digits) {
      out += digits;
      out.append(integer_digits - digits.size(), '0');
      out += ".0";
    } else {
      out.append(digits, 0, integer_digits);
      out += '.';
      out.append(digits, integer_digits, std::string::npos);
    }
  }
}

std::string write(const Value& value) {
  std::string out;
  write_value(out, value);
  return out;
}

}  // namespace pelko::json
