#include <gtest/gtest.h>

#include "Foundation/AppLog.h"
#include "Foundation/ReportConsentStore.h"
#include "fake_core/fake_core_control.h"

namespace {

TEST(AppLogOverFake, KeepsLoggingWhenTheCoreRefusesItsLimits) {
  SetFakeAnswer("pelko_log_limits", std::nullopt);
  ReportConsentStore().Save(true);
  AppLog::Note(QStringLiteral("запись"));
  ASSERT_EQ(AppLog::Snapshot().size(), 1);
}

}  // namespace
