// Who is on top at a window's centre when something else is there: another application's window
// over it, or nothing at all once it is hidden.
#include <gtest/gtest.h>

#include <QtQuick/QQuickWindow>

#include <memory>

#include "CommandLine/SurfaceSnapshot.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace snapshot_cover {

using SurfaceSnapshotCover = DeskTest;

TEST_F(SurfaceSnapshotCover, TellsTheWindowThatCoversTheCentreOrThatNoneIsThere) {
  QQuickWindow window;
  window.setGeometry(100, 50, 80, 100);
  window.show();
  const HWND handle = NativeMethods::WindowHandleOf(window);
  ASSERT_NE(handle, nullptr);

  desk::AppSpec spec;
  spec.image = u"C:\\Program Files\\Player\\Player.exe";
  spec.title = u"Player";
  spec.cls = u"PlayerFrame";
  const desk::App player = driver.LaunchApp(spec);
  driver.SetWindowRect(player.window, RECT{0, 0, 400, 300});
  EXPECT_EQ(SurfaceSnapshot::WhoIsOnTop(handle), QStringLiteral("НЕ мы: PlayerFrame в точке 140,100; СТИЛЯ «поверх всех» НЕТ"));

  // Our own topmost style is told whoever is in front.
  NativeMethods::SetWindowLongPtrW(handle, GWL_EXSTYLE, NativeMethods::GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_TOPMOST);
  NativeMethods::SetWindowPos(player.window, HWND_TOPMOST, 0, 0, 400, 300, SWP_NOACTIVATE);
  EXPECT_TRUE(SurfaceSnapshot::WhoIsOnTop(handle).endsWith(QStringLiteral("; стиль «поверх всех» стоит")))
      << SurfaceSnapshot::WhoIsOnTop(handle).toStdString();

  driver.CloseApp(player);
  NativeMethods::ShowWindow(handle, SW_HIDE);
  EXPECT_TRUE(SurfaceSnapshot::WhoIsOnTop(handle).startsWith(QStringLiteral("в точке 140,100 окна нет вовсе; ")))
      << SurfaceSnapshot::WhoIsOnTop(handle).toStdString();
}

}  // namespace snapshot_cover
