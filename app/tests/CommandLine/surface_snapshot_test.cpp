/*
 * Checks what SurfaceSnapshot writes to a bitmap file and what it says about it. Colour counting
 * runs on hand-made pixel buffers; the rest runs on a QQuickWindow shown on the DeskTest desk.
 * Show builds that window and returns its native handle, which the tests pass to Take,
 * TakeFromScreen and WhoIsOnTop, while the files go to a temporary folder. Most reports are
 * compared as whole Russian sentences, so rewording one fails here too.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "CommandLine/SurfaceSnapshot.h"
#include "Hud/HudQml.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"

namespace {

// Lays each colour down low byte first: 0xFF102030 becomes 30 20 10 FF, which is blue, green, red
// and the fourth byte of a 32-bit bitmap pixel.
QByteArray Pixels(std::initializer_list<std::uint32_t> colours) {
  QByteArray pixels;
  for (const std::uint32_t colour : colours) {
    for (int shift = 0; shift < 32; shift += 8) pixels.append(static_cast<char>((colour >> shift) & 0xFF));
  }
  return pixels;
}

TEST(SurfaceSnapshotTest, CountsColoursUpToTheLimitIgnoringTheFourthByte) {
  QByteArray many;
  // The values 0 to 299 differ within the low three bytes, so all 300 are distinct colours, well
  // past the limit of 64.
  for (std::uint32_t colour = 0; colour < 300; ++colour) many += Pixels({colour});
  struct Case {
    const char* name;
    QByteArray pixels;
    int colours;
  };
  const Case cases[] = {
      {"one colour", Pixels({0xFF102030, 0xFF102030}), 1},
      {"alpha differs only", Pixels({0x00102030, 0xFF102030}), 1},
      {"four colours", Pixels({1, 2, 3, 4, 1}), 4},
      {"hundreds stop at the limit", many, 64},
  };
  for (const Case& c : cases) EXPECT_EQ(SurfaceSnapshot::CountColours(c.pixels, 64), c.colours) << c.name;
}

// A toolkit window shown on the desk, drawn with a gradient or in one colour.
class SurfaceSnapshotWindowTest : public DeskTest {
 protected:
  HWND Show(bool gradient) {
    window = std::make_unique<QQuickWindow>();
    window->setGeometry(100, 50, 80, 100);
    window->setColor(Qt::darkGreen);
    if (gradient) {
      QQmlComponent component(&HudQml::Engine());
      component.setData("import QtQuick\nRectangle { width: 80; height: 100; gradient: Gradient {"
                        " GradientStop { position: 0; color: 'red' } GradientStop { position: 1; color: 'blue' } } }",
                        QUrl());
      // The caller owns what create() returns, and setParentItem sets only the visual parent, so
      // the item stays owned here. Being declared after window, it is destroyed first, while the
      // content item still exists.
      item.reset(qobject_cast<QQuickItem*>(component.create()));
      item->setParentItem(window->contentItem());
    }
    window->show();
    return NativeMethods::WindowHandleOf(*window);
  }
  QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  QTemporaryDir folder;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> item;
};

TEST_F(SurfaceSnapshotWindowTest, SnapshotsWhatTheWindowDrawsIntoATopDownBitmap) {
  const HWND handle = Show(true);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(SurfaceSnapshot::Take(handle, Path("hud.bmp")).toStdString(), (Path("hud.bmp") + QStringLiteral(" (80×100, есть картинка, цветов 64+)")).toStdString());
  const QByteArray file = ReadBytes(Path("hud.bmp"));
  // Two headers of 14 and 40 bytes, then 80 × 100 pixels of 4 bytes: 32054 in all. Rows of
  // four-byte pixels need no padding.
  ASSERT_EQ(file.size(), 54 + 80 * 100 * 4);
  EXPECT_EQ(file.left(2), QByteArray("BM"));
  const auto at = [&file](int offset) { return qFromLittleEndian<std::int32_t>(file.constData() + offset); };
  EXPECT_EQ(at(2), file.size());
  EXPECT_EQ(at(10), 54);
  EXPECT_EQ(at(18), 80);
  // A negative height marks the rows as stored from the top down.
  EXPECT_EQ(at(22), -100);
  EXPECT_EQ(qFromLittleEndian<std::int16_t>(file.constData() + 28), 32);
  EXPECT_EQ(static_cast<unsigned char>(file[54 + 3]), 0xFF) << "every pixel is opaque";

  EXPECT_EQ(SurfaceSnapshot::TakeFromScreen(handle, Path("screen.bmp")).toStdString(),
            (Path("screen.bmp") + QStringLiteral(" (80×100, цветов 64+)")).toStdString());
  // The centre comes from the geometry in Show: 100 + 80 / 2 = 140 and 50 + 100 / 2 = 100.
  EXPECT_EQ(SurfaceSnapshot::WhoIsOnTop(handle).toStdString(), (QStringLiteral("мы, в точке 140,100; СТИЛЯ «поверх всех» НЕТ")).toStdString());
}

TEST_F(SurfaceSnapshotWindowTest, SaysWhyThereIsNoPicture) {
  const HWND handle = Show(false);
  // Without the gradient the window paints one flat colour, which is reported as empty although
  // the size is right.
  EXPECT_EQ(SurfaceSnapshot::Take(handle, Path("plain.bmp")).toStdString(), (Path("plain.bmp") + QStringLiteral(" (80×100, ПУСТО: цветов всего 1)")).toStdString());
  // The folder does not exist, so writing fails; the failure comes back as text, not as an
  // exception.
  const QString unwritable = Path("no/such/folder/x.bmp");
  EXPECT_TRUE(SurfaceSnapshot::Take(handle, unwritable).startsWith(QStringLiteral("не снялся: std::runtime_error: «") + unwritable))
      << SurfaceSnapshot::Take(handle, unwritable).toStdString();

  // Left equals right, so the width is 0 while the height is 30 - 10 = 20. No file may appear for
  // such a window.
  driver.SetWindowRect(handle, RECT{10, 10, 10, 30});
  EXPECT_EQ(SurfaceSnapshot::Take(handle, Path("zero.bmp")).toStdString(), (QStringLiteral("размер окна 0×20")).toStdString());
  EXPECT_FALSE(QFileInfo::exists(Path("zero.bmp")));
  EXPECT_EQ(SurfaceSnapshot::Take(nullptr, Path("none.bmp")).toStdString(), (QStringLiteral("дескриптора у окна нет")).toStdString());
  // The handle is still not null but no longer names a window, so the answer differs from the one
  // for a null handle.
  NativeMethods::DestroyWindow(handle);
  EXPECT_EQ(SurfaceSnapshot::Take(handle, Path("gone.bmp")).toStdString(), (QStringLiteral("GetWindowRect отказал")).toStdString());
  EXPECT_EQ(SurfaceSnapshot::WhoIsOnTop(handle).toStdString(), (QStringLiteral("GetWindowRect отказал")).toStdString());
}

}  // namespace
