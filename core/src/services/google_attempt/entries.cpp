/*
 * Turns 32 bytes from the caller into a hex secret and the SHA-256 of that secret. No randomness
 * is drawn here: the same bytes give the same answer, so the secret is only as unpredictable as
 * the caller's bytes.
 */
#include <sodium.h>

#include <array>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::google_attempt {
namespace {

using json::Keys;
using json::Value;

constexpr std::size_t attempt_bytes = 32;

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a terminating zero, so 32 bytes need room for 65 characters; the
  // zero is then removed to leave 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

// The lower-case hex SHA-256 of a byte string.
std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return to_hex(digest.data(), digest.size());
}

// The attempt's one-time secret (the caller's random bytes in hex) and the digest of that text.
Value google_attempt_answer(const Keys& keys) {
  const auto numbers = keys.required<json::UnsignedList>("bytes");
  if (numbers.size() != attempt_bytes) throw json::Refused{};
  std::array<unsigned char, attempt_bytes> bytes{};
  for (std::size_t i = 0; i < attempt_bytes; ++i) {
    // Checked before the cast, which would otherwise turn 256 into 0 without notice.
    if (numbers[i] > 255) throw json::Refused{};
    bytes[i] = static_cast<unsigned char>(numbers[i]);
  }
  const std::string secret = to_hex(bytes.data(), bytes.size());
  return {{"secret", secret}, {"secretHash", sha256_hex(secret)}};
}

}  // namespace
}  // namespace pelko::google_attempt

extern "C" {

char* pelko_google_attempt(const char* request) {
  return pelko::json::answer_keys(request, pelko::google_attempt::google_attempt_answer);
}

}
