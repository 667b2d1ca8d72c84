// The program started on the desk over the maker's content host played by a local server, for
// the rows of a model's download from the settings window: the window, its texts, and the
// requests the program made this test.
#pragma once

#include <gtest/gtest.h>

#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "local_https_server.h"
#include "program_network.h"

class SettingsDownloadRig : public ProgramOnDesk {
 public:
  using Answer = LocalHttpsServer::Answer;

  static LocalHttpsServer& ContentHost() {
    static LocalHttpsServer server;
    return server;
  }

  desk::Driver& Desk() { return driver; }
  // What the machine does to a download under way, for the rows against the system.
  void SleepAndWake() {
    driver.Suspend();
    driver.Resume();
  }
  void LockAndUnlock() {
    driver.LockSession();
    driver.UnlockSession();
  }

  void CloseTheWindow() {
    ASSERT_NE(Settings(), nullptr);
    Settings()->Close();
    ASSERT_TRUE(EventsUntil([&] { return shell->SettingsWindow() == nullptr; }));
  }
  SettingsWindow* Settings() const { return shell ? dynamic_cast<SettingsWindow*>(shell->SettingsWindow()) : nullptr; }
  static QString Text(const char* key) { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }

  // The requests the program made this test.
  QList<LocalHttpsServer::Request> Requests() const { return ContentHost().Requests().mid(earlier); }

 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    earlier = ContentHost().Requests().size();
  }
  void TearDown() override {
    Stop();
    ContentHost().Route({});
    ProgramOnDesk::TearDown();
  }

 private:
  qsizetype earlier = 0;  // the requests of the tests before this one
  ProgramNetworkTo network{ContentHost()};
};
