#include <QCoro/QCoroTask>

#include <chrono>

#include "Foundation/OnboardingPractice.h"
#include "Windows/InstantTargetMemory.h"
#include "Windows/MessageWindow.h"
#include "Windows/Win32/NativeMethods.h"
#include "desk_fixture.h"

namespace {

class TargetMemoryTest : public DeskTest {
 protected:
  UiaTextReader reader;
};

TEST_F(TargetMemoryTest, TheProgramsOwnWindowIsNoTargetOutsideThePractice) {
  EXPECT_FALSE(InstantTargetMemory::Capture(&reader).has_value());  // nothing in front
  MessageWindow settings(QStringLiteral("Pelkovox.Settings"));
  ASSERT_TRUE(NativeMethods::SetForegroundWindow(settings.Handle()));
  EXPECT_FALSE(InstantTargetMemory::Capture(&reader).has_value());
  OnboardingPractice::Begin(QStringLiteral("tryout"));
  EXPECT_TRUE(InstantTargetMemory::Capture(&reader).has_value());
  OnboardingPractice::End();
}

TEST_F(TargetMemoryTest, RestoreBringsTheFieldBackAfterAnotherApplicationTookTheFront) {
  const auto notepad = driver.Notepad();
  driver.AddField(notepad.window, {});
  const auto target = InstantTargetMemory::Capture(&reader);
  ASSERT_TRUE(target.has_value());
  EXPECT_TRUE(target->ProcessAlive());
  EXPECT_EQ(target->ToString(), QStringLiteral("окно notepad.exe [Notepad], элемент notepad.exe / edit «», длина 0"));

  driver.FocusField(driver.AddField(notepad.window, {}));  // the focus moves inside Notepad
  driver.LaunchApp({u"C:\\Apps\\Zoom.exe", u"Zoom"});       // and another application comes to the front

  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(QCoro::waitFor(target->Restore()));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(70));  // coarse timers may fire a little early
  EXPECT_EQ(NativeMethods::GetForegroundWindow(), notepad.window);
  EXPECT_TRUE(target->Element->IsSame(reader.FocusedTarget().get()));
  EXPECT_EQ(driver.InputAttachments(), 0);  // attached only for the switch
}

TEST_F(TargetMemoryTest, AReusedProcessIdIsNotTheOriginal) {
  const auto notepad = driver.Notepad();
  const auto target = InstantTargetMemory::Capture(&reader);
  ASSERT_TRUE(target.has_value());
  const auto successor = driver.ReusePid(notepad, {u"C:\\Windows\\System32\\notepad.exe", u"Untitled - Notepad", u"Notepad"});
  ASSERT_EQ(successor.pid, notepad.pid);
  EXPECT_FALSE(target->ProcessAlive());
  EXPECT_FALSE(QCoro::waitFor(target->Restore()));
}

TEST_F(TargetMemoryTest, AWindowThatNeverComesForwardIsGivenUpAfterAboutASecond) {
  const auto notepad = driver.Notepad();
  const auto target = InstantTargetMemory::Capture(&reader);
  driver.LaunchApp({u"C:\\Apps\\slack.exe", u"Slack"});
  driver.RefuseForeground(notepad.window);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(QCoro::waitFor(target->Restore()));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
}

TEST_F(TargetMemoryTest, CaptureUnderTheCursorOnlyOverTheWindowInFront) {
  const auto back = driver.Notepad();
  const auto front = driver.LaunchApp({u"C:\\Apps\\Teams.exe", u"Teams"});
  driver.SetWindowRect(back.window, {0, 0, 800, 600});
  driver.SetWindowRect(front.window, {400, 0, 1200, 600});
  EXPECT_FALSE(InstantTargetMemory::CaptureUnderCursor(&reader, 100.9, 100).has_value());
  const auto captured = InstantTargetMemory::CaptureUnderCursor(&reader, 500, 100);
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(captured->Window, front.window);
  EXPECT_FALSE(InstantTargetMemory::CaptureUnderCursor(&reader, 5000, 100).has_value());
}

}  // namespace
