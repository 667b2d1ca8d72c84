// What the machine does while a local language model downloads from the settings window's card,
// one row each: the program started as its start starts it. A row either lets the download go on
// across it, or has it fail and told on the row with the retry, which then installs the model
// from the bytes already kept. Either way each press puts one request for the file on the wire.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <functional>

#include "language_model_download_rig.h"

namespace model_download_against_the_system_test {

class ModelDownloadAgainstTheSystem;
using SystemStep = std::function<void(ModelDownloadAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep before;            // what the machine is like when the user presses the download
  SystemStep during = {};       // what the system does while the file waits at the hold
  const char* told = nullptr;   // the failure the row tells, as a text key; the retry then installs
  SystemStep mended = {};       // what puts the machine right before the retry
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class ModelDownloadAgainstTheSystem : public LanguageModelDownloadRig, public testing::WithParamInterface<SystemRow> {
 public:
  void CutTheNextTransfer() { cutAfter = kHeldAfter; }
  // The partial file is the full device: every write ends refused.
  void FillTheDisk() {
    const QString part = FileOf(kFirst) + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(part).path());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), part));
  }
  void FreeTheDisk() { ASSERT_TRUE(QFile::remove(FileOf(kFirst) + QStringLiteral(".part"))); }
};

TEST_P(ModelDownloadAgainstTheSystem, TheDownloadGoesOnOrIsToldAndItsRetryInstallsTheModel) {
  const SystemRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithTheCard());
  row.before(*this);
  ASSERT_NO_FATAL_FAILURE(Press(kFirst));
  if (row.told) {
    ASSERT_TRUE(EventsUntil([&] { return Row(kFirst).value(QStringLiteral("caption")) == Text("downloads.action.retry"); }))
        << Status(kFirst).toStdString();
    EXPECT_EQ(Status(kFirst), Text(row.told));
    EXPECT_FALSE(Store().IsInstalled(kFirst));
    if (row.mended) row.mended(*this);
    Release();
    ASSERT_NO_FATAL_FAILURE(Press(kFirst));
  } else {
    ASSERT_NO_FATAL_FAILURE(ExpectUnderWay(kFirst));
    row.during(*this);
    ExpectShownRunning(kFirst);
    Release();
  }
  WaitInstalled(kFirst);
  EXPECT_EQ(FileRequests(kFirst).size(), row.told ? 2 : 1) << "one request for each press";
  EXPECT_FALSE(Store().IsInstalled(kSecond)) << "nothing done for the other model";
}

const SystemRow kRows[] = {
    {"TheNetworkGoneMidDownloadAndBack", [](auto& rig) { rig.CutTheNextTransfer(); }, {}, "downloads.failure.network"},
    {"SleepAndWakeDuringADownload", [](auto&) {}, [](auto& rig) { rig.SleepAndWake(); }},
    {"TheSessionLockedAndUnlockedDuringADownload", [](auto&) {}, [](auto& rig) { rig.LockAndUnlock(); }},
    {"TheDiskRefusingTheWrite", [](auto& rig) { rig.FillTheDisk(); }, {}, "downloads.failure.diskFull",
     [](auto& rig) { rig.FreeTheDisk(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, ModelDownloadAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace model_download_against_the_system_test
