/*
 * Appends each part, headers and data, to one byte array and adds the closing boundary only when
 * the bytes are asked for.
 */
#include "Web/MultipartBody.h"

#include <QtCore/QUuid>

namespace {

// Names and file names are the program's own, but a quote or a line break must never end the
// header early.
QByteArray Quoted(const QString& text) {
  QByteArray quoted = text.toUtf8();
  // Backslashes go first: done after the quotes, this step would double the ones just added. So
  // a"b becomes a\"b, while line breaks are dropped.
  quoted.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', "").replace('\n', "");
  return '"' + quoted + '"';
}

}  // namespace

MultipartBody::MultipartBody()
    : boundary_(QStringLiteral("Pelkovox-") + QUuid::createUuid().toString(QUuid::Id128)) {}

QByteArray MultipartBody::ContentType() const {
  return "multipart/form-data; boundary=\"" + boundary_.toLatin1() + '"';
}

// The empty line ends the part's headers, and the data follows as it is, unescaped.
void MultipartBody::AddPart(const QByteArray& disposition, const QByteArray& mediaType, const QByteArray& data) {
  parts_ += "--" + boundary_.toLatin1() + "\r\nContent-Disposition: form-data; " + disposition +
            "\r\nContent-Type: " + mediaType + "\r\n\r\n" + data + "\r\n";
}

void MultipartBody::AddText(const QString& name, const QString& text) {
  AddPart("name=" + Quoted(name), "text/plain; charset=utf-8", text.toUtf8());
}

void MultipartBody::AddFile(const QString& name, const QString& fileName, const QString& mediaType,
                            const QByteArray& data) {
  AddPart("name=" + Quoted(name) + "; filename=" + Quoted(fileName), mediaType.toLatin1(), data);
}

// Changes nothing, so more parts may follow and the body may be taken again.
QByteArray MultipartBody::Bytes() const { return parts_ + "--" + boundary_.toLatin1() + "--\r\n"; }
