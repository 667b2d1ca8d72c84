/*
 * Checks what the program learns from Windows about permissions, interface languages, its version
 * and build, and the power source. The microphone's state is worked out from two registry values,
 * the machine's and the user's, which the driver plants under one key path. Language, version and
 * build checks mostly hand small inputs straight to the parsing functions, while the power cases
 * change the desk and read it back. Permission requests are asynchronous, and QCoro::waitFor runs
 * them to their end inside an ordinary test.
 */
#include <qcoro/qcorotask.h>

#include "Windows/MachineFacts.h"
#include "Windows/WindowsPermissions.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"

namespace {

using PermissionsAndFactsTest = DeskTest;

// The same path is used under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, and the consent is the
// text of its entry named Value.
const std::u16string kMicrophoneConsent =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\microphone";

TEST_F(PermissionsAndFactsTest, MicrophoneConsentOfTheMachineAndTheUser) {
  // A null pointer means the value is not written at all, which is a different case from an
  // unknown word.
  struct Case {
    const char* name;
    const char16_t* machine;
    const char16_t* user;
    PermissionState state;
  };
  // Deny on either side outweighs Allow on the other, one Allow is enough when the other side is
  // silent, and two silent sides mean NotAsked. Words are matched with their case, so allow counts
  // as neither and gives Unknown.
  const Case cases[] = {
      {"no consent value at all", nullptr, nullptr, PermissionState::NotAsked},
      {"machine allows, user denies", u"Allow", u"Deny", PermissionState::Denied},
      {"a machine-wide denial wins", u"Deny", u"Allow", PermissionState::Denied},
      {"machine allows, user silent", u"Allow", nullptr, PermissionState::Granted},
      {"user allows", nullptr, u"Allow", PermissionState::Granted},
      {"another case is not Windows' word", nullptr, u"allow", PermissionState::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values left by the previous case would otherwise decide this one. After the reset the desk
    // gets a profile folder of the case's own.
    desk::Desktop::Reset();
    QTemporaryDir caseProfile;
    driver.SetProfile(caseProfile.path().toStdString());
    if (c.machine != nullptr) driver.SetRegistryText(HKEY_LOCAL_MACHINE, kMicrophoneConsent, u"Value", c.machine);
    if (c.user != nullptr) driver.SetRegistryText(HKEY_CURRENT_USER, kMicrophoneConsent, u"Value", c.user);
    WindowsPermissions permissions;
    EXPECT_EQ(permissions.State(SystemPermission::Microphone), c.state);
  }
}

TEST_F(PermissionsAndFactsTest, AConsentValueThatIsNotTextIsNone) {
  // The entry exists but holds a number, so it must read as absent and not as an unknown word.
  driver.SetRegistryValue(HKEY_CURRENT_USER, kMicrophoneConsent, u"Value", REG_DWORD, {1, 0, 0, 0});
  EXPECT_EQ(WindowsPermissions::ReadValue(HKEY_CURRENT_USER, QStringLiteral("microphone")), std::nullopt);
  driver.RefuseRegistryKey(HKEY_LOCAL_MACHINE, kMicrophoneConsent);
  // The machine's key cannot be opened and the user's value is not text. Both count as silence,
  // which gives NotAsked rather than Denied or an exception.
  EXPECT_EQ(WindowsPermissions().MicrophoneState(), PermissionState::NotAsked);
}

TEST_F(PermissionsAndFactsTest, OtherPermissionsAndTheRequest) {
  // This reader answers Deny to every question, so the Granted results below show that speech
  // recognition and accessibility do not depend on stored consent.
  WindowsPermissions permissions([](const QString&) { return QStringLiteral("Deny"); });
  EXPECT_EQ(permissions.State(SystemPermission::SpeechRecognition), PermissionState::Granted);
  EXPECT_EQ(permissions.State(SystemPermission::Accessibility), PermissionState::Granted);
  EXPECT_EQ(permissions.State(SystemPermission::AudioCapture), PermissionState::Unknown);

  // Nothing is stored, so the request answers NotAsked: it opens the settings page and reports the
  // state as it stands.
  EXPECT_EQ(QCoro::waitFor(WindowsPermissions().RequestAsync(SystemPermission::Microphone)),
            PermissionState::NotAsked);
  EXPECT_EQ(QCoro::waitFor(WindowsPermissions().RequestAsync(SystemPermission::Accessibility)),
            PermissionState::Granted);
  // A single page for two requests: accessibility, already granted, opened nothing.
  EXPECT_EQ(driver.OpenedUris(), std::vector<std::u16string>{u"ms-settings:privacy-microphone"});

  driver.FailShellExecute(true);
  try {
    WindowsPermissions::OpenSettingsPage(QStringLiteral("ms-settings:privacy-microphone"));
    FAIL() << "opened";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
    EXPECT_TRUE(failure.Reason().startsWith(
        QStringLiteral("не открылась страница «Параметров» ms-settings:privacy-microphone: ")));
  }
}

TEST_F(PermissionsAndFactsTest, PreferredInterfaceLanguages) {
  driver.SetUiLanguages(std::vector<std::u16string>{u"uk-UA", u"en-US"});
  EXPECT_EQ(SystemUiLanguages::Preferred(), (QStringList{QStringLiteral("uk-UA"), QStringLiteral("en-US")}));

  // Without the system's answer, the interface culture and its parents.
  driver.SetUiLanguages(std::nullopt);
  // With no list from the system, the default locale decides: en-US, followed by its parent en.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(SystemUiLanguages::Preferred(), (QStringList{QStringLiteral("en-US"), QStringLiteral("en")}));
  // The C locale names no language, so the list is empty.
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(SystemUiLanguages::Preferred().isEmpty());
  // The default locale belongs to the whole process, and later tests must not run under the C
  // locale.
  QLocale::setDefault(QLocale::system());

  // Parents are found by cutting one part at a time from the right: sr-Latn-RS, sr-Latn, sr.
  EXPECT_EQ(SystemUiLanguages::FromCulture(QStringLiteral("sr-Latn-RS")),
            (QStringList{QStringLiteral("sr-Latn-RS"), QStringLiteral("sr-Latn"), QStringLiteral("sr")}));
  const char16_t list[] = u"ru-RU\0ru\0\0ignored";
  // Names are separated by one null and an empty name ends the list, so the text after the double
  // null is not read. The - 1 leaves out the literal's own closing null.
  EXPECT_EQ(SystemUiLanguages::Parse(list, std::size(list) - 1),
            (QStringList{QStringLiteral("ru-RU"), QStringLiteral("ru")}));
  const char16_t unterminated[] = {u'd', u'e'};
  // With no null at the end, the given length bounds the read, and the last name still counts.
  EXPECT_EQ(SystemUiLanguages::Parse(unterminated, 2), QStringList{QStringLiteral("de")});
}

TEST_F(PermissionsAndFactsTest, VersionBuildLabelAndPower) {
  EXPECT_EQ(MachineFacts::AppVersion(ProgramMetadata{QStringLiteral("2.4.1+9f3c2e1"), {}}), QStringLiteral("2.4.1"));
  EXPECT_EQ(MachineFacts::AppVersion(ProgramMetadata{}), QString());
  // What follows the plus sign is cut off, and the absent fourth part becomes 0.
  EXPECT_EQ(MachineFacts::FourPartVersion(ProgramMetadata{QStringLiteral("2.4.1+9f3c2e1"), {}}), QStringLiteral("2.4.1.0"));
  // Parts beyond the fourth are dropped, and the suffix goes with them.
  EXPECT_EQ(MachineFacts::FourPartVersion(ProgramMetadata{QStringLiteral("1.2.3.4.5-beta"), {}}), QStringLiteral("1.2.3.4"));
  EXPECT_EQ(MachineFacts::FourPartVersion(ProgramMetadata{}), QStringLiteral("0.0.0.0"));
  // The build stamps this program's own, which the log's start line and the hang reports carry.
  EXPECT_FALSE(MachineFacts::AppVersion().isEmpty());
  // The key is matched with its case, so pelkobuild is passed over. Of the two exact matches the
  // first one counts, and its surrounding spaces are trimmed.
  ProgramMetadata stamped{std::nullopt,
                          {{QStringLiteral("pelkobuild"), QStringLiteral("x")},
                           {QStringLiteral("PelkoBuild"), QStringLiteral("  2026.12.1 ")},
                           {QStringLiteral("PelkoBuild"), QStringLiteral("second")}}};
  EXPECT_EQ(MachineFacts::BuildOf(&stamped), QStringLiteral("2026.12.1"));
  // A key without a value gives the same empty text as having no metadata at all.
  ProgramMetadata unset{std::nullopt, {{QStringLiteral("PelkoBuild"), std::nullopt}}};
  EXPECT_EQ(MachineFacts::BuildOf(&unset), QString());
  EXPECT_EQ(MachineFacts::BuildOf(nullptr), QString());

  struct Case {
    BYTE acLine;
    bool fails;
    bool onBattery;
  };
  // Only a successful answer of 0 means battery. 1 is mains, 255 is Windows' word for an unknown
  // state and counts as mains, and when the call fails even a 0 is disregarded.
  for (const Case& c : {Case{1, false, false}, Case{0, false, true}, Case{255, false, false}, Case{0, true, false}}) {
    driver.SetAcLineStatus(c.acLine);
    driver.FailPowerStatus(c.fails);
    EXPECT_EQ(PowerSource::IsOnBattery(), c.onBattery) << int(c.acLine) << c.fails;
  }
}

}  // namespace
