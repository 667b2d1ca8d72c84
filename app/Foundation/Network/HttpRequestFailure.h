#pragma once

#include <QtCore/QString>

#include <optional>
#include <stdexcept>

// A request that failed: on the way (no status) or with a server's status outside 2xx.
class HttpRequestFailure : public std::runtime_error {
 public:
  HttpRequestFailure(const QString& message, std::optional<int> statusCode)
      : std::runtime_error(message.toStdString()), statusCode_(statusCode) {}

  std::optional<int> StatusCode() const { return statusCode_; }

 private:
  std::optional<int> statusCode_;
};
