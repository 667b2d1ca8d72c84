#pragma once

#include <QtCore/QString>

// What one signed request carries to prove that it comes from this installation: sent as
// "installPublicKey", "deviceId", "proof" and "nonce".
struct InstallProof {
  QString PublicKeyPem;
  QString DeviceId;
  QString Signature;
  QString Nonce;

  bool operator==(const InstallProof&) const = default;

  // Sent in place of a proof when none could be made: the same shape, visibly unsigned.
  static InstallProof NotSigned(const QString& nonce);
};
