/*
 * Runs a finished text through the translator and keeps the HUD notice in step with the outcome.
 * TranslateChosen returns its result without waiting for the HUD and queues ShowTranslationFailure
 * to the UI thread, which rebuilds `notice_` through BuildNotice and draws it. A click on the
 * notice leads to RunNoticeAction, whose download or addition runs as a coroutine and, on failure,
 * puts a retry notice in place of the old one. Work that is queued or awaited holds this object
 * weakly.
 */
#include "Shell/Dictation/DictationTranslation.h"

#include <algorithm>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Hud/DictationHudView.h"
#include "Translation/DictationTranslator.h"
#include "Translation/DownloadFailure.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Foundation/Unawaited.h"

std::pair<QString, QString> DictationTranslation::TranslateChosen(const QString& text) {
  // Taken before the translation starts, so that the check in the queued call concerns the flow
  // this text belongs to.
  const CancellationToken cancellation = with_.TailCancellation();
  const std::optional<UsageOptions> options = DictationSession::PolishingOptions();
  // The target and the languages come from the same source: both from the polishing options when
  // there are any, otherwise both from the stored choices.
  const QString target = options ? options->Target : with_.Choices.StoredTarget();
  const QStringList languages = options ? options->SpeechLanguages : with_.Choices.SpokenLanguages();
  DictationTranslator::Outcome outcome;
  const QString translated = DictationSession::MeasureTranslation(
      [&] { return with_.Translator->Translate(text, target, languages, outcome, with_.Parallel()); });
  // A translation that did not run always gives a reason, the outcome word when there is no text:
  // an empty reason would count what was said as translated.
  const QString reason = outcome.Message.isEmpty() ? outcome.Reason : outcome.Message;
  // Without a UI object only the notice is skipped; the caller still gets the text and the reason.
  if (!with_.Ui) return {translated, reason};
  std::weak_ptr<DictationTranslation> weak = weak_from_this();
  // Queued after a success too: an empty outcome word makes BuildNotice return an empty notice,
  // which clears one left by an earlier failure.
  QMetaObject::invokeMethod(
      with_.Ui.data(),
      [weak, cancellation, outcome = outcome.Reason, target, languages] {
        const std::shared_ptr<DictationTranslation> self = weak.lock();
        // A flow cancelled while this call waited in the queue must not change the notice.
        if (self && !cancellation.IsCancellationRequested()) self->ShowTranslationFailure(outcome, target, languages);
      },
      Qt::QueuedConnection);
  return {translated, reason};
}

void DictationTranslation::ShowTranslationFailure(const QString& outcome, const QString& target, const QStringList& languages) {
  try {
    // When building fails, the handler below stores an empty notice, so the HUD does not go on
    // showing the previous failure.
    notice_ = BuildNotice(outcome, target, languages);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("перевод: ") + AppLog::Loggable(failure));
    notice_ = {};
  }
  ShowHudLanguageNotice();
}

HudTranslationNotice::Notice DictationTranslation::BuildNotice(const QString& outcome, const QString& target,
                                                               const QStringList& languages) const {
  if (outcome.isEmpty() || with_.HudView() == nullptr) return {};
  // The translator never turns a language into itself: the failed direction starts from the first
  // spoken language other than the target, and speech only in the target's language has no
  // direction that a download could serve.
  const auto other =
      std::find_if(languages.begin(), languages.end(), [&target](const QString& language) { return language != target; });
  const QString source = other != languages.end() ? *other : QString();
  // With target "en" and languages {"en"} this is true and there is no source. With {"en", "de"}
  // the source is "de" and this is false. An empty language list also gives no source, but is not
  // counted as the same language.
  const bool sameLanguage = !target.isEmpty() && !languages.isEmpty() && other == languages.end();
  std::optional<CoreBridge::TranslationLanguagesSummaryRecord> snapshot;
  if (with_.Choices.LanguagesModel) snapshot = with_.Choices.LanguagesModel->Snapshot();
  std::optional<QString> state;
  // The state stays empty when there is no languages model or the target has no row in its
  // snapshot.
  if (!target.isEmpty() && snapshot && snapshot->Rows.contains(target)) state = snapshot->Rows.value(target).Readiness.Kind;
  // The target's readiness refines the outcome word, except when speech and target share one
  // language: then the word is used as it came and no direction is given.
  const QString reason = sameLanguage ? outcome : HudTranslationNotice::ResolveCoreReason(outcome, state);
  std::optional<CoreBridge::LanguageDirection> direction;
  if (!target.isEmpty() && !sameLanguage) direction = CoreBridge::LanguageDirection{source, target};
  // An empty source counts as selected, as it names no language to add. A known source counts as
  // selected only if the snapshot lists it, so without a snapshot it does not.
  const bool sourceIsSelected = source.isEmpty() || (snapshot && snapshot->Languages.contains(source));
  const CoreBridge::TranslationFailureRecord failure = CoreBridge::TranslationFailure(
      reason, direction, sourceIsSelected, reason == QLatin1String("downloadRefused"), true);
  return HudTranslationNotice::Build(strings_.Current(), failure);
}

void DictationTranslation::ForgetNotice() {
  notice_ = {};
  ShowHudLanguageNotice();
}

void DictationTranslation::ShowHudLanguageNotice() {
  DictationHudView* view = with_.HudView();
  if (view == nullptr) return;
  if (!notice_.Shown) {
    view->ShowLanguageNotice(QString(), QString(), nullptr);
    return;
  }
  std::weak_ptr<DictationTranslation> weak = weak_from_this();
  // The callback holds a weak reference, so a click that arrives after this object is gone does
  // nothing.
  view->ShowLanguageNotice(notice_.Text, notice_.ActionText.value_or(QString()), [weak] {
    if (const std::shared_ptr<DictationTranslation> self = weak.lock()) self->RunNoticeAction();
  });
}

void DictationTranslation::RunNoticeAction() {
  const std::shared_ptr<TranslationLanguagesModel> model = with_.Choices.LanguagesModel;
  // A notice without a direction names no language to act on, so the click is ignored.
  if (!model || !notice_.Direction) return;
  const QString call = HudTranslationNotice::ActionCall(notice_.Action);
  const CoreBridge::LanguageDirection direction = *notice_.Direction;
  QString code;
  std::function<QCoro::Task<bool>()> action;
  // A download concerns the direction's target, an addition its source: for "de" to "en", the
  // first asks for "en" and the second for "de".
  if (call == QLatin1String("DownloadAsync")) {
    code = direction.To;
    action = [model, code] { return model->DownloadAsync(code); };
  } else if (call == QLatin1String("AddAsync") && !direction.From.isEmpty()) {
    code = direction.From;
    action = [model, code] { return model->AddAsync(code); };
  }
  // Another action name, or an addition without a source, leaves `action` empty and nothing
  // starts. The coroutine is static and gets its own copies and a shared model, so it does not
  // depend on this object's lifetime.
  if (action) Unawaited::Run(RunToldAsync(weak_from_this(), model, code, std::move(action), direction));
}

// What the HUD asked for, with its failure (a catalogue that could not be read, a model whose
// download failed) told in the notice the user clicked.
QCoro::Task<void> DictationTranslation::RunToldAsync(std::weak_ptr<DictationTranslation> weak,
                                                     std::shared_ptr<TranslationLanguagesModel> model, QString code,
                                                     std::function<QCoro::Task<bool>()> action,
                                                     CoreBridge::LanguageDirection direction) {
  const std::optional<QString> failure = co_await DownloadFailureOf(std::move(model), std::move(code), std::move(action));
  if (!failure) co_return;
  AppLog::Note(QStringLiteral("перевод: ") + *failure);
  // Locked only after the wait, so a long download does not keep this object alive. The failure is
  // logged even when nobody is left to show it.
  if (const std::shared_ptr<DictationTranslation> self = weak.lock()) self->ShowDownloadFailure(direction);
}

void DictationTranslation::ShowDownloadFailure(const CoreBridge::LanguageDirection& direction) {
  try {
    notice_ = HudTranslationNotice::DownloadRefused(strings_.Current());
    // The retry asks for the same language again.
    notice_.Direction = direction;
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("перевод: ") + AppLog::Loggable(refusal));
    notice_ = {};
  }
  ShowHudLanguageNotice();
}
