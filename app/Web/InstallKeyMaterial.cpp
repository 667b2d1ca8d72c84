/*
 * Turns a raw Ed25519 public key into its standard encodings and lays out the bytes of a proof.
 * Spki is the base form: Pem wraps it as text and DeviceId hashes it, so changing its bytes would
 * change every device id.
 */
#include "Web/InstallKeyMaterial.h"


#include <stdexcept>

#include "Foundation/Sha256.h"

namespace InstallKeyMaterial {

QByteArray Spki(const QByteArray& publicKey) {
  if (publicKey.size() != 32) throw std::invalid_argument("publicKey: an Ed25519 public key is 32 bytes");
  static const QByteArray prefix = QByteArray::fromHex("302a300506032b6570032100");
  // The fixed 12 bytes plus the 32-byte key make 44.
  return prefix + publicKey;
}

QString Pem(const QByteArray& publicKey) {
  const QString body = QString::fromLatin1(Spki(publicKey).toBase64());
  QString pem = QStringLiteral("-----BEGIN PUBLIC KEY-----\n");
  // 44 bytes give 60 Base64 characters, so the loop runs once.
  for (qsizetype at = 0; at < body.size(); at += 64) pem += body.mid(at, 64) + QLatin1Char('\n');
  return pem + QStringLiteral("-----END PUBLIC KEY-----\n");
}

QString DeviceId(const QByteArray& publicKey) {
  const QByteArray spki = Spki(publicKey);
  Sha256 digest;
  digest.Add(spki.constData(), static_cast<std::size_t>(spki.size()));
  // The hex digest is turned back into 32 raw bytes first; encoding its text would give a longer
  // id.
  return Base64Url(QByteArray::fromHex(digest.Hex().toLatin1()));
}

QByteArray ProofMessage(const QString& audience, const QString& purpose, const QString& nonce,
                        const QStringList& fields) {
  QByteArray message(kProofTag);
  for (const QString* part : {&audience, &purpose, &nonce}) message += '\0' + part->toUtf8();
  for (const QString& field : fields) {
    // The separator is added even for a null field, so positions stay fixed: "a", null, "b" adds
    // NUL a NUL NUL b.
    message += '\0';
    if (!field.isNull()) message += field.toUtf8();
  }
  return message;
}

QString Base64Url(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace InstallKeyMaterial
