#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// A multipart/form-data body built whole in memory, so it goes out with a known length. Every body
// has a boundary of its own: "Pelkovox-" and a new random GUID's 32 hexadecimal digits.
class MultipartBody {
 public:
  MultipartBody();

  // A text part in UTF-8.
  void AddText(const QString& name, const QString& text);
  // A file part with its media type and file name.
  void AddFile(const QString& name, const QString& fileName, const QString& mediaType, const QByteArray& data);

  const QString& Boundary() const { return boundary_; }
  QByteArray ContentType() const;
  // The parts and the closing boundary.
  QByteArray Bytes() const;

 private:
  void AddPart(const QByteArray& disposition, const QByteArray& mediaType, const QByteArray& data);

  QString boundary_;
  QByteArray parts_;
};
