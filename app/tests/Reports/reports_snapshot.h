#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Strings.h"

// One snapshot of a report window, under the build folder's "reports-snapshots".
inline void ReportsSnapshot(QQuickWindow& window, const QString& name) {
  QCoreApplication::processEvents();
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/reports-snapshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

// A report window without consent tells which setting to turn on, in the window's language.
inline void ExpectTheConsentBannerNamesTheSetting(const QQuickItem& root, const Strings& strings) {
  const QString banner = root.property("texts").toMap().value(QStringLiteral("consentBanner")).toString();
  EXPECT_TRUE(banner.contains(strings.get_Item(QStringLiteral("reportConsent.toggle")))) << banner.toStdString();
}
