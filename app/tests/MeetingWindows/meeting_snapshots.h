/*
 * Gives the window tests one way to picture a window: it is shown, its waiting events are handled,
 * and the grabbed image is checked and saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>

// Draws the window offscreen over a neutral back and keeps it as
// "meeting-snapshots/<name>-<state>-<language>.png" beside the test program.
inline void SnapshotMeetingWindow(QQuickWindow& window, const QString& name, const QString& state,
                                  const QString& language) {
  window.setColor(QColor(0x6A, 0x7F, 0x99));
  window.show();
  // Lets the events queued by show take effect before the size is compared and the image is taken.
  QCoreApplication::processEvents();
  const QImage image = window.grabWindow();
  // Ends only this helper when the grab fails; the calling test goes on, marked as failed.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.height(), window.height());
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/meeting-snapshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QLatin1Char('-') + state + QLatin1Char('-') + language +
                         QStringLiteral(".png")));
}
