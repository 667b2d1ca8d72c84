// What the machine does while the recognition model downloads from the settings' recognition row,
// one row each: the program started as its start starts it, no model installed. A row either lets
// the download go on across it, or has it fail and told on the row with the retry, which goes on
// from the bytes kept and installs the model whole. Either way nothing half-installed is taken for
// a model, and each press puts one request for each file it still needs on the wire.
#include <gtest/gtest.h>

#include <functional>

#include "recognition_download_rig.h"

namespace recognition_download_against_the_system_test {

class RecognitionDownloadAgainstTheSystem;
using SystemStep = std::function<void(RecognitionDownloadAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep before;           // what the machine is like when the user presses the row's button
  SystemStep during = {};      // what the system does while the held file waits at the hold
  const char* told = nullptr;  // the failure the row tells, as a text key; the retry then installs
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class RecognitionDownloadAgainstTheSystem : public RecognitionDownloadRig, public testing::WithParamInterface<SystemRow> {};

TEST_P(RecognitionDownloadAgainstTheSystem, TheDownloadGoesOnOrIsToldAndItsRetryInstallsTheModel) {
  const SystemRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithTheRow());
  row.before(*this);
  ASSERT_NO_FATAL_FAILURE(PressTheRow());
  if (row.told) {
    ASSERT_NO_FATAL_FAILURE(ExpectModelToldFailed(row.told));
    Release();
    ASSERT_NO_FATAL_FAILURE(PressTheRow());
  } else {
    ASSERT_NO_FATAL_FAILURE(ExpectModelUnderWay());
    row.during(*this);
    ExpectModelShownRunning();
    Release();
  }
  WaitModelInstalled();
  ExpectModelRequests(row.told ? 2 : 1);
}

const SystemRow kRows[] = {
    {"TheNetworkGoneMidDownloadAndBack", [](auto& rig) { rig.CutTheHeldFile(); }, {}, "downloads.failure.network"},
    {"SleepAndWakeDuringADownload", [](auto&) {}, [](auto& rig) { rig.SleepAndWake(); }},
    {"TheSessionLockedAndUnlockedDuringADownload", [](auto&) {}, [](auto& rig) { rig.LockAndUnlock(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, RecognitionDownloadAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace recognition_download_against_the_system_test
