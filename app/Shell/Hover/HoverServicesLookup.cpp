/*
 * Opens the word look-up window and answers what is asked in it. An ask arrives on the UI thread,
 * is split into blocks and translated on a pool thread, and comes back through the queue of
 * `context_`, where `lookupGeneration_` decides whether it is still wanted. Translated text is
 * shown even when some of it failed, with the reason added as the window's status. The wording of
 * a failure is built here for the pinned window too.
 */
#include <QtConcurrent/QtConcurrent>
#include <QtCore/QPointer>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreRefusedException.h"
#include "Shell/Hover/HoverServices.h"
#include "Translation/DictationTranslator.h"
#include "Translation/TranslationFailurePresentation.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Translation/Windows/WordLookupWindow.h"

// The connections are made only together with a new window, so calling this while one is open just
// brings it forward and never connects a handler twice.
void HoverServices::OpenWordLookup() {
  if (!lookup_) {
    lookup_ = std::make_unique<WordLookupWindow>(strings_.Current());
    WordLookupWindow& window = *lookup_;
    QObject::connect(&window, &WordLookupWindow::Closed, &context_, [this] {
      // After the close has been handled: the window is still delivering it.
      QMetaObject::invokeMethod(&context_, [this] { lookup_.reset(); }, Qt::QueuedConnection);
    });
    // The pickers get their languages and the stored direction before DirectionChanged is
    // connected, so filling them cannot reach KeepHoverDirection and be stored as the user's
    // choice.
    window.Pickers().Model(with_.LanguagesModel);
    const CoreBridge::LanguageDirection stored = HoverDirection();
    window.Pickers().ShowDirection(stored.From, stored.To);
    QObject::connect(&window, &WordLookupWindow::DirectionChanged, &context_,
                     [this](const QString& from, const QString& to) { KeepHoverDirection(from, to); });
    QObject::connect(&window, &WordLookupWindow::AddLanguageUnavailable, &context_,
                     [this] { TellAddLanguageUnavailable(); });
    // A phrase that could not be saved or deleted is told in the window, beside the log.
    QObject::connect(&window, &WordLookupWindow::Trouble, &context_, [this, &window](const QString& message) {
      AppLog::Note(QStringLiteral("шпаргалки: ") + message);
      window.Status = strings_.Current().get_Item(QStringLiteral("wordLookup.presetFailed")).arg(message);
      window.UpdateStatus();
    });
    QObject::connect(&window, &WordLookupWindow::Asked, &context_,
                     [this](const QString& text, const QString& from, const QString& to) { LookUp(text, from, to); },
                     Qt::QueuedConnection);
  }
  lookup_->Window().show();
  lookup_->Window().raise();
  lookup_->Window().requestActivate();
}

// A pair missing from the snapshot answers the same "unknown" as having no languages model, so
// callers can compare the kind without a separate check.
QString HoverServices::DirectionKind(const QString& from, const QString& to) const {
  if (!with_.LanguagesModel) return QStringLiteral("unknown");
  return with_.LanguagesModel->Snapshot().DirectionKinds.value({from, to}, QStringLiteral("unknown"));
}

void HoverServices::LookUp(const QString& text, const QString& from, const QString& to) {
  if (!lookup_) return;
  // Only the latest ask is answered: the text it was made for may be gone from the box.
  const int generation = ++lookupGeneration_;
  // The generation is raised before this check, so clearing the box also drops a running answer:
  // with ask 4 under way, an empty ask makes it 5 and the text of 4 is not shown.
  if (text.trimmed().isEmpty()) {
    lookup_->ShowTranslation(QString());
    return;
  }
  // An ask without a source or target language skips this test and goes to the translator.
  if (!from.isEmpty() && !to.isEmpty() && DirectionKind(from, to) == QLatin1String("downloading")) {
    lookup_->Status = strings_.Current().get_Item(QStringLiteral("translation.languages.downloading"));
    lookup_->UpdateStatus();
    return;
  }
  struct Answer {
    QString Text;
    QString Message;
    QString Reason;
  };
  QPointer<WordLookupWindow> window(lookup_.get());
  QObject* context = &context_;
  static_cast<void>(QtConcurrent::run([this, window, context, generation, text, from, to, translator = with_.Translator] {
    Answer answer;
    // Kept outside the try so that blocks finished before an exception are still joined and shown:
    // if the third of three throws, the first two appear together with the reason "failed".
    QStringList lines;
    try {
      const QStringList sources = from.isEmpty() ? QStringList() : QStringList{from};
      for (const CoreBridge::PhraseLine& block : CoreBridge::PhraseLinesBlocks(text)) {
        // Blocks not meant for translation go in unchanged, which keeps the answer in the order of
        // the text.
        if (!block.Translatable) {
          lines.append(block.Text);
          continue;
        }
        DictationTranslator::Outcome outcome;
        lines.append(translator->Translate(block.Text.trimmed(), to, sources, outcome));
        // The first failure is the one reported, and the loop goes on: if blocks 2 and 4 fail, the
        // status explains block 2 while the others are still translated.
        if (!outcome.Reason.isEmpty() && answer.Reason.isEmpty()) {
          answer.Message = outcome.Message;
          answer.Reason = outcome.Reason;
        }
      }
    } catch (const std::exception& failure) {
      answer.Message = AppLog::Loggable(failure);
      answer.Reason = QStringLiteral("failed");
    }
    try {
      answer.Text = lines.isEmpty() ? QString() : CoreBridge::PhraseLinesJoin(lines);
    } catch (const std::exception& failure) {
      answer.Message = AppLog::Loggable(failure);
      answer.Reason = QStringLiteral("failed");
    }
    // The window is checked on the UI thread, where it lives; a closed one drops the answer.
    QMetaObject::invokeMethod(
        context,
        [this, window, generation, from, to, answer] {
          if (!window || generation != lookupGeneration_) return;
          window->ShowTranslation(answer.Text);
          if (answer.Reason.isEmpty()) return;
          AppLog::Note(QStringLiteral("подбор слова: ") + (answer.Message.isEmpty() ? answer.Reason : answer.Message));
          ShowLookupFailure(from, to, answer.Reason);
        },
        Qt::QueuedConnection);
  }));
}

void HoverServices::ShowLookupFailure(const QString& from, const QString& to, const QString& reason) {
  // Without both languages there is no direction to word the failure for; LookUp has already
  // logged it.
  if (!lookup_ || from.isEmpty() || to.isEmpty()) return;
  const std::optional<QString> text =
      PinnedFailureText(from, to, reason, QStringLiteral("подбор слова: причина отказа не распозналась — "));
  if (!text || text->isEmpty()) return;
  lookup_->Status = *text;
  lookup_->UpdateStatus();
}

std::optional<QString> HoverServices::PinnedFailureText(const QString& from, const QString& to, const QString& reason,
                                                        const QString& log) const {
  const QStringList chosen = with_.LanguagesModel ? with_.LanguagesModel->Snapshot().Languages : QStringList();
  const QString kind = DirectionKind(from, to);
  // These are the kinds for which the failure is told that a download is possible: "downloading"
  // gives true, "unknown" gives false.
  const bool canDownload = kind == QLatin1String("needs") || kind == QLatin1String("downloading") || kind == QLatin1String("failed");
  try {
    const CoreBridge::TranslationFailureRecord failure = CoreBridge::TranslationFailure(
        reason.isEmpty() ? QStringLiteral("failed") : reason, CoreBridge::LanguageDirection{from, to},
        chosen.contains(from, Qt::CaseSensitive), canDownload, false);
    if (failure.MessageKey.isEmpty()) return QString();
    const Strings texts = strings_.Current();
    const QString text = TranslationFailurePresentation::Format(texts.get_Item(failure.MessageKey), failure, texts);
    // A message that formats to nothing is replaced by the general one, so an empty answer from
    // this method means only that the core named no message.
    return text.isEmpty() ? texts.get_Item(QStringLiteral("hover.pinned.translationFailed")) : text;
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(log + refusal.LogMessage());
    return std::nullopt;
  }
}
