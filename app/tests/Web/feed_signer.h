/*
 * Makes JSON update feeds signed with a random seed drawn for each instance, so the key from
 * PublicKey belongs only to feeds that the same instance, or a copy of it, has signed.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "Web/BouncySigning.h"

// An update feed signed with a key pair made for the test, over the fields the core checks, for an
// installer of `installer`'s size.
struct FeedSigner {
  QByteArray installer;
  QByteArray seed = [] {
    QByteArray bytes(32, '\0');
    randombytes_buf(bytes.data(), 32);
    return bytes;
  }();
  QString PublicKey() const { return QString::fromLatin1(BouncySigning::PublicKeyFor(seed).toHex()); }
  nlohmann::json Feed(const std::string& version, const std::string& sha256,
                      const std::string& expires = "2030-01-01T00:00:00Z") const {
    const std::string address = "https://content.pelkovox.app/downloads/Pelkovox-" + version + ".exe";
    std::string lower = sha256;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The signed text has six lines, and the signature covers them byte for byte, order included.
    // The hash is signed in lower case while the JSON keeps it as given: "AB" in the feed is "ab"
    // in the signed text.
    const std::string payload = version + "\nstable\n" + address + "\n" + std::to_string(installer.size()) + "\n" +
                                lower + "\n" + expires;
    const QByteArray signature = BouncySigning::Sign(seed, QByteArray::fromStdString(payload));
    return {{"version", version},   {"channel", "stable"},  {"address", address},
            {"size", installer.size()}, {"sha256", sha256}, {"expiresAt", expires},
            {"notes", "<b>notes</b>"}, {"signature", signature.toHex().toStdString()}};
  }
};
