#pragma once

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"

// Every test of the platform layer starts on a fresh desk with a profile of its own (never the
// user's key); a failure shows the desk as it was.
class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desk::Desktop::Reset();
    driver.SetProfile((profile.path() + QStringLiteral("/profile")).toStdString());
    // A hook call that a loaded machine makes slow must not cost the hook: the tests of the
    // time-out itself set their own.
    driver.SetHookTimeout(30000, 1);
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << driver.Dump();
    // Work still finishing after the test (a secret written, a sound copied) reaches a fresh desk,
    // whose profile lies in the run's own data folder, not the profile folder about to be removed.
    desk::Desktop::Reset();
  }
  // The notifications the tray has shown, each "title: text".
  QStringList TrayBalloons() {
    QStringList shown;
    if (const auto tray = driver.TrayState()) {
      for (const desk::Balloon& balloon : tray->balloons) {
        shown.append(QString::fromStdU16String(balloon.title) + QStringLiteral(": ") + QString::fromStdU16String(balloon.text));
      }
    }
    return shown;
  }

  QTemporaryDir profile;
  desk::Driver driver;
};
