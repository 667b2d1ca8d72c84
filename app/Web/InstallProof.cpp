/*
 * Gives a proof-shaped value whose key, device id and signature are fixed texts, keeping only the
 * caller's nonce.
 */
#include "Web/InstallProof.h"

InstallProof InstallProof::NotSigned(const QString& nonce) {
  const QString pem = QStringLiteral("-----BEGIN PUBLIC KEY-----\nНЕТ-ПОДПИСИ\n-----END PUBLIC KEY-----\n");
  const QString notSigned = QStringLiteral("не-подписано");
  return InstallProof{pem, notSigned, notSigned, nonce};
}
