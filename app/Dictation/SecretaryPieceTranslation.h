#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

// Translates the pieces of a secretary dictation one at a time, each within a time budget. A
// translation that overran its budget goes on, and the pieces that come meanwhile stay
// untranslated rather than queue behind it. One instance serves every run.
class SecretaryPieceTranslation {
 public:
  struct Result {
    QString Text;
    bool Failed = false;
    bool operator==(const Result&) const = default;
  };
  // Starts a translation of the piece the caller has in mind.
  using Runner = std::function<QCoro::Task<Result>()>;
  using Budget = std::function<std::chrono::milliseconds(const QString& piece)>;

  // The translation, or the piece itself after `onFailure` when the translation failed, came out
  // blank, overran the budget (default: the core's tail budget for the piece) or another one still
  // runs. Throws std::invalid_argument when the core's budget is not a number.
  QCoro::Task<QString> TranslateAsync(QString piece, Runner runner, std::function<void()> onFailure,
                                      Budget budget = {});

  // The runner's result; a failed Result with an empty text when it throws, at once or later.
  static QCoro::Task<Result> Run(Runner runner);

 private:
  std::optional<QFuture<Result>> running_;
};
