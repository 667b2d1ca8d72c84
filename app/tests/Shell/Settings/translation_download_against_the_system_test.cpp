// What the machine does while a translation language's model downloads from the settings window's
// languages card, one row each: the program started as its start starts it. A row either lets the
// download go on across it, or has it fail and told on the language's row with the retry, which
// then installs the model whole. Either way each press puts one request for the file on the wire.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include <functional>

#include "translation_model_download_rig.h"

namespace translation_download_against_the_system_test {

class TranslationDownloadAgainstTheSystem;
using SystemStep = std::function<void(TranslationDownloadAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep before;       // what the machine is like when the user presses the download
  SystemStep during = {};  // what the system does while the file waits at the hold
  bool told = false;       // whether the download fails and is told; the retry then installs
  SystemStep mended = {};  // what puts the machine right before the retry
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class TranslationDownloadAgainstTheSystem : public TranslationModelDownloadRig,
                                            public testing::WithParamInterface<SystemRow> {
 public:
  void CutTheNextTransfer() { cutNext = true; }
  // The partial file is the full device: every write ends refused.
  void FillTheDisk() {
    const QString part = InModel("model.bin.part");
    QDir().mkpath(QFileInfo(part).path());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), part));
  }
  void FreeTheDisk() { ASSERT_TRUE(QFile::remove(InModel("model.bin.part"))); }
};

TEST_P(TranslationDownloadAgainstTheSystem, TheDownloadGoesOnOrIsToldAndItsRetryInstallsTheModel) {
  const SystemRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithTheCard());
  row.before(*this);
  ASSERT_NO_FATAL_FAILURE(Press());
  if (row.told) {
    ExpectToldWithItsRetry();
    if (row.mended) row.mended(*this);
    Release();
    ASSERT_NO_FATAL_FAILURE(Press());
  } else {
    ASSERT_NO_FATAL_FAILURE(ExpectUnderWay());
    row.during(*this);
    ExpectShownRunning();
    Release();
  }
  WaitInstalled();
  EXPECT_EQ(FileRequests(), row.told ? 2 : 1) << "one request for each press";
}

const SystemRow kRows[] = {
    {"TheNetworkGoneMidDownloadAndBack", [](auto& rig) { rig.CutTheNextTransfer(); }, {}, true},
    {"SleepAndWakeDuringADownload", [](auto&) {}, [](auto& rig) { rig.SleepAndWake(); }},
    {"TheSessionLockedAndUnlockedDuringADownload", [](auto&) {}, [](auto& rig) { rig.LockAndUnlock(); }},
    {"TheDiskRefusingTheWrite", [](auto& rig) { rig.FillTheDisk(); }, {}, true, [](auto& rig) { rig.FreeTheDisk(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, TranslationDownloadAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace translation_download_against_the_system_test
