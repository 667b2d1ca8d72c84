#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <optional>

// Runs a download the user asked for (a language's models, the catalogue read before them) and
// answers its failure's loggable text, none when it did not fail: the caller tells it where the
// user asked. A failure of another kind than a download's reaches the caller as it is.
QCoro::Task<std::optional<QString>> DownloadFailureOf(std::function<QCoro::Task<bool>()> download);
