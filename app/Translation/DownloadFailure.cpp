/*
 * Awaits the download and reduces its end to an optional text: success gives none, a failed row
 * gives a message built from its key, and four known exception types give their loggable text.
 */
#include "Translation/DownloadFailure.h"

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"

QCoro::Task<std::optional<QString>> DownloadFailureOf(std::shared_ptr<TranslationLanguagesModel> languages, QString code,
                                                      std::function<QCoro::Task<bool>()> download) {
  std::optional<QString> failure;
  try {
    if (co_await download()) co_return std::nullopt;
    // Read after the await, so the row shows how this download ended. The shared pointer, taken by
    // value, keeps the model alive across the suspension.
    const CoreBridge::TranslationLanguageReadiness readiness = languages->Snapshot().Rows.value(code).Readiness;
    if (readiness.Kind == QLatin1String("failed")) failure = QStringLiteral("модели «%1» не скачались — %2").arg(code, readiness.Key);
  } catch (const CoreRefusedException& refusal) {
    failure = AppLog::Loggable(refusal);
  } catch (const SystemFailureException& refusal) {
    failure = AppLog::Loggable(refusal);
  } catch (const HttpRequestFailure& refusal) {
    failure = AppLog::Loggable(refusal);
  } catch (const StoreException& refusal) {
    failure = AppLog::Loggable(refusal);
  }
  co_return failure;
}
