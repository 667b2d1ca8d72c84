#pragma once

#include <QtCore/QString>

#include <sodium.h>

#include <cstddef>

// A SHA-256 taken over bytes as they pass.
class Sha256 {
 public:
  Sha256();
  void Add(const char* bytes, std::size_t length);
  // 64 lower-case hexadecimal digits; ends the digest.
  QString Hex();

 private:
  crypto_hash_sha256_state state_;
};
