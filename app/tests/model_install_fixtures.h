#pragma once

// Model files, manifests and archives the installer tests serve from the local HTTPS server.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

#include "Foundation/PinnedModelManifest.h"
#include "digest_of.h"
#include "local_https_server.h"
#include "onnx_bytes.h"
#include "tar_fixture.h"

// Files that pass the recogniser's file checks: the model files are small transducer graphs, the
// token table is numbered.
inline QByteArray ModelFileBytes(const QString& name, char seed = 0) {
  if (name == QStringLiteral("tokens.txt")) return QByteArray("a 0\nb 1\n") + QByteArray(1, seed);
  return onnx_bytes::TransducerFile(name, seed);
}

inline QByteArray ModelArchiveBytes(char seed = 0, bool withJoiner = true) {
  std::vector<TarEntry> entries;
  for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
    if (!withJoiner && QByteArray(name) == "joiner.int8.onnx") continue;
    entries.push_back({QByteArray("model/") + name, ModelFileBytes(QString::fromLatin1(name), seed)});
  }
  return TarBz2(entries);
}

// A manifest of the four recogniser files, served under "/files/<path>" of `server`.
inline PinnedModelManifest RecognitionManifest(const LocalHttpsServer& server, const QString& revision,
                                               char seed = 0) {
  PinnedModelManifest manifest;
  manifest.Id = QStringLiteral("parakeet");
  manifest.Repository = QStringLiteral("maker/parakeet-onnx");
  manifest.Revision = revision;
  manifest.CacheFolder = QStringLiteral("ModelsRegistry");
  manifest.ModelDirectory = QStringLiteral("parakeet-tuned");
  manifest.DownloadBase = server.Url(QStringLiteral("/files/"));
  for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
    const QByteArray bytes = ModelFileBytes(QString::fromLatin1(name), seed);
    manifest.Files.append({QString::fromLatin1(name), bytes.size(), DigestOf(bytes)});
  }
  return manifest;
}

// The answers that serve the manifest's files in manifest order.
inline std::deque<LocalHttpsServer::Answer> FileAnswers(char seed = 0) {
  std::deque<LocalHttpsServer::Answer> answers;
  for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
    answers.push_back({.Body = ModelFileBytes(QString::fromLatin1(name), seed)});
  }
  return answers;
}

inline QStringList Texts(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list.append(QString::fromUtf8(text));
  return list;
}
