#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <functional>

#include "Onboarding/OnboardingWindow.h"

// A wizard's surroundings in tests: the microphone granted, nobody signed in, the speech model
// ready beside the voice-activity model, and nothing touched on the system.
inline OnboardingWindow::Environment TestEnvironment() {
  OnboardingWindow::Environment environment;
  environment.Microphone = [] { return PermissionState::Granted; };
  environment.SignedInBefore = [] { return false; };
  environment.Model = [] { return RecognitionModelInstaller::Snapshot{QStringLiteral("ready"), 1, 1, false, {}}; };
  environment.VadPresent = [] { return true; };
  environment.OpenSettingsPage = [](const QString&) {};
  environment.LaunchAtLogin = [](QQuickItem&, QQuickItem&, const Strings&) {};
  environment.RefreshCatalog = []() -> QCoro::Task<void> { co_return; };
  environment.SendAboutAnswers = [](CoreBridge::Json) -> QCoro::Task<void> { co_return; };
  environment.SmartKeyboardAvailable = [] { return false; };
  return environment;
}

// Draws the wizard's window offscreen into "onboarding-snapshots/<name>.png" beside the tests,
// then closes it.
inline void OnboardingSnapshot(QQuickWindow& window, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/onboarding-snapshots");
  QDir().mkpath(folder);
  window.show();
  QCoreApplication::processEvents();
  // The drawn icons load on their own; the picture waits for them a little.
  const std::function<bool(const QQuickItem*)> loading = [&loading](const QQuickItem* item) {
    if (item->inherits("QQuickImage") && item->property("status").toInt() == 2) return true;
    for (const QQuickItem* child : item->childItems()) {
      if (loading(child)) return true;
    }
    return false;
  };
  for (int round = 0; round < 100 && loading(window.contentItem()); ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  const QImage image = window.grabWindow();
  EXPECT_FALSE(image.isNull()) << name.toStdString();
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
  window.close();
}
