#include "Foundation/Sha256.h"

#include <stdexcept>

Sha256::Sha256() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium не запустился");
  crypto_hash_sha256_init(&state_);
}

void Sha256::Add(const char* bytes, std::size_t length) {
  crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(bytes), length);
}

QString Sha256::Hex() {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state_, digest);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}
