#pragma once

#include <QtCore/QByteArray>

// Pure Ed25519 (no context, no pre-hash) over byte sequences: 32-byte seeds and public keys,
// 64-byte signatures.
namespace BouncySigning {

// A seed of another length is an argument error.
QByteArray PublicKeyFor(const QByteArray& seed);
QByteArray Sign(const QByteArray& seed, const QByteArray& message);
// False for a signature that does not check, or is not 64 bytes long; a public key that is not
// a valid curve point is an argument error.
bool Verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

}  // namespace BouncySigning
