// The wizard's telemetry: each screen once, the microphone once per change, how the try-out was
// passed, and a window closed by the user (not one replaced for a language change) as abandoned.
#include <gtest/gtest.h>

#include <QtQuick/QQuickWindow>

#include "Onboarding/OnboardingTelemetry.h"
#include "Onboarding/OnboardingWindow.h"
#include "onboarding_test_window.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Turns telemetry events into lines of text so that the tests can compare whole sequences as
// strings. The fixture gives OnboardingTelemetry a sink that appends to said and a clock that
// reads now, so a test moves time by setting that field. One test calls the telemetry directly, in
// the order a wizard would; the other lets a real window do it.
QString Said(const OnboardingEvent& event) {
  QString text = event.Name;
  for (const auto& [key, value] : event.Props.items()) {
    // String values are taken as they are, because dump would put them in quotes; a number goes
    // through dump and reads ms=2500.
    text += u' ' + QString::fromStdString(key) + u'=' +
            (value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump()));
  }
  return text;
}

class OnboardingTelemetryTest : public InTemporaryFolder {
 protected:
  // Both callbacks use the fixture, so the object must not outlive it. The fixed system version
  // keeps the os property the same on every machine.
  std::shared_ptr<OnboardingTelemetry> Telemetry() {
    return std::make_shared<OnboardingTelemetry>([this](const OnboardingEvent& event) { said << Said(event); }, u"10.0.19045.0"_s,
                                                 [this] { return now; });
  }

  QStringList said;
  std::int64_t now = 1000;
};

TEST_F(OnboardingTelemetryTest, ScreensOnceMicrophoneOnChangeAndTheTryoutsExit) {
  const auto telemetry = Telemetry();
  telemetry->Show(u"account"_s, PermissionState::Denied);
  telemetry->Show(u"account"_s, PermissionState::Denied);
  // The about screen leaves no line and does not take the place of account: the Leave that follows
  // reports account as passed.
  telemetry->Show(u"about"_s, PermissionState::Denied);
  telemetry->Leave(u"passed"_s);
  telemetry->Show(u"tryout"_s, PermissionState::Granted);
  telemetry->ObserveMicrophone(PermissionState::Granted, false);
  // Neither the screen nor the microphone is reported again here, although the state passed
  // differs.
  telemetry->Show(u"tryout"_s, PermissionState::Denied);
  // The clock stood at 1000 when the try-out was shown, so 3500 gives ms=2500.
  now = 3500;
  telemetry->PassTryout(OnboardingTryoutView::Of(u"ready"_s, false, false, UnpackState::Done), false);
  telemetry->Leave(u"passed"_s);
  // The screen has already been left, so this call and the PassTryout after it add nothing, and
  // six lines remain.
  telemetry->Leave(u"abandoned"_s);
  telemetry->PassTryout({}, false);
  EXPECT_EQ(said.size(), 6) << said.join(u'\n').toStdString();
  EXPECT_EQ(said.value(0), u"onboarding.screen os=windows 10.0.19045.0 outcome=shown screen=account"_s);
  EXPECT_EQ(said.value(1), u"onboarding.screen os=windows 10.0.19045.0 outcome=passed screen=account"_s);
  EXPECT_EQ(said.value(2), u"onboarding.screen os=windows 10.0.19045.0 outcome=shown screen=tryout"_s);
  EXPECT_EQ(said.value(3), u"onboarding.permission outcome=granted permission=microphone"_s);
  // Only the two ends of the line are checked, which leaves the value of choice open.
  EXPECT_TRUE(said.value(4).startsWith(u"onboarding.tryout choice="_s)) << said.value(4).toStdString();
  EXPECT_TRUE(said.value(4).endsWith(u"ms=2500 outcome=passed"_s)) << said.value(4).toStdString();
  EXPECT_EQ(said.value(5), u"onboarding.screen os=windows 10.0.19045.0 outcome=passed screen=tryout"_s);
  // Denied together with the true flag is reported as needsRestart, not as a plain refusal.
  telemetry->ObserveMicrophone(PermissionState::Denied, true);
  telemetry->RestartMicrophone();
  EXPECT_EQ(said.mid(6), (QStringList{u"onboarding.permission outcome=needsRestart permission=microphone"_s,
                                      u"onboarding.permission outcome=restart permission=microphone"_s}));
}

TEST_F(OnboardingTelemetryTest, AClosedWizardIsAbandonedUnlessItIsReplaced) {
  QmlWarnings warnings;
  OnboardingStore store(Path("onboarding.txt"));
  for (const bool replacing : {false, true}) {
    said.clear();
    OnboardingWindow::Environment environment = TestEnvironment();
    // A new object for each round, since one that had already reported account would stay silent
    // about it.
    environment.Telemetry = Telemetry();
    OnboardingWindow window(Strings::For(u"en"_s), store, environment);
    window.Open();
    EXPECT_EQ(said, QStringList{u"onboarding.screen os=windows 10.0.19045.0 outcome=shown screen=account"_s});
    // Must come before the close, which is when abandonment is reported.
    if (replacing) window.SetReplacing();
    window.Window().close();
    EXPECT_EQ(said.size(), replacing ? 1 : 2);
    if (!replacing) {
      EXPECT_EQ(said.back(), u"onboarding.screen os=windows 10.0.19045.0 outcome=abandoned screen=account"_s);
    }
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
