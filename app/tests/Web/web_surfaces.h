#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtQuick/QQuickWindow>

#include <functional>

#include "Foundation/Strings.h"
#include "qml_warnings.h"

// One snapshot of a window of the web module, under the build folder's "web-snapshots".
inline void WebSnapshot(QQuickWindow& window, const QString& name) {
  QCoreApplication::processEvents();
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/web-snapshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

// Runs the check in each interface language with its texts and a snapshot-name prefix ("en-"),
// failing on any QML warning.
inline void InEachLanguage(const std::function<void(const Strings& strings, const QString& prefix)>& check) {
  for (const char* language : {"en", "ru", "uk"}) {
    SCOPED_TRACE(language);
    const QmlWarnings warnings;
    check(Strings::For(QString::fromLatin1(language)), QString::fromLatin1(language) + QLatin1Char('-'));
    EXPECT_EQ(warnings.Text(), QString());
  }
}
