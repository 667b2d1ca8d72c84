#pragma once

#include <QtCore/QStringList>

// The Ed25519 public keys (64 lower-case hexadecimal digits each) that may sign the update feed;
// they pair with the maker's feed-signing key.
namespace UpdateFeedKeys {

QStringList Keys();
// Trusts `keys` in place of the maker's, for the whole process: the tests sign feeds of their own.
// The program itself never calls it; an empty list restores the maker's keys.
void ReplaceForTests(QStringList keys);

}  // namespace UpdateFeedKeys
