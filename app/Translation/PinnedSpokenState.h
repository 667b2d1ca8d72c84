#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"

// The own-language ("spoken") side of the pinned translation panel. The user's edits of it are
// translated into the pane's source language after a pause; translations of the pane's text come
// back as a check of the meaning (the back-translation) and fill it while the user has written
// nothing of their own. A run acts on its result only while nothing newer happened, so old and new
// results never mix.
class PinnedSpokenState : public QObject {
  Q_OBJECT

 public:
  // (text, source language code, target language code) → the translation, or none.
  using Translator = std::function<QCoro::Task<std::optional<QString>>(QString, QString, QString)>;

  explicit PinnedSpokenState(Translator translator);

  // Starts a new check: a given text is the user's own, none follows the back-translations.
  void Open(const std::optional<QString>& spoken);
  void Close();
  // Translates the edited text after `delay` from the pane's target language (`to`) into its
  // source language (`from`).
  QCoro::Task<> SpokenEdited(QString text, QString from, QString to, std::chrono::milliseconds delay);
  // The user edited the source-language text directly.
  void TranslationEdited();
  void BackTranslationSettled(const QString& text);
  // The back-translation was useless: tells so, and withdraws the notice after `delay` unless
  // something newer happened meanwhile.
  QCoro::Task<> BackTranslationFailed(std::chrono::milliseconds delay);

  const QString& Spoken() const { return spoken_; }
  bool FollowsBack() const { return followsBack_; }
  bool Pending() const { return pending_; }
  // The user's own text could not be translated, so the source text is not made of it.
  bool Untranslated() const { return untranslated_; }

 Q_SIGNALS:
  // None: the text is being translated.
  void SpokenChanged(const std::optional<QString>& spoken);
  void TranslationChanged(const QString& translation);
  void CannotTranslate();
  void TranslationPending(bool pending);
  // The user's own text stays as written, untranslated.
  void TranslationFailed();

 private:
  void Cancel();
  void SetPending(bool pending);
  // Waits for `delay`, ending early when `token` is cancelled; answers whether it ran out.
  static QCoro::Task<bool> Pause(std::chrono::milliseconds delay, CancellationToken token);

  Translator translator_;
  QString spoken_;
  std::uint64_t generation_ = 0;
  bool pending_ = false, followsBack_ = false, untranslated_ = false;
  std::shared_ptr<CancellationSource> translationRun_, failureWait_;
};
