// What the user does while a translation language's model downloads from the settings window's
// languages card, one row each: the program started as its start starts it, German's download
// under way. Each row checks what the card shows meanwhile, that the model is installed whole in
// the end and that the one press put exactly one request for its file on the wire.
#include <gtest/gtest.h>

#include <functional>

#include "tests/Settings/settings_blocks.h"
#include "translation_model_download_rig.h"

namespace translation_download_against_features_test {

class TranslationDownloadAgainstFeatures;
using FeatureStep = std::function<void(TranslationDownloadAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  FeatureStep during;  // what the user does while the model's file waits at the hold
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

class TranslationDownloadAgainstFeatures : public TranslationModelDownloadRig,
                                           public testing::WithParamInterface<FeatureRow> {
 public:
  // Whether the shown page holds a block with that text, of that kind when one is named.
  bool PageShows(const QString& text, const char* kind = nullptr) const {
    for (const QVariant& block : AllSettingsBlocks(Settings()->Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(QStringLiteral("text")) == text && (!kind || map.value(QStringLiteral("kind")) == QLatin1String(kind))) return true;
    }
    return false;
  }
};

TEST_P(TranslationDownloadAgainstFeatures, TheCardShowsTheOneDownloadAndItInstallsWhole) {
  ASSERT_NO_FATAL_FAILURE(StartWithTheCard());
  ASSERT_NO_FATAL_FAILURE(Press());
  ASSERT_NO_FATAL_FAILURE(ExpectUnderWay());

  GetParam().during(*this);
  if (HasFatalFailure()) return;
  Release();
  WaitInstalled();
  EXPECT_EQ(FileRequests(), 1) << "the one press downloads once";
}

const FeatureRow kRows[] = {
    {"TheWindowClosedAndOpenedAgainWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.CloseTheWindow());
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard(QStringLiteral("translation")));
       rig.ExpectShownRunning();
     }},
    // The recording languages tab draws the same languages: it shows the download the translation
    // section started, and its end.
    {"TheRecordingLanguagesTabShownWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard(QStringLiteral("recording"), QStringLiteral("languages")));
       rig.ExpectShownRunning();
     }},
    // The downloads section's pairs draw the same download: the pair tells it runs and offers only
    // its cancel, so the model cannot be asked a second time from there.
    {"TheTranslationPairsShownWhileItDownloads",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.Show(QStringLiteral("dictionaries"), QStringLiteral("translation")));
       ASSERT_TRUE(EventsUntil([&] { return rig.PageShows(rig.Text("translation.languages.downloading")); }));
       EXPECT_TRUE(rig.PageShows(rig.Text("translation.languages.cancel"), "button"));
       EXPECT_FALSE(rig.PageShows(rig.Text("translation.languages.downloadPair"), "button"));
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard(QStringLiteral("translation")));
       rig.ExpectShownRunning();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, TranslationDownloadAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace translation_download_against_features_test
