#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>

#include "Demonstrations/DemoWindow.h"
#include "Shell/Demonstrations/DemoControl.h"
#include "qml_warnings.h"

namespace {

// The tray's "demo" opens one window: a second open brings it forward, a language change reopens
// it at its page, and closing for the exit forgets it. Each new window is made after the smart
// keyboard's availability was read anew.
TEST(DemoControlTest, OpensOneWindowAndReopensItAtItsPageInTheNewLanguage) {
  const QmlWarnings warnings;
  DemoControl* control = nullptr;
  std::vector<bool> refreshedWithWindow;
  DemoControl demos({[] { return nullptr; }, [] { return true; }, [](const QString&) {},
                     [&] { refreshedWithWindow.push_back(control->Open() != nullptr); }});
  control = &demos;
  demos.OpenDemo();
  DemoWindow* first = demos.Open();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Window().isVisible());
  EXPECT_EQ(refreshedWithWindow, std::vector<bool>{false});
  demos.OpenDemo();
  EXPECT_EQ(demos.Open(), first);
  EXPECT_EQ(refreshedWithWindow.size(), 1u) << "an open window is only brought forward";

  const std::vector<CoreBridge::DemoPage> pages = first->VisiblePages();
  ASSERT_GE(pages.size(), 2u);
  first->Select(pages[1].Id);
  demos.RelanguageDemo();
  ASSERT_NE(demos.Open(), nullptr);
  EXPECT_NE(demos.Open(), first);
  EXPECT_EQ(demos.Open()->SelectedId(), pages[1].Id);

  demos.Open()->Window().close();
  QCoreApplication::processEvents();
  EXPECT_EQ(demos.Open(), nullptr);
  demos.OpenDemo();
  demos.Close();
  EXPECT_EQ(demos.Open(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(warnings.Text().toStdString(), "");
}

}  // namespace
