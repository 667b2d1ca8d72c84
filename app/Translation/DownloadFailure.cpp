#include "Translation/DownloadFailure.h"

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"

QCoro::Task<std::optional<QString>> DownloadFailureOf(std::function<QCoro::Task<bool>()> download) {
  std::optional<QString> failure;
  try {
    co_await download();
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
