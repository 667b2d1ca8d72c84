// A new user, offline and agreeing to usage counting, holds the dictation key: no recognition model
// can be prepared, the user closes the window that tried, and the failed dictation is counted in the
// open usage window.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"
#include "program_network.h"

namespace program_usage_failure {

using namespace Qt::StringLiterals;

class ProgramUsageFailureTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    consent = UsageConsentStore().Load();
    UsageConsentStore().Save(true);
    UsageWindowStore().TryClear();
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    UsageWindowStore().TryClear();
    UsageConsentStore().Save(consent);
  }
  std::optional<bool> consent;
};

TEST_F(ProgramUsageFailureTest, ADictationWithoutAModelIsCountedAsFailed) {
  ProgramNetworkTo offline(ProgramNetworkTo::Nowhere());
  // Windows an earlier program of this process left behind are not this program's.
  const QWindowList earlier = QGuiApplication::allWindows();
  Start();
  shell->Start();
  const std::optional<KeyCombo> plain = ShellHotkeys::ConfiguredShortcut(u"plainDictation"_s);
  ASSERT_TRUE(plain && plain->KeyCode && plain->Modifiers == (ComboControl | ComboAlt));
  for (const UINT key : {UINT{VK_LCONTROL}, UINT{VK_LMENU}, *plain->KeyCode}) driver.Press(key);
  driver.WaitInputIdle();
  // The window that would prepare the model; offline it cannot, and the user closes it.
  const QString title = AppShell::InterfaceStrings().get_Item(u"recognitionPreparation.windowTitle"_s);
  QWindow* preparation = nullptr;
  ASSERT_TRUE(EventsUntil([&] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && !earlier.contains(window) && window->title() == title) preparation = window;
    }
    return preparation != nullptr;
  }));
  EXPECT_EQ(features.Dictation->State(), DictationSession::State::WarmingUp);
  preparation->close();
  ASSERT_TRUE(EventsUntil([&] { return features.Dictation->State() == DictationSession::State::Idle; }));
  for (const UINT key : {*plain->KeyCode, UINT{VK_LMENU}, UINT{VK_LCONTROL}}) driver.Release(key);
  driver.WaitInputIdle();
  const nlohmann::json window = UsageWindowStore().Load();
  EXPECT_EQ(window.value("dictationFailures", nlohmann::json()), (nlohmann::json{{"model_load", 1}})) << window.dump();
}

}  // namespace program_usage_failure
