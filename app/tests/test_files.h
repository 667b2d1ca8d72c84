#pragma once

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// Small file helpers for tests over temporary folders.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Fills ".broken" and every numbered earlier copy of the store at `path` with a folder that holds
// something, so that no copy can move and the store's file cannot be set aside.
inline void BlockSetAside(const QString& path, int earlierCopies) {
  for (int number = 0; number <= earlierCopies; ++number) {
    const QString copy = path + QStringLiteral(".broken") + (number == 0 ? QString() : u'.' + QString::number(number));
    QFile::remove(copy);
    QDir().mkpath(copy + QStringLiteral("/occupied"));
  }
}

// A test over a temporary folder of its own, removed afterwards.
class InTemporaryFolder : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

 private:
  QTemporaryDir folder_;
};
