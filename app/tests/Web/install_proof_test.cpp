/*
 * Tests the install key from raw Ed25519 signing, through key encoding and the signed message
 * layout, up to finished proofs. The key lives as a DPAPI-protected value in the registry, which
 * the desk fixture's driver stands in for, so tests can plant values or refuse access.
 * InstallProofs::Make reads or creates that key and signs a message built from audience, purpose
 * and nonce. The tests rebuild the same message themselves and verify the signature against it.
 */
#include <gmock/gmock.h>

#include <QtCore/QByteArray>

#include <future>
#include <set>
#include <vector>

#include "Foundation/CoreBridge/SignIn.h"
#include "Foundation/SystemFailureException.h"
#include "Web/BouncySigning.h"
#include "Web/InstallKeyMaterial.h"
#include "Web/InstallKeyStore.h"
#include "Web/InstallProofs.h"
#include "Windows/Dpapi.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"

namespace {

const std::u16string kKeyPath = u"Software\\Pelkovox";
const std::u16string kValue = u"InstallKey";

QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }

// Copies by iterator range, so zero bytes inside the data are kept.
std::vector<BYTE> ProofBytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

class InstallProofTest : public DeskTest {
 protected:
  // Reads the raw registry type and bytes past InstallKeyStore, so a test sees what was really
  // written; empty when there is no value.
  std::optional<std::pair<DWORD, std::vector<BYTE>>> Stored() {
    return driver.RegistryValue(HKEY_CURRENT_USER, kKeyPath, kValue);
  }
  // Runs the call and returns the reason of its refusal. A call that does not throw fails the test
  // here, and an exception of another type passes through to gtest, which fails the test as well.
  static QString RefusalOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const SystemFailureException& failure) {
      EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
      return failure.Reason();
    }
    ADD_FAILURE() << "no refusal";
    return {};
  }
};

// RFC 8032, section 7.1, tests 1 to 3.
TEST(BouncySigningTest, FollowsTheRfc8032Vectors) {
  struct Vector {
    const char* seed;
    const char* publicKey;
    const char* message;
    const char* signature;
  };
  const Vector vectors[] = {
      {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
       "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
       "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe"
       "24655141438e7a100b"},
      {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
       "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
       "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302a"
       "eeb00d291612bb0c00"},
      {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
       "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
       "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed2"
       "8dc027beceea1ec40a"},
  };
  for (const Vector& v : vectors) {
    const QByteArray seed = Hex(v.seed), message = Hex(v.message), signature = Hex(v.signature);
    EXPECT_EQ(BouncySigning::PublicKeyFor(seed).toHex(), QByteArray(v.publicKey));
    EXPECT_EQ(BouncySigning::Sign(seed, message).toHex(), QByteArray(v.signature));
    EXPECT_TRUE(BouncySigning::Verify(Hex(v.publicKey), message, signature));
    QByteArray flipped = signature;
    // Changes one bit in the first byte, the smallest change a signature can have.
    flipped[0] = static_cast<char>(flipped[0] ^ 1);
    EXPECT_FALSE(BouncySigning::Verify(Hex(v.publicKey), message, flipped));
    EXPECT_FALSE(BouncySigning::Verify(Hex(v.publicKey), message + 'x', signature));
    // A signature one byte short of 64 answers false, while a seed or public key that cannot be
    // used throws std::invalid_argument.
    EXPECT_FALSE(BouncySigning::Verify(Hex(v.publicKey), message, signature.left(63)));
  }
  EXPECT_THROW(BouncySigning::PublicKeyFor(QByteArray(31, 'x')), std::invalid_argument);
  // y = 2 is not on the curve.
  QByteArray offCurve(32, '\0');
  // Ed25519 stores y in little-endian order, so the first byte is the lowest one.
  offCurve[0] = 2;
  EXPECT_THROW(BouncySigning::Verify(offCurve, "m", QByteArray(64, '\0')), std::invalid_argument);
}

TEST(InstallKeyMaterialTest, EncodesTheKeyAndLaysOutTheMessageByteForByte) {
  const QByteArray publicKey = Hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  // The key gets a fixed 12-byte prefix, 44 bytes in all. That makes 60 Base64 characters, so the
  // PEM body below fits on one line.
  EXPECT_EQ(InstallKeyMaterial::Spki(publicKey).toHex(),
            QByteArray("302a300506032b6570032100d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"));
  const QString pem = InstallKeyMaterial::Pem(publicKey);
  EXPECT_EQ(pem, QStringLiteral("-----BEGIN PUBLIC KEY-----\n"
                                "MCowBQYDK2VwAyEA11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=\n"
                                "-----END PUBLIC KEY-----\n"));
  const QString deviceId = InstallKeyMaterial::DeviceId(publicKey);
  // Unpadded Base64 of 32 bytes takes 43 characters: 256 bits at 6 per character, rounded up.
  EXPECT_EQ(deviceId.size(), 43);
  EXPECT_FALSE(deviceId.contains(QLatin1Char('+')) || deviceId.contains(QLatin1Char('/')) ||
               deviceId.contains(QLatin1Char('=')));
  // Ordinary Base64 gives "+/8=" for these two bytes, so this one value covers both replaced
  // characters and the dropped padding.
  EXPECT_EQ(InstallKeyMaterial::Base64Url(Hex("fbff")), QStringLiteral("-_8"));

  // Parts are joined by zero bytes. The expected length must be given, because a QByteArray built
  // from a bare literal would stop at the first zero: 16 + 1 + 3 + 1 + 5 + 1 + 3 = 30.
  EXPECT_EQ(InstallKeyMaterial::ProofMessage(QStringLiteral("aud"), QStringLiteral("usage"), QStringLiteral("N-1"), {}),
            QByteArray("pelkovox-proof-1\0aud\0usage\0N-1", 30));
  // Null and empty extras both keep their separator, so the position of a field cannot shift:
  // after the nonce come "a", nothing, "b" and nothing, and the message ends with a zero byte.
  EXPECT_EQ(InstallKeyMaterial::ProofMessage(QStringLiteral("aud"), QStringLiteral("bug-report"), QStringLiteral("n"),
                                             {QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("")}),
            QByteArray("pelkovox-proof-1\0aud\0bug-report\0n\0a\0\0b\0", 39));
  // Text goes in as UTF-8, so this one letter adds two bytes.
  EXPECT_EQ(InstallKeyMaterial::ProofMessage(QStringLiteral("aud"), QStringLiteral("signup"), QStringLiteral("ё"), {}),
            QByteArray("pelkovox-proof-1\0aud\0signup\0\xd1\x91", 30));
}

TEST_F(InstallProofTest, TheFirstProofMakesTheKeyAndLaterOnesSignWithIt) {
  // Reading alone must not create a key, otherwise the first proof below would find one already
  // there.
  EXPECT_EQ(InstallKeyStore::Program().Read().State, InstallKeyState::Missing);
  const InstallProof first = InstallProofs::Make(QStringLiteral("usage"), QStringLiteral("N1"));
  const InstallKeyStore::ReadResult stored = InstallKeyStore::Program().Read();
  ASSERT_EQ(stored.State, InstallKeyState::Present);
  ASSERT_TRUE(Stored().has_value());
  EXPECT_EQ(Stored()->first, REG_BINARY);
  const QByteArray blob(reinterpret_cast<const char*>(Stored()->second.data()),
                        static_cast<qsizetype>(Stored()->second.size()));
  EXPECT_FALSE(blob.contains(stored.Seed)) << "the seed is never stored in the clear";

  const InstallProof second = InstallProofs::Make(QStringLiteral("usage"), QStringLiteral("N2"));
  EXPECT_EQ(second.PublicKeyPem, first.PublicKeyPem);
  EXPECT_EQ(second.DeviceId, first.DeviceId);
  // Ed25519 signatures are deterministic, so with the same key and purpose the difference comes
  // from the nonce.
  EXPECT_NE(second.Signature, first.Signature);
  EXPECT_EQ(second.Nonce, QStringLiteral("N2"));
  // A 64-byte signature takes 86 characters in unpadded Base64.
  EXPECT_EQ(first.Signature.size(), 86);
  EXPECT_EQ(first.PublicKeyPem.count(QLatin1Char('\n')), 3);
  EXPECT_FALSE(first.PublicKeyPem.contains(QLatin1Char('\r')));

  const QByteArray publicKey = BouncySigning::PublicKeyFor(stored.Seed);
  EXPECT_EQ(InstallKeyMaterial::DeviceId(publicKey), first.DeviceId);
  const QByteArray signature =
      QByteArray::fromBase64(first.Signature.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  const QString audience = CoreBridge::ProjectAudience();
  // Builds the message anew for a purpose and nonce of choice, so the checks below show that a
  // signature holds for its own purpose and nonce and fails when either is swapped.
  const auto message = [&](const char* purpose, const char* nonce) {
    return InstallKeyMaterial::ProofMessage(audience, QString::fromLatin1(purpose), QString::fromLatin1(nonce), {});
  };
  EXPECT_TRUE(BouncySigning::Verify(publicKey, message("usage", "N1"), signature));
  EXPECT_FALSE(BouncySigning::Verify(publicKey, message("signup", "N1"), signature));
  EXPECT_FALSE(BouncySigning::Verify(publicKey, message("usage", "N2"), signature));
}

TEST_F(InstallProofTest, TwoFirstUsesAtOnceMakeOneKey) {
  std::vector<std::future<QByteArray>> uses;
  for (int i = 0; i < 8; ++i) {
    // The async policy gives each call its own thread. With the default policy the calls might be
    // deferred and run one after another inside get(), and nothing would race.
    uses.push_back(std::async(std::launch::async, [] { return InstallKeyStore::Program().EnsureCreated(); }));
  }
  std::set<QByteArray> seeds;
  for (auto& use : uses) seeds.insert(use.get());
  EXPECT_EQ(seeds.size(), 1U);
  // The seed handed to the callers must also be the one that was stored, or later proofs would
  // come from a different key.
  EXPECT_EQ(*seeds.begin(), InstallKeyStore::Program().Read().Seed);
}

// A stored key that does not read is reported and never replaced.
TEST_F(InstallProofTest, ABrokenKeyIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    DWORD type;
    QByteArray data;
    const char* problem;
  };
  // The rows fail at successive steps of reading. The first two have the wrong type or no data,
  // the 31- and 33-byte seeds decrypt properly and then fail the length check, and the last blob
  // does not decrypt at all.
  const Case cases[] = {
      {"text value", REG_SZ, QByteArray("k\0\0\0", 4), "значение «InstallKey» есть, но это не двоичные данные"},
      {"empty value", REG_BINARY, QByteArray(), "значение «InstallKey» есть, но это не двоичные данные"},
      {"31 bytes", REG_BINARY, Dpapi::Protect(QByteArray(31, 'a'), QStringLiteral("t")), "ключ длиной 31, а нужно 32"},
      {"33 bytes", REG_BINARY, Dpapi::Protect(QByteArray(33, 'a'), QStringLiteral("t")), "ключ длиной 33, а нужно 32"},
      {"foreign blob", REG_BINARY, QByteArray("PDP1-not-ours-at-all-not-ours-at-all-not-ours"),
       "DPAPI не расшифровал: "},
  };
  for (const Case& c : cases) {
    driver.SetRegistryValue(HKEY_CURRENT_USER, kKeyPath, kValue, c.type, ProofBytes(c.data));
    const InstallKeyStore::ReadResult read = InstallKeyStore::Program().Read();
    EXPECT_EQ(read.State, InstallKeyState::Broken) << c.name;
    // Compared by prefix, since the decryption message goes on with further detail after the
    // colon.
    EXPECT_TRUE(read.Problem.startsWith(QString::fromUtf8(c.problem))) << c.name << ": " << read.Problem.toStdString();
    EXPECT_EQ(RefusalOf([] { InstallProofs::Make(QStringLiteral("usage"), QStringLiteral("n")); }),
              QStringLiteral("ключ установки не прочитался, новый не заводим: ") + read.Problem)
        << c.name;
    // Type and bytes must be unchanged after both the read and the refused proof, because
    // overwriting them would lose a key that might still be recovered.
    EXPECT_EQ(Stored(), std::make_pair(c.type, ProofBytes(c.data))) << c.name;
  }
  // From here on the key itself cannot be opened: reading reports that as a problem, while writing
  // throws a refusal.
  driver.RefuseRegistryKey(HKEY_CURRENT_USER, kKeyPath);
  EXPECT_TRUE(InstallKeyStore::Program().Read().Problem.startsWith(QStringLiteral("реестр не открылся: ")));
  EXPECT_TRUE(RefusalOf([] { InstallKeyStore::Program().Write(QByteArray(32, 's')); })
                  .startsWith(QStringLiteral("ключ установки не записался: ")));
}

TEST_F(InstallProofTest, WriteTakesOnly32Bytes) {
  EXPECT_THROW(InstallKeyStore::Program().Write(QByteArray(16, 's')), std::invalid_argument);
  EXPECT_THROW(InstallKeyStore::Program().Write(QByteArray()), std::invalid_argument);
  // The length is checked before the registry is touched, so the refused writes leave no value
  // behind.
  EXPECT_FALSE(Stored().has_value());
  InstallKeyStore::Program().Write(QByteArray(32, 's'));
  EXPECT_EQ(InstallKeyStore::Program().Read().Seed, QByteArray(32, 's'));
}

TEST(InstallProofRecordTest, ThePlaceholderIsVisiblyUnsigned) {
  const InstallProof placeholder = InstallProof::NotSigned(QStringLiteral("abc"));
  // The text between the PEM markers is not Base64, so it cannot be parsed as a key; the nonce is
  // still carried through.
  EXPECT_EQ(placeholder.PublicKeyPem,
            QStringLiteral("-----BEGIN PUBLIC KEY-----\nНЕТ-ПОДПИСИ\n-----END PUBLIC KEY-----\n"));
  EXPECT_EQ(placeholder.DeviceId, QStringLiteral("не-подписано"));
  EXPECT_EQ(placeholder.Signature, QStringLiteral("не-подписано"));
  EXPECT_EQ(placeholder.Nonce, QStringLiteral("abc"));
}

}  // namespace
