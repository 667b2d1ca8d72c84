// Resetting the settings: defaults everywhere, except what a reset keeps.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include "Shell/SettingsMaintenance.h"
#include "test_files.h"

namespace {

// State passes between the helpers and the tests through fixed file names in the temporary folder.
// No store object is kept, so each check reads what was really written.
class SettingsMaintenanceTest : public InTemporaryFolder {
 protected:
  // The last step captures this, so the result must not outlive the fixture. It counts its calls
  // and answers with autostartOff.
  SettingsMaintenance Maintenance() {
    return SettingsMaintenance({DictationSettingsStore(Path("dictation-settings.json")),
                                DictationMicrophoneStore(Path("dictation-microphone.json")),
                                ImproveRecognitionStore(Path("improve-recognition.json")),
                                StartStopComboStore(Path("subtitle-hotkey.json")),
                                RecognitionThreadsStore(Path("recognition-threads.json"), 8),
                                [this] {
                                  ++autostartResets;
                                  return autostartOff;
                                }});
  }
  // Loads the dictation settings first and replaces two keys, so the other keys stay as they were.
  // The thread count of 6 differs from the default of 2 that the reset must bring back.
  void ChangeEverything(bool consent) {
    DictationSettingsStore dictation(Path("dictation-settings.json"));
    nlohmann::json settings = nlohmann::json::parse(dictation.Load().toStdString());
    settings["winSpaceConsent"] = consent;
    settings["liveText"] = false;
    dictation.Save(QString::fromStdString(settings.dump()));
    DictationMicrophoneStore(Path("dictation-microphone.json")).Save({QStringLiteral("usb"), QStringLiteral("USB"), false});
    ImproveRecognitionStore(Path("improve-recognition.json")).Save(true);
    StartStopComboStore(Path("subtitle-hotkey.json")).Save(std::nullopt);
    RecognitionThreadsStore(Path("recognition-threads.json"), 8).Save(6);
  }

  int autostartResets = 0;
  bool autostartOff = true;
};

TEST_F(SettingsMaintenanceTest, EverythingGoesBackToDefaultButTheWinSpaceConsent) {
  for (bool consent : {true, false}) {
    ChangeEverything(consent);
    // ResetToDefaults must pass this answer on: true in the first round, false in the second.
    autostartOff = consent;
    EXPECT_EQ(Maintenance().ResetToDefaults(), consent) << "the start-at-login reset's answer";
    EXPECT_EQ(DictationSettingsStore(Path("dictation-settings.json")).Load(), DictationSettingsStore::Defaults(consent));
    EXPECT_EQ(DictationMicrophoneStore(Path("dictation-microphone.json")).Load(), DictationMicrophoneStore::Choice{});
    EXPECT_FALSE(ImproveRecognitionStore(Path("improve-recognition.json")).Load());
    EXPECT_EQ(StartStopComboStore(Path("subtitle-hotkey.json")).Load(), StartStopComboStore::Default());
    EXPECT_EQ(RecognitionThreadsStore(Path("recognition-threads.json"), 8).Load(), 2);
  }
  // One call per round, so a false answer in the second round still came from a call that was
  // made.
  EXPECT_EQ(autostartResets, 2);
}

TEST_F(SettingsMaintenanceTest, AFailingStoreStopsTheResetThere) {
  ChangeEverything(true);
  // A folder where the dictation settings' new file would go makes its write fail.
  QFile::remove(Path("dictation-settings.json.new"));
  // mkpath cannot make a folder where a file stands, hence the removal before it. The child keeps
  // the folder from being empty, so a plain removal of it fails too.
  QDir().mkpath(Path("dictation-settings.json.new/blocker"));
  EXPECT_ANY_THROW(Maintenance().ResetToDefaults());
  // ChangeEverything stored true and the default is false, so true here means this store was not
  // reached.
  EXPECT_TRUE(ImproveRecognitionStore(Path("improve-recognition.json")).Load()) << "later steps did not run";
  EXPECT_EQ(autostartResets, 0);
}

}  // namespace
