#include "Windows/ElevatedWindow.h"
#include "Windows/ForegroundApp.h"
#include "Windows/ProcessFamily.h"
#include "desk_fixture.h"

namespace {

using ForegroundApp::Front;
using ForegroundApp::Observation;

class ForegroundAppTest : public DeskTest {
 protected:
  // A browser window whose address bar, inside a toolbar, shows `address`.
  desk::App Chrome(const std::u16string& address, desk::u32 parentPid = 0) {
    const auto app = driver.LaunchApp({u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
                                       u"Daily call - Google Chrome", u"Chrome_WidgetWin_1", parentPid});
    desk::FieldSpec toolbar;
    toolbar.controlType = UIA_ToolBarControlTypeId;
    toolbar.textPattern = false;
    desk::FieldSpec bar;
    bar.parent = driver.AddField(app.window, toolbar);
    bar.valuePattern = true;
    bar.text = address;
    driver.AddField(app.window, bar);
    return app;
  }
};

TEST_F(ForegroundAppTest, NowNamesKnownApplicationsInFront) {
  EXPECT_EQ(ForegroundApp::Now(), Front{});
  Chrome(u"https://meet.example.com/abc-defg");
  EXPECT_EQ(ForegroundApp::Now(), (Front{QStringLiteral("chrome"), QStringLiteral("Daily call - Google Chrome"),
                                         QStringLiteral("meet.example.com"),
                                         QStringLiteral("https://meet.example.com/abc-defg")}));
  EXPECT_EQ(ForegroundApp::Now([] { return QStringLiteral("meet.example.com/x"); }).Host,
            QStringLiteral("meet.example.com"));
  Chrome(u"cats and dogs");  // a search phrase is no address
  EXPECT_EQ(ForegroundApp::Now().Url, QString());
  driver.Notepad();
  EXPECT_EQ(ForegroundApp::Now(), Front{});

  EXPECT_EQ(ForegroundApp::HostOf(QString()), QString());
  EXPECT_EQ(ForegroundApp::HostOf(QStringLiteral("http://[bad")), QString());
}

TEST_F(ForegroundAppTest, AllReportsWindowsUnderTheirFamilyRoot) {
  const auto teams = driver.LaunchApp({u"C:\\Apps\\ms-teams.exe", u"Chat | Microsoft Teams"});
  const auto webView = driver.LaunchApp({u"C:\\Runtime\\msedgewebview2.exe", u"Meeting", u"PelkoDeskApp", teams.pid});
  const auto chrome = Chrome(u"https://meet.example.com/x");
  const auto helper = driver.LaunchApp({u"C:\\Chrome\\chrome.exe", u"", u"PelkoDeskApp", chrome.pid});  // no title
  const auto unknown = driver.LaunchApp({u"D:\\Tools\\Secret Editor.exe", u"plans.txt - Secret Editor"});
  EXPECT_EQ(ProcessFamily::Root(helper.pid), (std::pair{QStringLiteral("chrome.exe"), DWORD{chrome.pid}}));
  EXPECT_EQ(ProcessFamily::Root(webView.pid), (std::pair{QStringLiteral("ms-teams.exe"), DWORD{teams.pid}}));

  bool askedForChrome = false;
  const auto all = ForegroundApp::All([&](DWORD root, const QString& executable) {
    askedForChrome = root == chrome.pid && executable == u"chrome.exe";
    return true;
  });
  EXPECT_TRUE(askedForChrome);
  const QList<Observation> expected = {
      {unknown.pid, QStringLiteral("Secret Editor.exe"), {QStringLiteral("other"), QStringLiteral("Secret Editor"), {}, {}}},
      {chrome.pid, QStringLiteral("chrome.exe"),
       {QStringLiteral("chrome"), QStringLiteral("Daily call - Google Chrome"), QStringLiteral("meet.example.com"),
        QStringLiteral("https://meet.example.com/x")}},
      {teams.pid, QStringLiteral("ms-teams.exe"), {QStringLiteral("teams"), QStringLiteral("Meeting"), {}, {}}},
      {teams.pid, QStringLiteral("ms-teams.exe"), {QStringLiteral("teams"), QStringLiteral("Chat | Microsoft Teams"), {}, {}}},
  };
  EXPECT_EQ(all, expected);
  EXPECT_EQ(ForegroundApp::All([](DWORD, const QString&) { return false; })[1].Front.Url, QString());
}

TEST_F(ForegroundAppTest, ElevationComparesIntegrityLevels) {
  EXPECT_FALSE(ElevatedWindow::IsForegroundElevated());
  driver.LaunchApp({u"C:\\Windows\\System32\\cmd.exe", u"Administrator: Command Prompt", u"ConsoleWindowClass", 0,
                    0x3000});
  EXPECT_TRUE(ElevatedWindow::IsForegroundElevated());
  driver.SetOwnIntegrity(0x3000);
  EXPECT_FALSE(ElevatedWindow::IsForegroundElevated());
}

}  // namespace
