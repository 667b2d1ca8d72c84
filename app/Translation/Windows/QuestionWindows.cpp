/*
 * Wraps the question dialog in two coroutines, one giving yes or no and one giving a name. Each
 * keeps its dialog alive in its own frame while it waits.
 */
#include "Translation/Windows/QuestionWindows.h"

#include <QCoro/QCoroFuture>

#include <memory>

#include "Translation/Windows/QuestionDialog.h"

QCoro::Task<bool> ConfirmWindow::AskAsync(QWindow* owner, const Strings& strings, QString title, QString message,
                                          QString confirmText) {
  // The question lives in this frame until its answer, which its end settles too.
  const auto question = std::make_unique<QuestionDialog>(
      owner, QVariantMap{{QStringLiteral("title"), title},
                         {QStringLiteral("message"), message},
                         {QStringLiteral("confirmText"), confirmText},
                         {QStringLiteral("cancelText"), strings.get_Item(QStringLiteral("permissions.cancel"))}});
  const std::optional<QString> answer = co_await question->Answer();
  // Only the presence of an answer counts: a confirmation carrying empty text is still a yes.
  co_return answer.has_value();
}

QCoro::Task<std::optional<QString>> AskNameWindow::AskAsync(QWindow* owner, QString title, QString confirmText,
                                                            QString cancelText) {
  // Held by the coroutine's frame, so the dialog goes when the coroutine ends or is destroyed.
  const auto question = std::make_unique<QuestionDialog>(
      owner, QVariantMap{{QStringLiteral("title"), title},
                         {QStringLiteral("asksName"), true},
                         {QStringLiteral("confirmText"), confirmText},
                         {QStringLiteral("cancelText"), cancelText}});
  const std::optional<QString> answer = co_await question->Answer();
  // Confirming "  Work " gives "Work"; confirming only spaces gives none, the same as cancelling.
  if (!answer || answer->trimmed().isEmpty()) co_return std::nullopt;
  co_return answer->trimmed();
}
