#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QChar>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "Foundation/SecretStore.h"

// Named secrets, one protected file "<key>.dpapi" each in a folder, never in the clear. A write goes
// to "<key>.dpapi.tmp" and is moved over the old file, so a reader sees the old or the new secret,
// never half of one. Failures are SystemFailureException of kind Refused, except a bad key or a null
// value (std::invalid_argument).
class DpapiSecretStore final : public SecretStore {
 public:
  // The largest protected file it writes or reads: secrets are tokens, keys and cookies of a few
  // kilobytes. A larger one is refused when written, so that whatever is stored can be read back.
  static constexpr qint64 MaximumBytes = 1024 * 1024;

  explicit DpapiSecretStore(QString folder);
  // The user's secrets: the data folder's "secrets".
  static std::unique_ptr<DpapiSecretStore> OfUser();

  std::optional<QByteArray> Read(const QString& key) const override;
  void Write(const QByteArray& value, const QString& key) const override;
  // A missing secret or folder is not an error.
  void Remove(const QString& key) const override;
  // Keys name files directly: a short identifier of Latin letters, digits and "-".
  QString PathFor(const QString& key) const;

  static QByteArray Protect(const QByteArray& bytes, const QString& key);
  static QByteArray Unprotect(const QByteArray& bytes, const QString& key);
  static bool IsAllowedInKey(QChar c);

 private:
  QString folder_;
};
