/*
 * Checks how microphones are described, how device changes are watched, and how other
 * applications' sound is lowered during a recording and brought back. The driver plays the part of
 * the system: tests set endpoints and session volumes through it, call the class under test, and
 * read the volumes back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>

#include "Windows/MicrophoneDevices.h"
#include "Windows/SystemAudioFader.h"
#include "Windows/desk_fixture.h"

namespace {

using AudioDevices = DeskTest;

QString FromUtf16(const std::u16string& text) { return QString::fromStdU16String(text); }

TEST_F(AudioDevices, DescribeTellsBluetoothAndVolumeAndNeverFails) {
  const auto usb = driver.AddMicrophone(u"USB Mic", u"USB");
  const auto headset = driver.AddMicrophone(u"Headset", u"BTHHFENUM");
  driver.SetEndpointVolume(usb, 0.6f);
  EXPECT_EQ(MicrophoneDevices::Describe(FromUtf16(usb), QStringLiteral("USB Mic")),
            (MicrophoneInfo{FromUtf16(usb), QStringLiteral("USB Mic"), false, 0.6f}));
  EXPECT_TRUE(MicrophoneDevices::Describe(FromUtf16(headset), QStringLiteral("Headset")).IsBluetooth);
  // A device that is gone still gets a description, with no volume instead of an error.
  EXPECT_EQ(MicrophoneDevices::Describe(QStringLiteral("{gone}"), QStringLiteral("Old")),
            (MicrophoneInfo{QStringLiteral("{gone}"), QStringLiteral("Old"), false, std::nullopt}));
  EXPECT_TRUE(MicrophoneDevices::IsBluetoothEnumerator(QStringLiteral("BTHENUM")));
  // The enumerator's name is compared with regard to case.
  EXPECT_FALSE(MicrophoneDevices::IsBluetoothEnumerator(QStringLiteral("bthenum")));
}

TEST_F(AudioDevices, TheWatchHearsEveryEndpointChangeUntilDisposed) {
  // Atomic, so the count holds even if changes are reported from another thread.
  std::atomic<int> changes{0};
  MicrophoneDeviceWatch watch([&] { ++changes; });
  const auto mic = driver.AddMicrophone(u"USB Mic");
  driver.AddSpeakers(u"Speakers");
  driver.SetDefault(mic);
  // One call each for the microphone, the speakers and the new default.
  EXPECT_EQ(changes, 3);
  watch.Dispose();
  watch.Dispose();
  driver.RemoveEndpoint(mic);
  EXPECT_EQ(changes, 3);
}

TEST_F(AudioDevices, TheFaderLowersOtherApplicationsOnceAndRestoresThem) {
  const auto speakers = driver.AddSpeakers(u"Speakers");
  const desk::u32 player = 20000, paused = 20004, own = static_cast<desk::u32>(getpid());
  driver.PlayFromApp(player, speakers);
  driver.PlayFromApp(paused, speakers);
  driver.PlayFromApp(own, speakers);
  driver.SetSessionVolume(player, 0.8f);
  driver.SetSessionVolume(paused, 0.5f);
  // A session that isn't playing must keep its 0.5 throughout.
  driver.StopApp(paused);

  SystemAudioFader fader;
  // Lowering by 0 percent changes nothing, and the Restore after it leaves the fader ready for a
  // real fade.
  fader.Quieten(0);
  EXPECT_FLOAT_EQ(driver.SessionVolume(player), 0.8f);
  fader.Restore();
  fader.Quieten(70);
  // Lowered by 70 percent of its own volume: 0.8 × 0.3 = 0.24.
  EXPECT_NEAR(driver.SessionVolume(player), 0.24f, 1e-6);
  // Already lowered, so this call is ignored; applied again it would give 0.4 or 0.12.
  fader.Quieten(50);
  EXPECT_NEAR(driver.SessionVolume(player), 0.24f, 1e-6);
  EXPECT_FLOAT_EQ(driver.SessionVolume(paused), 0.5f);
  EXPECT_FLOAT_EQ(driver.SessionVolume(own), 1.0f);
  fader.Restore();
  EXPECT_FLOAT_EQ(driver.SessionVolume(player), 0.8f);
  EXPECT_FLOAT_EQ(driver.SessionVolume(paused), 0.5f);
}

TEST_F(AudioDevices, AQuickReleaseNeverLeavesOthersQuiet) {
  const auto speakers = driver.AddSpeakers(u"Speakers");
  driver.PlayFromApp(20000, speakers);
  SystemAudioFader fader;
  std::atomic<bool> quietened{false};
  std::thread quieten([&] {
    fader.Quieten(100);
    quietened = true;
  });
  // The release comes while the fade down is under way.
  while (driver.SessionVolume(20000) == 1.0f && !quietened) std::this_thread::yield();
  // Whichever call gets ahead, the volume must end at its full 1.0 once both have returned.
  fader.Restore();
  quieten.join();
  EXPECT_FLOAT_EQ(driver.SessionVolume(20000), 1.0f);
}

}  // namespace
