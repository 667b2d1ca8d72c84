#include <QtCore/QFile>
#include <QtWidgets/QSystemTrayIcon>

#include "Windows/MessagePump.h"
#include "Windows/MessageWindow.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/WindowsTray.h"
#include "Windows/Win32/Desk/DeskSystemTray.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace {

using ItemKind = TrayItem::ItemKind;

class TrayTest : public DeskTest {
 protected:
  // A minimal icon file: the header an icon file starts with.
  QString IconFile(const QString& name) {
    QString path = profile.path() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\0\1\0\0\0", 6));
    return path;
  }
  std::u16string SourceOf(HICON icon) { return driver.IconSource(icon); }

  // Made on the test's own desk, after the fixture renewed it.
  void SetUp() override {
    DeskTest::SetUp();
    shell = std::make_unique<MessageWindow>(QStringLiteral("Pelkovox.Shell"));
  }
  void TearDown() override {
    shell.reset();
    DeskTest::TearDown();
  }

  std::unique_ptr<MessageWindow> shell;
  QStringList actions;
  std::function<void(const QString&)> record = [this](const QString& role) { actions.append(role); };
};

TEST_F(TrayTest, IconTooltipAndRunningState) {
  QString idle = IconFile(QStringLiteral("Pelkovox.ico"));
  QString running = IconFile(QStringLiteral("running.ico"));
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), idle, running);
  EXPECT_EQ(driver.TrayState(), std::nullopt);
  tray.SetRunning(true);  // kept for the icon to come
  tray.Install(record);
  ASSERT_TRUE(driver.TrayState());
  EXPECT_EQ(driver.TrayState()->tip, u"Pelkovox");
  EXPECT_EQ(driver.TrayState()->callbackMessage, WindowsTray::CallbackMessage);
  EXPECT_EQ(SourceOf(driver.TrayState()->icon), u"file:" + running.toStdU16String());
  tray.SetRunning(false);
  EXPECT_EQ(SourceOf(driver.TrayState()->icon), u"file:" + idle.toStdU16String());
  tray.Dispose();
  EXPECT_EQ(driver.TrayState(), std::nullopt);
  tray.Dispose();
}

TEST_F(TrayTest, WithoutAnIconFileTheSystemsApplicationIcon) {
  QString notAnIcon = profile.path() + QStringLiteral("/text.ico");
  QFile file(notAnIcon);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not an icon");
  file.close();
  for (const std::optional<QString>& path :
       {std::optional<QString>(), std::optional<QString>(profile.path() + QStringLiteral("/missing.ico")),
        std::optional<QString>(notAnIcon)}) {
    WindowsTray tray(*shell, QStringLiteral("Pelkovox"), path, std::nullopt);
    tray.Install(record);
    EXPECT_EQ(SourceOf(driver.TrayState()->icon), u"system:32512");
    tray.Dispose();
  }
}

TEST_F(TrayTest, BalloonsAreCutToWhatTheTaskbarHolds) {
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), std::nullopt, std::nullopt);
  EXPECT_FALSE(tray.Notify(QStringLiteral("before"), QStringLiteral("install")));
  tray.Install(record);
  struct Case {
    int title, text, shownTitle, shownText;
  };
  for (const Case& c : {Case{63, 255, 63, 255}, Case{64, 256, 63, 255}, Case{0, 1, 0, 1}}) {
    EXPECT_TRUE(tray.Notify(QString(c.title, QLatin1Char('t')), QString(c.text, QLatin1Char('x'))));
    const desk::Balloon shown = driver.TrayState()->balloons.back();
    EXPECT_EQ(shown, (desk::Balloon{std::u16string(c.shownTitle, u't'), std::u16string(c.shownText, u'x'), NIIF_INFO}));
  }
  int clicked = 0;
  QObject::connect(&tray, &WindowsTray::NotificationClicked, [&] { ++clicked; });
  driver.ClickBalloon();
  MessagePump::PumpOnce();
  EXPECT_EQ(clicked, 1);
}

TEST_F(TrayTest, EitherButtonOpensTheMenuAndTheChosenCommandsRoleComesBack) {
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), std::nullopt, std::nullopt);
  tray.Install(record);
  tray.Items = {{QStringLiteral("Pelkovox 1.0"), QStringLiteral("brand"), std::nullopt, true, false, ItemKind::Caption},
                {QString(), QStringLiteral("separator"), std::nullopt, true, false, ItemKind::Separator},
                {QStringLiteral("Settings"), QStringLiteral("settings"), QStringLiteral("Ctrl+,"), true, false},
                {QStringLiteral("Paste last"), QStringLiteral("pasteLast"), QString(), false, false},
                {QStringLiteral("Smart keyboard"), QStringLiteral("autoKeyboardToggle"), std::nullopt, true, true},
                {QStringLiteral("Quit"), QStringLiteral("quit"), std::nullopt, true, false}};
  driver.ArmMenuChoice(3);
  driver.ClickTray(true);
  MessagePump::PumpOnce();
  EXPECT_EQ(actions, QStringList{QStringLiteral("autoKeyboardToggle")});
  const std::vector<desk::MenuLine> expected = {
      {MF_GRAYED, 0, u"Pelkovox 1.0"},
      {MF_SEPARATOR, 0, u""},
      {MF_STRING, 1, u"Settings\tCtrl+,"},
      {MF_GRAYED | MF_DISABLED, 2, u"Paste last"},
      {MF_CHECKED, 3, u"Smart keyboard"},
      {MF_STRING, 4, u"Quit"}};
  ASSERT_EQ(driver.ShownMenus().size(), 1u);
  EXPECT_EQ(driver.ShownMenus()[0], expected);

  driver.ArmMenuChoice(4);
  driver.ClickTray(false);
  MessagePump::PumpOnce();
  // A disabled line, or dismissing the menu, chooses nothing.
  driver.ArmMenuChoice(2);
  driver.ClickTray(false);
  driver.ClickTray(true);
  MessagePump::PumpOnce();
  EXPECT_EQ(actions, (QStringList{QStringLiteral("autoKeyboardToggle"), QStringLiteral("quit")}));
  EXPECT_EQ(driver.ShownMenus().size(), 4u);
  // A double click is not the tray's business.
  EXPECT_EQ(NativeMethods::SendMessageW(shell->Handle(), WindowsTray::CallbackMessage, 1, 0x203), 0);
  EXPECT_EQ(driver.ShownMenus().size(), 4u);
}

// The icon on the user's own desktop: made beside the desk's record, clicked there, gone with it.
TEST_F(TrayTest, OnTheUsersDesktopTheIconIsShownAndAnswersClicks) {
  desk::system_tray::ForceFor(true);
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), std::nullopt, std::nullopt);
  tray.Items = {{QStringLiteral("Settings"), QStringLiteral("settings")},
                {QStringLiteral("Quit"), QStringLiteral("quit")}};
  tray.Install(record);
  QSystemTrayIcon* icon = desk::system_tray::IconOf(shell->Handle(), 1);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Pelkovox"));
  EXPECT_FALSE(icon->icon().isNull());

  // A click there opens the program's menu as a click on the desk's icon does.
  driver.ArmMenuChoice(2);
  Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
  MessagePump::PumpOnce();
  Q_EMIT icon->activated(QSystemTrayIcon::Context);
  MessagePump::PumpOnce();
  EXPECT_EQ(actions, QStringList{QStringLiteral("quit")});
  EXPECT_EQ(driver.ShownMenus().size(), 2u);

  int clicked = 0;
  QObject::connect(&tray, &WindowsTray::NotificationClicked, [&] { ++clicked; });
  Q_EMIT icon->messageClicked();
  MessagePump::PumpOnce();
  EXPECT_EQ(clicked, 1);

  tray.Dispose();
  EXPECT_EQ(desk::system_tray::IconOf(shell->Handle(), 1), nullptr);
  desk::system_tray::ForceFor(false);
}

TEST_F(TrayTest, TheShellsOwnMenuOpensAtTheCursor) {
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), std::nullopt, std::nullopt);
  tray.Install(record);
  std::vector<std::pair<int, int>> shownAt;
  tray.MenuPresenter = [&](int x, int y) { shownAt.emplace_back(x, y); };
  driver.SetCursor({1800, 1050});
  driver.ClickTray(false);
  MessagePump::PumpOnce();
  EXPECT_EQ(shownAt, (std::vector<std::pair<int, int>>{{1800, 1050}}));
  EXPECT_TRUE(driver.ShownMenus().empty());
}

TEST_F(TrayTest, AfterExplorerRestartsOnlyAnInstalledIconComesBack) {
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), std::nullopt, std::nullopt);
  driver.RestartExplorer();
  MessagePump::PumpOnce();
  EXPECT_EQ(driver.TrayState(), std::nullopt);
  tray.Install(record);
  driver.RestartExplorer();
  EXPECT_EQ(driver.TrayState(), std::nullopt);
  MessagePump::PumpOnce();
  EXPECT_TRUE(driver.TrayState());
  EXPECT_EQ(tray.ReAdds(), 1);
  // A taskbar that is not there yet: the re-add is only counted.
  driver.SetTrayAvailable(false);
  driver.RestartExplorer();
  MessagePump::PumpOnce();
  EXPECT_EQ(tray.ReAddFailures(), 1);
  tray.Dispose();
  driver.SetTrayAvailable(true);
  driver.RestartExplorer();
  MessagePump::PumpOnce();
  EXPECT_EQ(driver.TrayState(), std::nullopt);
}

TEST_F(TrayTest, NoTaskbarRefusesTheInstall) {
  WindowsTray tray(*shell, QStringLiteral("Pelkovox"), std::nullopt, std::nullopt);
  EXPECT_THROW(tray.Install(nullptr), std::invalid_argument);
  driver.SetTrayAvailable(false);
  try {
    tray.Install(record);
    FAIL() << "installed without a taskbar";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
    EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("Shell_NotifyIcon не добавил значок")));
    EXPECT_TRUE(failure.WindowsCode().has_value());
  }
  EXPECT_FALSE(tray.Notify(QStringLiteral("t"), QStringLiteral("x")));
}

TEST_F(TrayTest, TheMenuFollowsTheCoresRolesWithLabelsFiltersAndADisabledHuntHeader) {
  TrayMenuComposer composer(
      [](const QString& role) { return TrayItem{QStringLiteral("title of ") + role, role}; },
      [](const CoreBridge::MenuLabel& label) { return QStringLiteral("label ") + label.Key; });
  TrayMenuComposer::Facts facts;
  facts.Reports = true;
  facts.Demo = true;
  const CoreBridge::HuntMenuState hunt{5, 100, 0, true};
  const CoreBridge::MenuComposition core =
      CoreBridge::ComposeMenu(false, false, false, false, false, false, true, true, hunt);
  ASSERT_FALSE(core.Labels.empty());
  std::vector<TrayItem> items =
      composer.Compose(facts, [](const QString& role) { return role != QLatin1String("demo"); }, hunt);
  QStringList expectedRoles = core.Roles;
  ASSERT_TRUE(expectedRoles.contains(QStringLiteral("demo")));
  expectedRoles.removeAll(QStringLiteral("demo"));
  ASSERT_EQ(items.size(), static_cast<std::size_t>(expectedRoles.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QString& role = expectedRoles[static_cast<qsizetype>(i)];
    SCOPED_TRACE(role.toStdString());
    EXPECT_EQ(items[i].ActionId, role);
    auto label = core.Labels.find(role);
    EXPECT_EQ(items[i].Title, label != core.Labels.end() ? QStringLiteral("label ") + label->second.Key
                                                         : QStringLiteral("title of ") + role);
    EXPECT_EQ(items[i].IsEnabled, role != QLatin1String("huntHeader"));
  }
}

}  // namespace
