#include <QtCore/QDir>

#include "Windows/LaunchAtLogin.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"

namespace {

const std::u16string kRun = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::u16string kApproval = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

class LaunchAtLoginTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // The user's local application data, where packaged installations keep their folders.
    previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (profile.path() + QStringLiteral("/local")).toUtf8());
    driver.SetProgramPath(u"C:\\Pelkovox\\Pelkovox.exe");
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", previousDataHome);
    DeskTest::TearDown();
  }
  std::optional<std::u16string> RunValue() {
    auto value = driver.RegistryValue(HKEY_CURRENT_USER, kRun, u"Pelkovox");
    if (!value) return std::nullopt;
    EXPECT_EQ(value->first, REG_SZ);
    std::u16string text(reinterpret_cast<const char16_t*>(value->second.data()), value->second.size() / 2);
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
  }
  QByteArray previousDataHome;
};

TEST_F(LaunchAtLoginTest, TheRunValueSwitchesStartAtLogin) {
  EXPECT_FALSE(LaunchAtLogin::IsOn());
  EXPECT_TRUE(LaunchAtLogin::ResetToDefault());
  EXPECT_EQ(RunValue(), std::nullopt) << "nothing touched when already off";
  EXPECT_TRUE(LaunchAtLogin::Set(true));
  EXPECT_EQ(RunValue(), u"\"C:\\Pelkovox\\Pelkovox.exe\"");
  EXPECT_TRUE(LaunchAtLogin::IsOn());
  EXPECT_TRUE(LaunchAtLogin::ResetToDefault());
  EXPECT_EQ(RunValue(), std::nullopt);
  EXPECT_FALSE(LaunchAtLogin::Set(false));
}

TEST_F(LaunchAtLoginTest, AnEmptyRunValueIsOffAndIsRewritten) {
  driver.SetRegistryText(HKEY_CURRENT_USER, kRun, u"Pelkovox", u"");
  EXPECT_FALSE(LaunchAtLogin::IsOn());
  driver.SetProgramPath(u"C:\\Odd\"Folder\\Pelkovox.exe");
  EXPECT_TRUE(LaunchAtLogin::Set(true));
  EXPECT_EQ(RunValue(), u"\"C:\\OddFolder\\Pelkovox.exe\"");
}

TEST_F(LaunchAtLoginTest, TheTaskManagersSwitchWins) {
  driver.SetRegistryText(HKEY_CURRENT_USER, kRun, u"Pelkovox", u"\"C:\\Pelkovox\\Pelkovox.exe\"");
  driver.SetRegistryValue(HKEY_CURRENT_USER, kApproval, u"Pelkovox", REG_BINARY, {0x03, 0, 0, 0});
  EXPECT_FALSE(LaunchAtLogin::IsOn());
  EXPECT_FALSE(LaunchAtLogin::Set(true));
  EXPECT_TRUE(RunValue().has_value());
  driver.SetRegistryValue(HKEY_CURRENT_USER, kApproval, u"Pelkovox", REG_BINARY, {0x02, 0, 0, 0});
  EXPECT_TRUE(LaunchAtLogin::IsOn());
}

TEST_F(LaunchAtLoginTest, ARefusedRegistryKeyIsOff) {
  driver.RefuseRegistryKey(HKEY_CURRENT_USER, kRun);
  EXPECT_FALSE(LaunchAtLogin::Set(true));
  EXPECT_FALSE(LaunchAtLogin::IsOn());
}

TEST_F(LaunchAtLoginTest, APlainCopyBesideAnInstalledPackageStaysOut) {
  EXPECT_FALSE(PackageIdentity::IsPackaged());
  EXPECT_EQ(PackageIdentity::DetectFamilyName(), std::nullopt);
  EXPECT_EQ(PackageIdentity::RealLocalAppDataRoot(), std::nullopt);
  EXPECT_FALSE(PackageIdentity::StoreInstallationPresent());

  QString family = QStringLiteral("harnwick.pelkovox_8wekyb3d8bbwe");
  ASSERT_TRUE(QDir().mkpath(PackageIdentity::PackagesRoot() + QLatin1Char('/') + family));
  EXPECT_TRUE(PackageIdentity::StoreInstallationPresent());
  EXPECT_EQ(PackageIdentity::DetectFamilyName(), family);
  EXPECT_EQ(PackageIdentity::RealLocalAppDataRoot(),
            PackageIdentity::PackagesRoot() + QLatin1Char('/') + family + QStringLiteral("/LocalCache/Local"));
  EXPECT_FALSE(LaunchAtLogin::Set(true));
  EXPECT_FALSE(LaunchAtLogin::IsOn());
  EXPECT_EQ(RunValue(), std::nullopt);
}

TEST_F(LaunchAtLoginTest, RestartIsRegistered) {
  ApplicationRestart::Register();
  EXPECT_EQ(driver.RestartRegistrations(), 1);
}

}  // namespace
