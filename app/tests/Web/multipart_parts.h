#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>

// One part of a multipart/form-data body as the server reads it.
struct FormPart {
  QByteArray Name;
  QByteArray FileName;
  QByteArray Type;
  QByteArray Data;
};

// The parts of a body sent with the given Content-Type header; empty when the body does not end
// with its closing boundary.
inline QList<FormPart> FormParts(const QByteArray& contentType, const QByteArray& body) {
  const auto boundary = QRegularExpression(QStringLiteral("boundary=\"?([^\";]+)\"?"))
                            .match(QString::fromLatin1(contentType))
                            .captured(1)
                            .toLatin1();
  if (boundary.isEmpty() || !body.endsWith("--" + boundary + "--\r\n")) return {};
  QList<FormPart> parts;
  const QByteArray separator = "--" + boundary + "\r\n";
  qsizetype at = body.indexOf(separator);
  while (at >= 0) {
    const qsizetype start = at + separator.size();
    qsizetype next = body.indexOf("\r\n--" + boundary, start);
    const QByteArray whole = body.mid(start, next - start);
    const qsizetype headEnd = whole.indexOf("\r\n\r\n");
    const QByteArray head = whole.left(headEnd);
    FormPart part;
    part.Data = whole.mid(headEnd + 4);
    const auto field = [&head](const char* pattern) {
      return QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromUtf8(head)).captured(1).toUtf8();
    };
    part.Name = field(R"(; name="([^"]*)\")");
    part.FileName = field(R"(filename="([^"]*)\")");
    part.Type = field(R"(Content-Type: ([^\r]*))");
    parts.append(part);
    at = body.indexOf(separator, next);
  }
  return parts;
}
