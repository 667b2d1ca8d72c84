// The program's preparation of a missing model over the real preparation window.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>

#include "Shell/AppShell.h"
#include "Shell/Dictation/WindowRecognitionPreparation.h"

namespace {

// Shown, then closed by the shell (a cancelled dictation): the shell hears the close once.
TEST(WindowRecognitionPreparationTest, ClosingTellsTheShellOnce) {
  WindowRecognitionPreparation preparation(AppShell::InterfaceStrings());
  int closed = 0;
  preparation.Closed = [&] { ++closed; };
  preparation.Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 0);
  preparation.Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 1);
  preparation.Close();
  EXPECT_EQ(closed, 1);
}

}  // namespace
