#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtQuick/QQuickWindow>

// One snapshot of a report window, under the build folder's "reports-snapshots".
inline void ReportsSnapshot(QQuickWindow& window, const QString& name) {
  QCoreApplication::processEvents();
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/reports-snapshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}
