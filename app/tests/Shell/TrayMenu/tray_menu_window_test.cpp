// The tray's own popup menu: where it goes, which rows it shows and which of them take a press.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Shell/TrayMenu/TrayMenuWindow.h"

namespace {

using Kind = TrayItem::ItemKind;

// Kind stays at the TrayItem default, which the tests below treat as a row that can be pressed. A
// null shortcut leaves Shortcut untouched.
TrayItem Action(const char* role, const char* title, bool enabled = true, const char* shortcut = nullptr) {
  TrayItem item;
  item.ActionId = QString::fromUtf8(role);
  item.Title = QString::fromUtf8(title);
  item.IsEnabled = enabled;
  if (shortcut != nullptr) item.Shortcut = QString::fromUtf8(shortcut);
  return item;
}

// Title stays unset: these lines are told apart by their Kind alone.
TrayItem TrayLine(const char* role, Kind kind) {
  TrayItem item;
  item.ActionId = QString::fromUtf8(role);
  item.Kind = kind;
  return item;
}

// Six items give four reported rows, because the captions at both ends are left out, and three
// pressable backgrounds, because the separator has none. The disabled row sits between two enabled
// ones, so index 1 among the backgrounds is the disabled one; changing the order here breaks those
// indices and the expected row report.
std::vector<TrayItem> Menu() {
  return {TrayLine("brand", Kind::Caption), Action("plainDictation", "Надиктовать", true, "Ctrl+Alt+D"),
          TrayLine("separator", Kind::Separator), Action("history", "История", false), Action("quit", "Выход"),
          TrayLine("bottomSpacer", Kind::Caption)};
}

// The row backgrounds in order, found through the item tree.
void RowBackgrounds(QQuickItem* item, std::vector<QQuickItem*>& found) {
  // An item is taken before its children and children in childItems() order, which is what lets a
  // test address a row by its index. Hidden backgrounds are skipped so that they don't shift that
  // index.
  if (item->objectName() == QLatin1String("RowBackground") && item->isVisible()) found.push_back(item);
  for (QQuickItem* child : item->childItems()) RowBackgrounds(child, found);
}

void PressAt(QQuickWindow& window, QQuickItem& item) {
  const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
  // The event carries both the position in the window and the one on the screen. The second button
  // argument is the state after the event: left held for the press, none for the release.
  QMouseEvent press(QEvent::MouseButtonPress, centre, window.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, window.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &release);
  // Lets anything the click has queued run before the caller checks the result.
  QCoreApplication::processEvents();
}

TEST(TrayMenuWindowTest, PlacementSitsAboveThePointerAndStaysInTheWorkingArea) {
  const QRect area(0, 0, 1920, 1040);
  const struct {
    const char* name;
    QSize size;
    QPoint pointer;
    QPoint expected;
  } cases[] = {
      {"centred above the pointer", {300, 400}, {1000, 900}, {850, 500}},
      {"held at the right edge", {300, 400}, {1900, 1040}, {1620, 640}},
      {"held at the top and left", {300, 400}, {20, 100}, {0, 0}},
      {"larger than the area sticks to its left and top", {2000, 1200}, {1000, 900}, {0, 0}},
  };
  for (const auto& c : cases) {
    // The first case is plain arithmetic: x = 1000 - 300 / 2 = 850 and y = 900 - 400 = 500. At the
    // right edge 1900 - 150 = 1750 is pulled back to 1920 - 300 = 1620. With a 2000 wide menu that
    // limit becomes -80, so the left edge has to win over the right one to give 0.
    EXPECT_EQ(TrayMenuWindow::Placement(c.size, c.pointer, area), c.expected) << c.name;
  }
  // x = 1200 - 150 = 1050 fits. The pointer is below the area, whose lower edge is 100 + 700 =
  // 800, so y is held at 800 - 400 = 400 rather than 500.
  EXPECT_EQ(TrayMenuWindow::Placement({300, 400}, {1200, 900}, QRect(1000, 100, 800, 700)), QPoint(1050, 400))
      << "a working area away from the origin";
}

// At 150 % on a second screen, the pixel pointer and the window's pixel size meet the working area
// in pixels, and the place found goes back to Qt's units.
TEST(TrayMenuWindowTest, PlacementWorksInPixelsOnAScaledScreen) {
  const QPoint origin(1920, 0);
  // Only the distance from the screen's origin is scaled, not the origin itself: the left edge
  // stays at 1920, while 1280 x 690 becomes 1920 x 1035.
  const QRect area = TrayMenuWindow::ScreenPixels(QRect(1920, 0, 1280, 690), origin, 1.5);
  EXPECT_EQ(area, QRect(1920, 0, 1920, 1035));
  // Centring gives 3800 - 225 = 3575, past the limit of 1920 + 1920 - 450 = 3390; y is 1035 - 600
  // = 435.
  const QPoint pixels = TrayMenuWindow::Placement({450, 600}, {3800, 1035}, area);
  EXPECT_EQ(pixels, QPoint(3390, 435));
  // The way back again keeps the origin fixed: 1920 + (3390 - 1920) / 1.5 = 2900, and 435 / 1.5 =
  // 290.
  EXPECT_EQ(TrayMenuWindow::ScreenUnits(pixels, origin, 1.5), QPoint(2900, 290));
  EXPECT_EQ(TrayMenuWindow::ScreenUnits({100, 100}, {}, 1.0), QPoint(100, 100));
}

TEST(TrayMenuWindowTest, ShowsActionsAndSeparatorsButNotCaptionsAndPlacesItselfOnceLaidOut) {
  TrayMenuWindow menu(QStringLiteral("1.2.3"));
  menu.ShowAt(Menu(), {400, 700}, nullptr);
  QCoreApplication::processEvents();
  // The separator must be exactly 1 high; the heights of the text rows are captured, since they
  // depend on the font.
  const QRegularExpression rows(QStringLiteral("^Надиктовать@(\\d+) \\| —@1 \\| История@(\\d+) \\| Выход@(\\d+)$"));
  const auto match = rows.match(menu.RowsReport());
  ASSERT_TRUE(match.hasMatch()) << menu.RowsReport().toStdString();
  EXPECT_GE(match.captured(1).toInt(), 14 + 14) << "text of size 14 inside 7 units of padding above and below";

  QQuickWindow& window = menu.Window();
  EXPECT_TRUE(window.isVisible());
  EXPECT_GE(window.width(), 300);
  // Computed from the window's real size, so a position worked out before the rows were laid out
  // would fail here.
  EXPECT_EQ(window.position(), QPoint(400 - window.width() / 2, 700 - window.height()));
}

TEST(TrayMenuWindowTest, OnlyAnEnabledRowTakesAPressWhichHidesTheMenuBeforeTheAction) {
  TrayMenuWindow menu(QString{});
  QStringList chosen;
  menu.ShowAt(Menu(), {400, 700}, [&](const QString& role) {
    chosen.append(role);
    // Checked inside the callback, because afterwards the order of hiding and acting could no
    // longer be told.
    EXPECT_FALSE(menu.Window().isVisible());
  });
  QCoreApplication::processEvents();
  std::vector<QQuickItem*> backgrounds;
  RowBackgrounds(menu.Window().contentItem(), backgrounds);
  ASSERT_EQ(backgrounds.size(), 3u);

  // The disabled row goes first: a press on an enabled one hides the menu and would leave nothing
  // to press.
  PressAt(menu.Window(), *backgrounds[1]);
  EXPECT_TRUE(menu.Window().isVisible()) << "the disabled row";
  EXPECT_TRUE(chosen.isEmpty());

  PressAt(menu.Window(), *backgrounds[0]);
  EXPECT_FALSE(menu.Window().isVisible());
  EXPECT_EQ(chosen, QStringList{QStringLiteral("plainDictation")});
}

TEST(TrayMenuWindowTest, EscapeHidesTheMenu) {
  TrayMenuWindow menu(QString{});
  menu.ShowAt(Menu(), {400, 700}, nullptr);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&menu.Window(), &escape);
  // No events are processed in between, so the key itself has to hide the menu, not something it
  // queues.
  EXPECT_FALSE(menu.Window().isVisible());
}

}  // namespace
