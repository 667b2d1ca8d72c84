// Question dialogs that must come to the front: where they are placed and how long they stay on top.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

#include <cmath>
#include <functional>

#include "Windows/VisibleQuestion.h"

namespace {

bool OnTop(const QWindow& window) { return window.flags().testFlag(Qt::WindowStaysOnTopHint); }

class VisibleQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offscreen platform's one screen, so that the centres below are plain numbers.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
  }
};

TEST_F(VisibleQuestionTest, PlaceCentresTheSizeOrTheFallbackSize) {
  const struct {
    const char* name;
    QSizeF size;
    QPoint position;
  } cases[] = {
      {"declared size", {300, 100}, {250, 350}},
      {"size not set counts as 480 by 220", {0, 0}, {160, 290}},
      {"not a number or negative", {std::nan(""), -5}, {160, 290}},
      // 301 by 100 after rounding up: the left edge 249.5 rounds away from zero.
      {"fractions round up, the centre half away from zero", {300.2, 99.5}, {250, 350}},
  };
  for (const auto& c : cases) {
    QWindow window;
    VisibleQuestion::Place(window, c.size);
    EXPECT_EQ(window.position(), c.position) << c.name;
  }
}

// Shown or brought forward, a question is on top at first; shortly after it is on top again only
// when it was before.
TEST_F(VisibleQuestionTest, OnTopAtFirstAndAsBeforeShortlyAfter) {
  const struct {
    const char* name;
    bool wasOnTop;
    std::function<void(QWindow&)> call;
  } cases[] = {
      {"shown", false, [](QWindow& window) { VisibleQuestion::Show(window); }},
      {"shown, on top before", true, [](QWindow& window) { VisibleQuestion::Show(window); }},
      {"brought forward", false, [](QWindow& window) {
         window.show();
         VisibleQuestion::BringForward(window);
       }},
      {"brought forward, on top before", true, [](QWindow& window) {
         window.show();
         VisibleQuestion::BringForward(window);
       }},
      {"brought forward from minimised", false, [](QWindow& window) {
         window.showMinimized();
         VisibleQuestion::BringForward(window);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWindow window;
    window.resize(200, 100);
    window.setFlag(Qt::WindowStaysOnTopHint, c.wasOnTop);
    c.call(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowStates().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(OnTop(window));
    QCoreApplication::processEvents();
    EXPECT_EQ(OnTop(window), c.wasOnTop);
  }
}

// A question without a size is placed as if 480 by 220, then centred again by the size it takes
// when it opens.
TEST_F(VisibleQuestionTest, ShowCentresAgainByTheOpenWindowsSize) {
  QWindow window;
  QPoint placedFirst;
  QObject::connect(&window, &QWindow::visibleChanged, &window, [&](bool visible) {
    placedFirst = window.position();
    if (visible) window.resize(200, 100);
  });
  VisibleQuestion::Show(window);
  EXPECT_EQ(placedFirst, QPoint(160, 290));
  EXPECT_EQ(window.position(), QPoint(300, 350));
}

}  // namespace
