#pragma once

#include <QtCore/QStringList>

// The Ed25519 public keys (64 lower-case hexadecimal digits each) that may sign the update feed;
// they pair with the maker's feed-signing key.
namespace UpdateFeedKeys {

QStringList Keys();

}  // namespace UpdateFeedKeys
