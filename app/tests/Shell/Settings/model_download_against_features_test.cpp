// What the user does while a local language model downloads from the settings window's card, one
// row each: the program started as its start starts it, the first model's download under way.
// Each row checks what the card shows meanwhile, that the model is installed whole in the end and
// that each press of the user put exactly one request for its file on the wire.
#include <gtest/gtest.h>

#include <functional>

#include "language_model_download_rig.h"

namespace model_download_against_features_test {

class ModelDownloadAgainstFeatures;
using FeatureStep = std::function<void(ModelDownloadAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  FeatureStep during;  // what the user does while the first model's file waits at the hold
  int requests = 1;    // requests for the first model's file, one per press that downloads
  bool second = false;  // whether the user downloads the second model too
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

class ModelDownloadAgainstFeatures : public LanguageModelDownloadRig, public testing::WithParamInterface<FeatureRow> {};

TEST_P(ModelDownloadAgainstFeatures, TheCardShowsTheOneDownloadAndItInstallsWhole) {
  const FeatureRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithTheCard());
  ASSERT_NO_FATAL_FAILURE(Press(kFirst));
  ASSERT_NO_FATAL_FAILURE(ExpectUnderWay(kFirst));

  row.during(*this);
  if (HasFatalFailure()) return;
  Release();
  WaitInstalled(kFirst);
  const QList<QByteArray> ranges = FileRequests(kFirst);
  EXPECT_EQ(ranges.size(), row.requests) << "one request for each press that downloads";
  for (qsizetype again = 1; again < ranges.size(); ++again) {
    EXPECT_TRUE(ranges[again].startsWith("bytes=")) << "goes on from the bytes kept: " << ranges[again].toStdString();
  }
  if (row.second) {
    WaitInstalled(kSecond);
    EXPECT_EQ(FileRequests(kSecond).size(), 1);
  } else {
    EXPECT_FALSE(Store().IsInstalled(kSecond)) << "nothing done for the other model";
    EXPECT_EQ(Row(kSecond).value(QStringLiteral("caption")), Text("downloads.action.download"));
  }
}

const FeatureRow kRows[] = {
    {"TheSectionShownAgainWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard());
       rig.ExpectShownRunning(rig.kFirst);
     }},
    {"TheWindowClosedAndOpenedAgainWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.CloseTheWindow());
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard());
       rig.ExpectShownRunning(rig.kFirst);
     }},
    // The running download's button is its cancel; the next press downloads again, from the bytes kept.
    {"TheSameModelPressedAgainWhileItDownloadsThenOnceMore",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.Press(rig.kFirst));
       ASSERT_TRUE(EventsUntil([&] { return rig.Status(rig.kFirst) == rig.Text("downloads.status.cancelled"); }))
           << rig.Status(rig.kFirst).toStdString();
       EXPECT_EQ(rig.Row(rig.kFirst).value(QStringLiteral("caption")), rig.Text("downloads.action.download"));
       EXPECT_FALSE(rig.Store().IsInstalled(rig.kFirst));
       ASSERT_NO_FATAL_FAILURE(rig.Press(rig.kFirst));
     },
     2},
    {"ASecondModelDownloadedWhileOneDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.Press(rig.kSecond));
       ASSERT_NO_FATAL_FAILURE(rig.ExpectUnderWay(rig.kSecond));
       rig.ExpectShownRunning(rig.kFirst);
     },
     1, true},
    // Nothing half-installed is taken for the model; the next start's download goes on from the
    // bytes the first one kept.
    {"QuittingDuringADownload",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.QuitAndStartAgain());
       ASSERT_NO_FATAL_FAILURE(rig.Press(rig.kFirst));
     },
     2},
};

INSTANTIATE_TEST_SUITE_P(Rows, ModelDownloadAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace model_download_against_features_test
