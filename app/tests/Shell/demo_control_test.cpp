#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>

#include "Demonstrations/DemoWindow.h"
#include "Shell/DemoControl.h"
#include "qml_warnings.h"

namespace {

// The tray's "demo" opens one window: a second open brings it forward, a language change reopens
// it at its page, and closing for the exit forgets it.
TEST(DemoControlTest, OpensOneWindowAndReopensItAtItsPageInTheNewLanguage) {
  const QmlWarnings warnings;
  DemoControl demos({[] { return nullptr; }, [] { return true; }, [](const QString&) {}});
  demos.OpenDemo();
  DemoWindow* first = demos.Open();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Window().isVisible());
  demos.OpenDemo();
  EXPECT_EQ(demos.Open(), first);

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
