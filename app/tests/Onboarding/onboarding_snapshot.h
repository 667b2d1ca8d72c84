/*
 * Lets a test leave a picture of its window to look at, with events processed between showing and
 * grabbing; nothing compares the pictures, so the checks here fail only on an empty grab or a
 * failed write.
 */
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>

// Draws the wizard's window offscreen into "onboarding-snapshots/<name>.png" beside the tests,
// then closes it.
inline void OnboardingSnapshot(QQuickWindow& window, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/onboarding-snapshots");
  QDir().mkpath(folder);
  window.show();
  QCoreApplication::processEvents();
  const QImage image = window.grabWindow();
  EXPECT_FALSE(image.isNull()) << name.toStdString();
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
  window.close();
}
