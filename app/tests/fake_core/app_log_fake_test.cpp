#include <gtest/gtest.h>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/SystemFailureException.h"
#include "fake_core/fake_core_control.h"

namespace {

TEST(AppLogOverFake, KeepsLoggingWhenTheCoreRefusesItsLimits) {
  SetFakeAnswer("pelko_log_limits", std::nullopt);
  ReportConsentStore().Save(true);
  AppLog::Note(QStringLiteral("запись"));
  ASSERT_EQ(AppLog::Snapshot().size(), 1);
}

TEST(AppLogOverFake, KeepsDictatedTextOutOfTheLog) {
  const QString dictated = QStringLiteral("встреча с Мариной в четверг");
  ReportConsentStore().Save(true);
  AppLog::StartFresh();

  SetFakeAnswer("pelko_style_groups", std::nullopt);
  try {
    CoreBridge::StyleGroups(dictated, 100);
    FAIL() << "the refusal was not raised";
  } catch (const CoreRefusedException& refused) {
    EXPECT_TRUE(refused.Message().contains(dictated));  // the exception keeps the request for its catcher
    AppLog::NoteFailure(QStringLiteral("стиль не применился"), refused);
  }
  // The language model's loop failure ends with the tail of its answer, here an echo of the dictation.
  const auto loop = SystemFailureException::Refused(QStringLiteral("модель пошла по кругу на 24 токене: …") + dictated);
  AppLog::NoteFailure(QStringLiteral("стиль не применился"), loop);

  const QString log = AppLog::Snapshot().join(QLatin1Char('\n'));
  EXPECT_TRUE(log.contains(QStringLiteral("стиль не применился: Ядро отказалось разбирать запрос к pelko_style_groups")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("модель пошла по кругу на 24 токене"))) << log.toStdString();
  for (const QString& word : dictated.split(QLatin1Char(' '))) {
    if (word.size() > 1) {
      EXPECT_FALSE(log.contains(word)) << word.toStdString() << " in " << log.toStdString();
    }
  }
}

}  // namespace
