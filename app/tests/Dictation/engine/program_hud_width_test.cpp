// The width the user drags onto the HUD, with the program wired as it starts: it is stored, the
// open settings window follows it, and the next dictation starts at it.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "Entry/Program.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Hud/DictationHudWindow.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/field_fixture.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramHudWidthTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    model.Install();  // the toy model is the installed one
    DictationSettingsStore().Save(DictationSettingsStore::Defaults(false));
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    FieldTest::TearDown();
  }

  // Holds the dictation key while the microphone hears a phrase; `during` runs while it records.
  void Hold(DictationSession& session, std::int64_t at, const std::function<void()>& during) {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
    driver.Speak(microphone, speech);
    session.Press(true, u"hotkey"_s, at);
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording; }));
    during();
    QElapsedTimer heard;
    heard.start();
    EventsUntil([&] { return heard.elapsed() >= 2000; });
    const std::int32_t inserted = session.InsertedCount();
    session.Release(at + 2000);
    // The insertion ends once the inserter has confirmed the text, which it still works on after
    // the session is idle.
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == inserted + 1; }));
  }

  static double StoredWidth(const QString& settings) {
    return nlohmann::json::parse(settings.toStdString()).value("hudWidth", -1.0);
  }

  ToyModelFolder model;
  desk::u32 field = 0;
  std::u16string microphone;
};

TEST_F(ProgramHudWidthTest, ADraggedWidthIsStoredShownInTheSettingsAndKeptByTheNextDictation) {
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  features.Windows->MakeHud();
  shell->OpenSettingsSection(u"dictation"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  DictationSession& session = dictation->Session();

  double dragged = 0;
  ASSERT_NO_FATAL_FAILURE(Hold(session, 1'000'000, [&] {
    DictationHudWindow* hud = features.Looks.Hud();
    ASSERT_NE(hud, nullptr);
    const double x = hud->Window().x() + hud->Window().width();
    hud->BeginDrag(HudEdgeResize::Edge::Right, x);
    hud->Drag(x + 120);
    hud->EndDrag();
    dragged = hud->PreferredWidth();
  }));
  ASSERT_GT(dragged, 0);
  EXPECT_EQ(StoredWidth(DictationSettingsStore().Load()), dragged);
  EXPECT_EQ(StoredWidth(settings->DictationSettings()), dragged) << "the settings window's copy follows";

  std::optional<double> held;
  ASSERT_NO_FATAL_FAILURE(Hold(session, 1'010'000, [&] { held = features.Looks.Hud()->HeldWidth(); }));
  EXPECT_EQ(held, dragged) << "the next dictation starts at the dragged width";
  shell.reset();
  features = {};
}

}  // namespace
