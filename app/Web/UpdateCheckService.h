#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"

// Fetches the update feed and other small texts.
class UpdateCheckService {
 public:
  using Fetcher = std::function<QCoro::Task<std::optional<QString>>(QUrl address, CancellationToken cancellation)>;

  // Without a fetcher, `Download` through a sender of the program's defaults.
  explicit UpdateCheckService(Fetcher fetcher = {});

  // The feed as a JSON object; none for no answer, a failed request or a text that is no object.
  QCoro::Task<std::optional<nlohmann::json>> FetchFeedAsync(CancellationToken cancellation);
  // The body of a successful GET as text, or none.
  static QCoro::Task<std::optional<QString>> Download(QUrl address, CancellationToken cancellation,
                                                      std::shared_ptr<PelkoHttp> http);

 private:
  Fetcher fetcher_;
};
