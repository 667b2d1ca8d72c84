#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

// Named secrets kept protected for the current user, never in the clear. The platform layer keeps
// them; what uses them holds only this.
class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // None when no such secret is stored.
  virtual std::optional<QByteArray> Read(const QString& key) const = 0;
  // A null value is refused; an empty one is a secret like any other.
  virtual void Write(const QByteArray& value, const QString& key) const = 0;
  // A missing secret is not an error.
  virtual void Remove(const QString& key) const = 0;
};
