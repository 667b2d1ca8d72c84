#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::update_feed {

// What the verifier is given beside the feed object itself.
struct FeedCheck {
  std::span<const json::Value> public_keys;  // the elements as they came; each must be a 64-digit hex text
  std::string current_version;
  json::Value now;  // a time value
};

// The check of a signed update feed: the offered version, or why it is not offered
// ("malformed", "badSignature", "expired", "notNewer").
struct FeedVerdict {
  bool ok = false;
  std::string version_or_reason;
};

FeedVerdict verify_update_feed(const json::Value& feed, const FeedCheck& check);

// The bytes a feed's signature covers: version, channel, address, size, the lower-cased sha256
// and expiresAt, joined by line feeds.
std::string canonical_payload(std::string_view version, std::string_view channel, std::string_view address,
                              std::uint64_t size, std::string_view sha256, std::string_view expires_at);

}  // namespace pelko::update_feed
