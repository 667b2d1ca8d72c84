#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "Foundation/Sha256.h"

// The SHA-256 of the bytes as 64 lower-case hexadecimal digits, as manifests and feeds list it.
inline QString DigestOf(const QByteArray& bytes) {
  Sha256 digest;
  digest.Add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return digest.Hex();
}
