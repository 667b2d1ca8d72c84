#include "Foundation/Endpoint.h"

#include <stdexcept>

#include "Foundation/SystemFailureException.h"

namespace {

// The value goes in as one path segment: percent-encoded, so it cannot add a "/", "?" or "#" of
// its own or change the address in any other way.
QString Filled(QString path, const QString& name, const QString& value) {
  const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(value));
  return path.replace(QLatin1Char('{') + name + QLatin1Char('}'), segment, Qt::CaseSensitive);
}

}  // namespace

QUrl Endpoint::Address(const QString& path, const QString& scheme) const {
  const QUrl address(scheme + QStringLiteral("://") + Host + QLatin1Char('/') + path);
  // The platform's description quotes the address, which may carry filled-in values: not kept.
  if (!address.isValid() || address.isRelative()) throw std::invalid_argument("адрес не собрался");
  return address;
}

QUrl Endpoint::At(const QString& scheme) const { return Address(Path, scheme); }

QUrl Endpoint::At(const QString& name, const QString& value, const QString& scheme) const {
  return Address(Filled(Path, name, value), scheme);
}

QUrl Endpoint::At(const QList<QPair<QString, QString>>& values, const QString& scheme) const {
  QString path = Path;
  for (const auto& [name, value] : values) path = Filled(path, name, value);
  if (path.contains(QLatin1Char('{'))) {
    throw SystemFailureException::Refused(QStringLiteral("в адресе осталась незаполненная подстановка: ") + path);
  }
  return Address(path, scheme);
}
