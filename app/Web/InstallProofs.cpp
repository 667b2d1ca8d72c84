/*
 * Signs one request with the install key: the stored seed yields the public key, and one signature
 * covers audience, purpose, nonce and fields together.
 */
#include "Web/InstallProofs.h"

#include <sodium.h>

#include "Foundation/CoreBridge/SignIn.h"
#include "Web/BouncySigning.h"
#include "Web/InstallKeyMaterial.h"
#include "Web/InstallKeyStore.h"

namespace InstallProofs {

InstallProof Make(const QString& purpose, const QString& nonce, const QStringList& fields) {
  QByteArray seed = InstallKeyStore::Program().EnsureCreated();
  // Set up before the seed is used, so that it is cleared on return and also when a later step
  // throws.
  struct Wipe {
    QByteArray& bytes;
    ~Wipe() { sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size())); }
  } wipe{seed};
  const QByteArray publicKey = BouncySigning::PublicKeyFor(seed);
  const QByteArray message = InstallKeyMaterial::ProofMessage(CoreBridge::ProjectAudience(), purpose, nonce, fields);
  const QString signature = InstallKeyMaterial::Base64Url(BouncySigning::Sign(seed, message));
  return InstallProof{InstallKeyMaterial::Pem(publicKey), InstallKeyMaterial::DeviceId(publicKey), signature, nonce};
}

}  // namespace InstallProofs
