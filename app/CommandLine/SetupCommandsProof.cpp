/*
 * Signs one proof message and prints the public key, the signature and the values derived from
 * them, then checks that signature in three ways. The seed comes from the command line or from the
 * key store, and the rest follows from it. The exit code is 0 when the three checks hold, and 1
 * when one fails or the stored key cannot be had. A malformed seed leaves the command as an
 * exception instead.
 */
#include <QtCore/QByteArray>

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "CommandLine/CommandReport.h"
#include "CommandLine/SetupCommands.h"
#include "Foundation/CoreBridge/SignIn.h"
#include "Web/BouncySigning.h"
#include "Web/InstallKeyMaterial.h"
#include "Web/InstallKeyStore.h"

namespace {

constexpr int kKeyWidth = 21;
constexpr int kCheckWidth = 29;

QString Verdict(bool yes) { return yes ? QStringLiteral("да") : QStringLiteral("НЕТ"); }

// The seed a "--seed" value spells: 64 hexadecimal digits.
QByteArray SeedFrom(const QString& hex) {
  const QByteArray digits = hex.toLatin1();
  // Checked before decoding because QByteArray::fromHex skips characters that are no hex digits:
  // "zz" and 62 good digits would give 31 bytes without complaint. toLatin1 turns characters
  // outside Latin-1 into "?", which fails here too; an empty value passes this test and falls to
  // the length check.
  const bool allHex = std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!allHex || digits.size() != 2 * InstallKeyStore::kSeedBytes) {
    throw std::invalid_argument("--seed: ожидаются 64 шестнадцатеричные цифры (32 байта)");
  }
  return QByteArray::fromHex(digits);
}

}  // namespace

int SetupCommands::InstallProof(const QStringList& arguments) {
  // The proof is for the person at the console: "--out" is not read.
  CommandReport out(std::nullopt);
  const QString audience = Arg(arguments, QStringLiteral("--project")).value_or(CoreBridge::ProjectAudience());
  const QString purpose = Arg(arguments, QStringLiteral("--purpose")).value_or(QStringLiteral("signup"));
  const QString nonce = Arg(arguments, QStringLiteral("--nonce")).value_or(QStringLiteral("проба-в7-ed25519"));
  out.Labelled(QStringLiteral("библиотека подписи"), kKeyWidth,
               QStringLiteral("libsodium ") + QString::fromLatin1(sodium_version_string()));

  QByteArray seed;
  // A given seed keeps the store out of the run: this installation's key is neither read nor
  // created.
  if (const std::optional<QString> given = Arg(arguments, QStringLiteral("--seed"))) {
    seed = SeedFrom(*given);
    out.Labelled(QStringLiteral("ключ"), kKeyWidth, QStringLiteral("из довода --seed (замер, не эта установка)"));
  } else {
    const InstallKeyStore store = InstallKeyStore::Program();
    try {
      // The state has to be read first: once EnsureCreated has returned, a new key could no longer
      // be told from an old one.
      const bool missing = store.Read().State == InstallKeyState::Missing;
      seed = store.EnsureCreated();
      out.Labelled(QStringLiteral("ключ"), kKeyWidth, missing ? QStringLiteral("заведён сейчас") : QStringLiteral("прочитан прежний"));
    } catch (const std::exception& failure) {
      out.Line(QStringLiteral("ключ установки не прочитан: ") + QString::fromUtf8(failure.what()));
      return 1;
    }
  }

  const QByteArray message = InstallKeyMaterial::ProofMessage(audience, purpose, nonce, {});
  const QByteArray publicKey = BouncySigning::PublicKeyFor(seed);
  const QByteArray signature = BouncySigning::Sign(seed, message);
  out.Labelled(QStringLiteral("открытый ключ"), kKeyWidth, QString::fromLatin1(publicKey.toHex()));
  out.Labelled(QStringLiteral("подпись"), kKeyWidth, QString::fromLatin1(signature.toHex()));
  out.Labelled(QStringLiteral("deviceId"), kKeyWidth, InstallKeyMaterial::DeviceId(publicKey));
  out.Labelled(QStringLiteral("proof"), kKeyWidth, InstallKeyMaterial::Base64Url(signature));
  out.Labelled(QStringLiteral("nonce"), kKeyWidth, nonce);
  // The PEM ends with its own line feed, so an empty line follows it.
  out.Line(InstallKeyMaterial::Pem(publicKey));

  QByteArray damaged = signature;
  // The copy detaches on this write, so `signature` stays whole for the other checks. Only the
  // lowest bit of the first byte flips, 0x3A becoming 0x3B for instance.
  damaged[0] = static_cast<char>(damaged[0] ^ 1);
  // Audience and nonce stay the same, so with the default purpose "signup" the purpose alone tells
  // the two messages apart.
  const QByteArray otherPurpose = InstallKeyMaterial::ProofMessage(audience, QStringLiteral("usage"), nonce, {});
  const bool acceptsOwn = BouncySigning::Verify(publicKey, message, signature);
  const bool rejectsDamaged = !BouncySigning::Verify(publicKey, message, damaged);
  const bool rejectsOtherPurpose = !BouncySigning::Verify(publicKey, otherPurpose, signature);
  out.Labelled(QStringLiteral("свою подпись принял"), kCheckWidth, Verdict(acceptsOwn));
  out.Labelled(QStringLiteral("испорченную отверг"), kCheckWidth, Verdict(rejectsDamaged));
  out.Labelled(QStringLiteral("чужое назначение отверг"), kCheckWidth, Verdict(rejectsOtherPurpose));
  return acceptsOwn && rejectsDamaged && rejectsOtherPurpose ? 0 : 1;
}
