/*
 * Checks a desk scenario from its text file to the world built from it, and the key presses a test
 * sends into a window. A scenario file is read strictly into a description, which a world takes to
 * focus a field and feed speech to the microphone. The helpers write to fixed names in the test's
 * profile folder, so a second call replaces the first file.
 */
#include <QtCore/QFile>

#include <stdexcept>

#include "SelfTest/DeskScenario.h"
#include "SelfTest/KeySend.h"
#include "Speech/WaveFile.h"
#include "Windows/desk_fixture.h"

namespace {

class DeskScenarioTest : public DeskTest {
 protected:
  QString Scenario(const char* text) {
    const QString path = profile.filePath(QStringLiteral("dictation.scenario"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
  }
  QString Speech(std::int32_t rate, std::size_t samples) {
    const QString path = profile.filePath(QStringLiteral("speech.wav"));
    WaveFile::Write(path, std::vector<float>(samples, 0.25f), rate);
    return path;
  }
};

TEST_F(DeskScenarioTest, ReadsKeysAndRefusesWhatItDoesNotKnow) {
  const DeskScenario::Description read =
      DeskScenario::Read(Scenario("# a comment\n\napp: notepad\ntext: Было: \nspeech: speech.wav\n"));
  EXPECT_EQ(read.App, QStringLiteral("notepad"));
  // The line is split at its first colon, so the value keeps its own, and the space at its end is
  // trimmed.
  EXPECT_EQ(read.Text, QStringLiteral("Было:"));
  EXPECT_EQ(read.Speech, profile.filePath(QStringLiteral("speech.wav")));

  const char* refused[] = {
      "speech: speech.wav\n",                   // no app
      "app: notepad\n",                         // no speech
      "app: word\nspeech: speech.wav\n",        // unknown application
      "app: notepad\nspeech: speech.wav\nkeys: ctrl\n",  // unknown key
      "app notepad\nspeech: speech.wav\n",      // no colon
  };
  for (const char* text : refused) EXPECT_THROW(DeskScenario::Read(Scenario(text)), std::runtime_error) << text;
  EXPECT_THROW(DeskScenario::Read(profile.filePath(QStringLiteral("missing.scenario"))), std::runtime_error);
}

TEST_F(DeskScenarioTest, TheWorldFocusesItsFieldAndItsMicrophoneHearsTheSpeech) {
  // The description is built directly, not read from a file, so the text keeps its last space.
  DeskScenario world({QStringLiteral("notepad"), QStringLiteral("Было: "), Speech(16000, 8000)});
  EXPECT_EQ(world.Landed(), QStringLiteral("Было: "));
  // 8000 samples at 16000 a second last 500 ms.
  EXPECT_EQ(world.Speak(), 500);
  EXPECT_THROW(DeskScenario({QStringLiteral("notepad"), QString(), Speech(22050, 100)}), std::runtime_error);
  EXPECT_THROW(DeskScenario({QStringLiteral("notepad"), QString(), profile.filePath(QStringLiteral("none.wav"))}),
               std::runtime_error);
}

TEST_F(DeskScenarioTest, AComboGoesDownInOrderAndUpInReverse) {
  const desk::App app = driver.Notepad();
  KeySend::Combo(VK_CONTROL, VK_MENU, 0x45);
  // The window must have taken its input before the delivered keys are read.
  driver.WaitInputIdle();
  using K = desk::DeliveredKey;
  EXPECT_EQ(driver.DeliveredKeys(app.window),
            (std::vector<K>{{VK_CONTROL, true, true}, {VK_MENU, true, true}, {0x45, true, true},
                            {0x45, false, true}, {VK_MENU, false, true}, {VK_CONTROL, false, true}}));
}

}  // namespace
