/*
 * Verifies a signed update feed and returns either its version or the reason for rejecting it. The
 * checks run in a fixed order: shape, signature and keys, the signature itself, expiry, then
 * whether the version is newer. The first failure ends the run, so expiry and version are reported
 * only for a feed whose signature has held.
 */
#include "services/update_feed/feed_check.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <vector>

#include "json/keys.h"
#include "services/update_feed/time_value.h"
#include "services/update_feed/versions.h"
#include "text/version_numbers.h"

namespace pelko::update_feed {
namespace {

using json::Value;

FeedVerdict rejection(std::string_view reason) { return {false, std::string(reason)}; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a hex text that must give exactly `size` bytes; none otherwise.
template <std::size_t size>
std::optional<std::array<unsigned char, size>> hex_to_bytes(const Value& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  // The exact length is tested before the loop, which reads two characters per byte without
  // further bounds checks; a 32-byte key needs 64 characters.
  if (text.size() != size * 2) return std::nullopt;
  std::array<unsigned char, size> bytes{};
  for (std::size_t i = 0; i < size; ++i) {
    const int high = hex_digit(text[2 * i]), low = hex_digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "af" gives 10 * 16 + 15 = 175.
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return bytes;
}

using PublicKey = std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>;
using Signature = std::array<unsigned char, crypto_sign_BYTES>;

bool sodium_ready() {
  // Initialised once, on first use. sodium_init returns 1 when the library was already set up, so
  // only a negative result counts as failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::string> non_empty_text(const json::Keys& feed, std::string_view key) {
  auto text = feed.lenient<json::Text>(key, "");
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

// Builds the exact bytes the signature covers: six fields in this order, joined by newlines with
// none at the end. The signing side must build the same text, so a change in order, separators or
// number format makes existing signatures fail. The digest is lower-cased, so the case of its
// letters does not matter.
std::string canonical_payload(std::string_view version, std::string_view channel, std::string_view address,
                              std::uint64_t size, std::string_view sha256, std::string_view expires_at) {
  std::string payload;
  payload.append(version).append("\n").append(channel).append("\n").append(address).append("\n");
  payload.append(std::to_string(size)).append("\n");
  for (const char c : sha256) payload += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  payload.append("\n").append(expires_at);
  return payload;
}

FeedVerdict verify_update_feed(const Value& feed_object, const FeedCheck& check) {
  // A library that cannot start says nothing about the feed, so the call is refused instead of
  // answered with a rejection.
  if (!sodium_ready()) throw json::Refused{};
  const json::Keys feed(feed_object);
  const auto version = non_empty_text(feed, "version");
  const auto channel = non_empty_text(feed, "channel");
  const auto address = non_empty_text(feed, "address");
  const Value* size = feed.find("size");
  const Value* sha256 = feed.find("sha256");
  const Value* expires_at = feed.find("expiresAt");
  // The size must be stored as an unsigned integer: -1 or 5.0 makes the feed malformed.
  if (!version || !channel || !address || size == nullptr || !size->is_number_unsigned() || sha256 == nullptr ||
      !sha256->is_string() || sha256->get_ref<const std::string&>().size() != 64 || expires_at == nullptr ||
      !expires_at->is_string()) {
    return rejection("malformed");
  }
  const std::string payload =
      canonical_payload(*version, *channel, *address, size->get<std::uint64_t>(), sha256->get_ref<const std::string&>(),
                        expires_at->get_ref<const std::string&>());

  const Value* signature_text = feed.find("signature");
  const auto signature = signature_text ? hex_to_bytes<crypto_sign_BYTES>(*signature_text) : std::nullopt;
  if (!signature) return rejection("malformed");

  std::vector<PublicKey> keys;
  for (const Value& element : check.public_keys) {
    const auto key = hex_to_bytes<crypto_sign_PUBLICKEYBYTES>(element);
    // One unreadable key, or one that is not a valid curve point, rejects the whole check, even if
    // another key in the list would match.
    if (!key || crypto_core_ed25519_is_valid_point(key->data()) != 1) return rejection("malformed");
    keys.push_back(*key);
  }
  if (keys.empty()) return rejection("malformed");

  bool verified = false;
  for (const PublicKey& key : keys) {
    const auto* message = reinterpret_cast<const unsigned char*>(payload.data());
    // Zero means the signature holds; one matching key is enough.
    if (crypto_sign_verify_detached(signature->data(), message, payload.size(), key.data()) == 0) {
      verified = true;
      break;
    }
  }
  if (!verified) return rejection("badSignature");

  const auto expires = read_time_value(*expires_at);
  const auto now = read_time_value(check.now);
  if (!expires || !now) return rejection("malformed");
  // The moment of expiry itself already counts as expired.
  if (*now >= *expires) return rejection("expired");

  const auto offered = text::parse_version_numbers(*version);
  const auto current = text::parse_version_numbers(check.current_version);
  if (!offered || !current) return rejection("malformed");
  // Equal versions are rejected too, so an accepted feed is strictly newer than the current
  // version.
  if (compare_version_numbers(*offered, *current) != std::strong_ordering::greater) return rejection("notNewer");
  return {true, *version};
}

}  // namespace pelko::update_feed
