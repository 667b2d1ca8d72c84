/*
 * Checks how overlay windows are made, shown, hidden and kept from taking the focus, along with
 * helpers for reduced motion, the cursor position and byte sizes. The fixture gives the presenter
 * a factory that builds the default window, counts it and remembers a raw pointer, so tests can
 * set the presenter's answers against the window's real state and styles. A surface's window is
 * made at its first Show and used again later. The driver changes the desk in between, for example
 * by dropping a style, changing the DPI or making a call fail.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QWindow>

#include "Foundation/SystemFailureException.h"
#include "Windows/DisplayFacts.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace {

class Overlays : public DeskTest {
 protected:
  OverlaySurface hud = OverlaySurface::Named(QStringLiteral("dictationHUD"));
  OverlayPresentation floating = OverlayPresentation::Named(QStringLiteral("floating"));
  int made = 0;
  // Borrowed: the window belongs to the presenter. It is null until a Show has made a window, so
  // Handle and ExStyle may only be called after that.
  QWindow* last = nullptr;
  // Declared after made and last because the factory writes to both: members are destroyed in
  // reverse order, so the two outlive the presenter.
  OverlayPresenter presenter{[this](const QString& surface) {
    ++made;
    auto window = OverlayPresenter::DefaultWindow(surface);
    // Taken before the move below, which gives the window away.
    last = window.get();
    return OverlayWindow::Own(std::move(window));
  }};

  HWND Handle() { return NativeMethods::WindowHandleOf(*last); }
  LONG_PTR ExStyle() { return NativeMethods::GetWindowLongPtrW(Handle(), GWL_EXSTYLE); }

  // Turns a SystemFailureException into its reason text. Other exceptions pass through and fail
  // the test.
  static QString ReasonOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const SystemFailureException& failure) {
      return failure.Reason();
    }
    return QStringLiteral("(no failure)");
  }
};

TEST_F(Overlays, NamesAreTheCoresExactly) {
  EXPECT_EQ(OverlaySurface::Named(QStringLiteral("subtitles")), OverlaySurface::Named(QStringLiteral("subtitles")));
  try {
    // Letter case counts: dictationHUD is a known name, DictationHUD is not.
    OverlaySurface::Named(QStringLiteral("DictationHUD"));
    FAIL() << "no failure";
  } catch (const std::invalid_argument& failure) {
    EXPECT_TRUE(QString::fromUtf8(failure.what())
                    .startsWith(QStringLiteral("name: Ядро не знает поверхности «DictationHUD». Известные: dictationHUD, subtitles, ")))
        << failure.what();
  }
  try {
    OverlayPresentation::Named(QStringLiteral("Floating"));
    FAIL() << "no failure";
  } catch (const std::invalid_argument& failure) {
    EXPECT_STREQ(failure.what(),
                 "name: Ядро не знает способа показа «Floating». Известные: floating, ownWindow, trayOnly");
  }
}

TEST_F(Overlays, AFloatingSurfaceIsPreparedOnceAndShownTopmostWithoutActivation) {
  EXPECT_FALSE(presenter.IsShown(hud));
  presenter.Hide(hud);  // never shown: nothing, and no window made
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(presenter.ActualBounds(hud));

  presenter.Show(hud, floating);
  // Showing a visible surface again must neither make a second window nor count as a restored
  // style.
  presenter.Show(hud, floating);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(presenter.WindowsPrepared(), 1);
  EXPECT_EQ(presenter.NoActivateRestored(), 0);
  EXPECT_TRUE(presenter.IsShown(hud));
  // The mask ignores other style bits, and the comparison demands that all of those in it are set.
  EXPECT_EQ(ExStyle() & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | 0x8), WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | 0x8);
  EXPECT_EQ(last->title(), QStringLiteral("Pelkovox dictationHUD"));
  EXPECT_EQ(presenter.ActualBounds(hud), (OverlayPresenter::Bounds{1.0, 520, 160, 300, 96}));
  driver.SetWindowDpi(Handle(), 144);
  // 96 DPI is scale 1, so 144 / 96 = 1.5. The scale is read afresh, without another Show.
  EXPECT_EQ(presenter.ActualBounds(hud)->Scale, 1.5);

  presenter.Hide(hud);
  EXPECT_FALSE(presenter.IsShown(hud));
  EXPECT_FALSE(last->isVisible());
  // Hide keeps the window, so this Show uses it again and the count of prepared windows stays at
  // 1.
  presenter.Show(hud, floating);
  EXPECT_TRUE(presenter.IsShown(hud));
  EXPECT_EQ(presenter.WindowsPrepared(), 1);

  presenter.Dispose();
  EXPECT_FALSE(presenter.IsShown(hud));
}

// A shown surface whose content grows keeps its place and takes its new size.
TEST_F(Overlays, AShownSurfaceTakesItsNewSize) {
  presenter.Show(hud, floating);
  // The limit is raised first, so that the new height of 140 lies within it.
  last->setMaximumSize(QSize(300, 140));
  last->resize(300, 140);
  // Lets pending window events run before the bounds are read; the place 520, 160 must stay while
  // the height goes from 96 to 140.
  QCoreApplication::processEvents();
  EXPECT_EQ(presenter.ActualBounds(hud), (OverlayPresenter::Bounds{1.0, 520, 160, 300, 140}));
}

TEST_F(Overlays, ADroppedNoActivateStyleIsRestoredOrRefused) {
  presenter.Show(hud, floating);
  driver.DropNoActivate(Handle());
  presenter.Show(hud, floating);
  EXPECT_EQ(presenter.NoActivateRestored(), 1);
  EXPECT_NE(ExStyle() & WS_EX_NOACTIVATE, 0);

  // With true the style cannot be put back, so Show has to fail instead of leaving a window that
  // takes the focus.
  driver.DropNoActivate(Handle(), true);
  EXPECT_EQ(ReasonOf([&] { presenter.Show(hud, floating); }),
            QStringLiteral("окну не удалось вернуть WS_EX_NOACTIVATE — плашка будет забирать фокус"));
  // The refused attempt is counted too: 1 + 1 = 2.
  EXPECT_EQ(presenter.NoActivateRestored(), 2);
}

TEST_F(Overlays, OwnWindowAndTrayOnly) {
  const auto own = OverlayPresentation::Named(QStringLiteral("ownWindow"));
  const auto summary = OverlaySurface::Named(QStringLiteral("meetingSummaryConfirmation"));
  presenter.Show(summary, own);
  EXPECT_TRUE(presenter.IsShown(summary));
  // A window was made, but only floating surfaces count as prepared.
  EXPECT_EQ(presenter.WindowsPrepared(), 0);
  presenter.Hide(summary);
  presenter.Show(summary, own);
  EXPECT_TRUE(presenter.IsShown(summary));

  EXPECT_EQ(ReasonOf([&] { presenter.Show(hud, OverlayPresentation::Named(QStringLiteral("trayOnly"))); }),
            QStringLiteral("поверхность «dictationHUD» при способе trayOnly окном не показывается"));
  // The one window belongs to the summary, which used it for both of its shows; trayOnly was
  // refused before the factory was asked.
  EXPECT_EQ(made, 1);
}

TEST_F(Overlays, DisplayFacts) {
  EXPECT_FALSE(DisplayPreferences::MotionReduced());
  driver.SetReducedMotion(true);
  EXPECT_TRUE(DisplayPreferences::MotionReduced());

  // Coordinates may be negative, as on a monitor placed above the primary one.
  driver.SetCursor(POINT{12, -40});
  EXPECT_EQ(DisplayPreferences::CursorNow(), (CoreBridge::Point{12, -40}));
  EXPECT_EQ(Screen::CursorPosition(), (CoreBridge::Point{12, -40}));
  // The two readers part ways on failure: CursorNow falls back to 0, 0, while CursorPosition
  // throws with the Windows error code.
  driver.FailCursorPos(true);
  EXPECT_EQ(DisplayPreferences::CursorNow(), (CoreBridge::Point{0, 0}));
  EXPECT_EQ(ReasonOf([] { Screen::CursorPosition(); }), QStringLiteral("GetCursorPos отказал: код Windows 5"));

  // Sizes from 1024 up get three significant digits: 1536 / 1024 is 1.50 KB, and 123456789 /
  // 1048576 is about 117.7, shown as 118 MB. A negative size gives an empty text.
  struct Case {
    qint64 bytes;
    const char* text;
  } cases[] = {{-1, ""}, {0, "0 bytes"}, {1023, "1023 bytes"}, {1536, "1.50 KB"}, {5242880, "5.00 MB"},
               {123456789, "118 MB"}};
  for (const Case& c : cases) EXPECT_EQ(ByteSize::Spell(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
  driver.SetByteFormatterMissing(true);
  // Without the system's formatter only the number of megabytes is left, with no unit: 5242880 /
  // 1048576 = 5.
  EXPECT_EQ(ByteSize::Spell(5242880), QStringLiteral("5"));
  EXPECT_EQ(ByteSize::Spell(-1), QString());
}

}  // namespace
