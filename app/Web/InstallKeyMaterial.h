#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The encodings of the install key's public half and the bytes an install proof signs.
namespace InstallKeyMaterial {

// Marks signed bytes as an install proof of this format; the service holds the same 16 characters.
inline constexpr char kProofTag[] = "pelkovox-proof-1";

// The DER SubjectPublicKeyInfo of an Ed25519 key: 44 bytes.
QByteArray Spki(const QByteArray& publicKey);
// "PUBLIC KEY" PEM of the SPKI: three lines, each ended by one line feed.
QString Pem(const QByteArray& publicKey);
// The SHA-256 of the SPKI in Base64url: 43 characters.
QString DeviceId(const QByteArray& publicKey);
// The tag, the audience, the purpose, the nonce and each field, joined by NUL characters, as
// UTF-8. A null field adds its NUL and nothing else; nothing follows the last element.
QByteArray ProofMessage(const QString& audience, const QString& purpose, const QString& nonce,
                        const QStringList& fields);
// Base64 with "-" and "_" for "+" and "/", without padding.
QString Base64Url(const QByteArray& bytes);

}  // namespace InstallKeyMaterial
