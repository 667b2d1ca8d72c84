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

// Every form in which a failure of the core or of an engine bridge reaches the log, whichever of
// its texts the catcher takes, keeps the user's words out of it.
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
    AppLog::Note(QStringLiteral("стиль, как есть: ") + QString::fromUtf8(refused.what()));
  }
  // The engines quote the request or their answer after their own words: the language model's loop
  // guard the tail of its answer, the translator the text it could not take.
  const SystemFailureException engines[] = {
      SystemFailureException::RefusedByEngine(QString(), QStringLiteral("модель пошла по кругу на 24 токене: …") + dictated),
      SystemFailureException::RefusedByEngine(QStringLiteral("перевод не вышел: "), QStringLiteral("нет токенов: ") + dictated),
  };
  for (const SystemFailureException& engine : engines) {
    AppLog::NoteFailure(QStringLiteral("модель"), engine);
    AppLog::Note(QStringLiteral("модель, причина: ") + engine.Reason());
    AppLog::Note(QStringLiteral("модель, как есть: ") + engine.Message());
    AppLog::Note(QStringLiteral("модель, сохранённая: ") + AppLog::Loggable(std::make_exception_ptr(engine)));
  }

  const QString log = AppLog::Snapshot().join(QLatin1Char('\n'));
  EXPECT_TRUE(log.contains(QStringLiteral("стиль не применился: Ядро отказалось разбирать запрос к pelko_style_groups (запрос ")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("модель пошла по кругу на 24 токене (ещё 28 знаков)"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("перевод не вышел: нет токенов (ещё 27 знаков)"))) << log.toStdString();
  for (const QString& word : dictated.split(QLatin1Char(' '))) {
    if (word.size() > 1) {
      EXPECT_FALSE(log.contains(word)) << word.toStdString() << " in " << log.toStdString();
    }
  }
}

}  // namespace
