#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

// A request's body, empty or not, that can be read out once. The network layer rewinds a body only
// to send its request again, unasked, when the connection closes before an answer began; a body
// that refuses makes that one failure instead, so a report, a sign-in, a password change or a
// model file's transfer reaches a server once.
class BodyReadOnce : public QIODevice {
 public:
  explicit BodyReadOnce(QByteArray bytes) : bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly);
  }
  qint64 size() const override { return bytes_.size(); }
  bool reset() override { return false; }
  bool seek(qint64 to) override { return to >= pos() && QIODevice::seek(to); }

 protected:
  qint64 readData(char* into, qint64 most) override {
    const qint64 count = std::min<qint64>(most, bytes_.size() - pos());
    std::memcpy(into, bytes_.constData() + pos(), static_cast<std::size_t>(count));
    return count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
};
