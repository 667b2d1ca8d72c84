#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "Translation/TranslationLanguagesModel.h"

// Runs a download the user asked for (a language's models, the catalogue read before them) and
// answers its failure's loggable text, none when it did not fail: the caller tells it where the
// user asked. A download that ends unready with the language's row failed failed too (its
// models' downloads keep their failure in the row); one cancelled or not admitted did not. A
// failure of another kind than a download's reaches the caller as it is.
QCoro::Task<std::optional<QString>> DownloadFailureOf(std::shared_ptr<TranslationLanguagesModel> languages, QString code,
                                                      std::function<QCoro::Task<bool>()> download);
