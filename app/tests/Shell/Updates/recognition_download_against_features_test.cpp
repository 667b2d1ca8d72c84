// What the user does while the recognition model downloads from the settings' recognition row, one
// row each: the program started as its start starts it, the model's download under way. Each row
// checks what the row shows meanwhile, that the model is installed whole in the end and that the
// one download put exactly one request for each file on the wire.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/Stores/TranscriptStore.h"
#include "Windows/Win32/NativeMethods.h"
#include "recognition_download_rig.h"

namespace recognition_download_against_features_test {

class RecognitionDownloadAgainstFeatures;
using FeatureStep = std::function<void(RecognitionDownloadAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  FeatureStep during;          // what the user does while the model's held file waits at the hold
  FeatureStep after = {};      // what else the user sees once the model is installed
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

class RecognitionDownloadAgainstFeatures : public RecognitionDownloadRig, public testing::WithParamInterface<FeatureRow> {};

TEST_P(RecognitionDownloadAgainstFeatures, TheRowShowsTheOneDownloadAndItInstallsWhole) {
  const FeatureRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithTheRow());
  ASSERT_NO_FATAL_FAILURE(PressTheRow());
  ASSERT_NO_FATAL_FAILURE(ExpectModelUnderWay());

  row.during(*this);
  if (HasFatalFailure()) return;
  ExpectModelShownRunning();
  Release();
  WaitModelInstalled();
  ExpectModelRequests(1);
  if (row.after) row.after(*this);
}

const FeatureRow kRows[] = {
    {"TheSectionShownAgainWhileItDownloads", [](auto& rig) { ASSERT_NO_FATAL_FAILURE(rig.OpenTheRow()); }},
    {"AnotherSectionShownAndBackWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.ShowAnotherSection());
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheRow());
     }},
    {"TheWindowClosedAndOpenedAgainWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.CloseTheWindow());
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheRow());
     }},
    // The row has no cancel: its button is hidden while the model downloads, and its action then
    // joins the running download.
    {"TheRowsButtonPressedAgainWhileItDownloads",
     [](auto& rig) {
       rig.ExpectModelShownRunning();
       ASSERT_NO_FATAL_FAILURE(rig.PressTheRow());
     }},
    {"ALanguageModelDownloadedWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard());
       ASSERT_NO_FATAL_FAILURE(rig.Press(rig.kFirst));
       ASSERT_NO_FATAL_FAILURE(rig.ExpectUnderWay(rig.kFirst));
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheRow());
     },
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard());
       rig.WaitInstalled(rig.kFirst);
       EXPECT_EQ(rig.FileRequests(rig.kFirst).size(), 1);
     }},
    // The program hears nothing without its model: the dictation key opens the model's
    // preparation, which shows the running download and joins it, and the HUD says so.
    {"TheDictationKeyPressedWhileItDownloads",
     [](auto& rig) {
       rig.Desk().SetDefault(rig.Desk().AddMicrophone(u"USB Mic"));
       for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) rig.Desk().Press(key);
       ASSERT_TRUE(EventsUntil([&] { return rig.Preparation() != nullptr; }));
       EXPECT_EQ(rig.PreparationShown(*rig.Preparation(), "ResourceStatus"), rig.Text("downloads.status.downloading"));
       EXPECT_TRUE(EventsUntil([&] { return rig.HudStatus() == rig.Text("hud.preparing"); })) << rig.HudStatus().toStdString();
       for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) rig.Desk().Release(key);
     },
     [](auto& rig) {
       EXPECT_TRUE(EventsUntil([&] { return rig.Preparation() == nullptr && rig.DictationIdle(); }))
           << "the preparation ends with the model in place";
       EXPECT_TRUE(TranscriptStore().Load().isEmpty()) << "nothing was heard, nothing is kept";
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, RecognitionDownloadAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace recognition_download_against_features_test
