/*
 * Wraps libsodium's Ed25519 for keys kept as 32-byte seeds. PublicKeyFor and Sign expand the seed
 * into a short-lived SecretKey for the length of one call, while Verify needs just the public key.
 * Malformed seeds and public keys throw, but a signature that does not match is an ordinary false.
 */
#include "Web/BouncySigning.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace {

const unsigned char* Bytes(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.constData()); }

void RequireSeed(const QByteArray& seed) {
  // libsodium takes a bare pointer and reads 32 bytes from it, so a shorter array would be read
  // past its end.
  if (seed.size() != crypto_sign_SEEDBYTES) throw std::invalid_argument("seed: an Ed25519 seed is 32 bytes");
}

// The expanded secret key of a seed, wiped when it goes.
struct SecretKey {
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> bytes{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
  explicit SecretKey(const QByteArray& seed) {
    RequireSeed(seed);
    // Calling this repeatedly is fine: it answers 1 when already initialised, and only a negative
    // result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    crypto_sign_seed_keypair(publicKey.data(), bytes.data(), Bytes(seed));
  }
  // sodium_memzero is used because a plain memset just before destruction may be optimised away.
  ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
};

}  // namespace

namespace BouncySigning {

QByteArray PublicKeyFor(const QByteArray& seed) {
  const SecretKey key(seed);
  return QByteArray(reinterpret_cast<const char*>(key.publicKey.data()), static_cast<qsizetype>(key.publicKey.size()));
}

QByteArray Sign(const QByteArray& seed, const QByteArray& message) {
  const SecretKey key(seed);
  QByteArray signature(crypto_sign_BYTES, '\0');
  // The length output is null because an Ed25519 signature is always 64 bytes, the size of the
  // buffer above.
  crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, Bytes(message),
                       static_cast<unsigned long long>(message.size()), key.bytes.data());
  return signature;
}

bool Verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
  // The size is tested first, since the point check reads 32 bytes whatever the array holds.
  if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || crypto_core_ed25519_is_valid_point(Bytes(publicKey)) != 1) {
    throw std::invalid_argument("publicKey: not an Ed25519 public key");
  }
  if (signature.size() != crypto_sign_BYTES) return false;
  return crypto_sign_verify_detached(Bytes(signature), Bytes(message), static_cast<unsigned long long>(message.size()),
                                     Bytes(publicKey)) == 0;
}

}  // namespace BouncySigning
