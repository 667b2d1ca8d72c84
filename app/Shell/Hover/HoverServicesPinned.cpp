/*
 * Runs the pinned translation window: fills it from the last hover, translates again when its text
 * or direction changes, optionally refines the result, and puts its text into the field it came
 * from. Slow work runs on pool threads and resumes in coroutines, which compare
 * `pinnedGeneration_` with the number they started with before they touch the window. `detached_`
 * marks content the user has taken over, which the same hover must no longer overwrite. Closing
 * the window leads to ForgetPinned, which resets what was kept for it. Reading aloud and finding
 * the dictation behind a selected text are here as well.
 */
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrent>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/SystemFailureException.h"
#include "Shell/Hover/HoverServices.h"
#include "Translation/DictationTranslator.h"
#include "Speech/FailureTypeName.h"
#include "Translation/HoverRefiner.h"
#include "Translation/HoverTranslation.h"
#include "Translation/PinnedReplaceAction.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Foundation/Unawaited.h"

void HoverServices::Pin(bool on) {
  if (!on) {
    // Only asks the window to close; its Closed signal then brings ForgetPinned, which drops the
    // window and tells the panel.
    if (pinned_) pinned_->Close();
    return;
  }
  MakePinned();
  ShowPinned();
  pinned_->Window().show();
  pinned_->Window().raise();
  pinned_->Window().requestActivate();
}

PinnedTranslationWindow& HoverServices::MakePinned() {
  if (pinned_) return *pinned_;
  pinned_ = std::make_unique<PinnedTranslationWindow>(strings_.Current());
  PinnedTranslationWindow& window = *pinned_;
  // The parameters are taken by value because the coroutine still needs them after it is
  // suspended. The check gets only the translation or none; the failure reason is left out.
  PinnedSpokenState::Translator check = [this](QString text, QString from, QString to) -> QCoro::Task<std::optional<QString>> {
    const QFuture<std::pair<std::optional<QString>, QString>> translating = TranslateCheckDetailed(text, from, to);
    const auto answer = co_await translating;
    co_return answer.first;
  };
  window.WireCheck(std::move(check));
  window.Pickers().Model(with_.LanguagesModel);
  // Typing makes a running translation or refinement stale. A stale run returns without touching
  // the window, so the refining mark has to be taken off here or it would stay on.
  QObject::connect(&window, &PinnedTranslationWindow::EditingStarted, &context_, [this] {
    detached_ = true;
    ++pinnedGeneration_;
    AbandonPinnedWord();
    if (pinned_) pinned_->ShowRefining(false);
  });
  QObject::connect(&window, &PinnedTranslationWindow::WordAsked, &context_,
                   [this](const QString& word) { Unawaited::Run(ShowPinnedWord(word, false)); });
  QObject::connect(&window, &PinnedTranslationWindow::TranslationWordAsked, &context_,
                   [this](const QString& word) { Unawaited::Run(ShowPinnedWord(word, true)); });
  QObject::connect(&window, &PinnedTranslationWindow::ReplaceAsked, &context_, [this] { Unawaited::Run(ReplacePinned()); });
  QObject::connect(&window, &PinnedTranslationWindow::Closed, &context_, [this] {
    // After the close has been handled: the window is still delivering it.
    QMetaObject::invokeMethod(&context_, [this] { ForgetPinned(); }, Qt::QueuedConnection);
  });
  QObject::connect(&window, &PinnedTranslationWindow::AddLanguageUnavailable, &context_,
                   [this] { TellAddLanguageUnavailable(); });
  QObject::connect(&window, &PinnedTranslationWindow::Trouble, &context_,
                   [](const QString& message) { AppLog::Note(QStringLiteral("закреплённый перевод: ") + message); });
  // Shown before DirectionChanged is connected, so that opening the window cannot count as
  // choosing a direction, detach the content and start a translation.
  const CoreBridge::LanguageDirection stored = HoverDirection();
  window.ShowDirection(stored.From, stored.To, HoverAutoPronounce());
  QObject::connect(&window, &PinnedTranslationWindow::DirectionChanged, &context_, [this](const QString& from, const QString& to) {
    detached_ = true;
    // Stored first, because RetranslatePinned reads the direction from the settings and not from
    // these arguments; in the other order it would translate in the old direction.
    KeepHoverDirection(from, to);
    if (!pinned_) return;
    pinned_->CheckDirectionChanged();
    AbandonPinnedWord();
    Unawaited::Run(RetranslatePinned(pinned_->OriginalText()));
  });
  // Retry and an edit of the original take the same path, each with the text the signal carries.
  const auto retranslate = [this](const QString& text) { Unawaited::Run(RetranslatePinned(text)); };
  QObject::connect(&window, &PinnedTranslationWindow::RetryAsked, &context_, retranslate);
  QObject::connect(&window, &PinnedTranslationWindow::OriginalEdited, &context_, retranslate);
  QObject::connect(&window, &PinnedTranslationWindow::SpeakAsked, &context_, [this](const QString& text) { Speak(text); });
  QObject::connect(&window, &PinnedTranslationWindow::AutoPronounceChanged, &context_,
                   [](bool on) { KeepHoverSetting(QStringLiteral("autoPronounceWords"), on); });
  return window;
}

void HoverServices::ForgetPinned() {
  pinned_.reset();
  // With the source cleared here and the request set to -1 below, pinning the same hover again
  // counts as new content in ShowPinned, which fills the new window and resets `detached_`.
  lastPinnedSource_.clear();
  replaceTarget_.reset();
  ++pinnedGeneration_;
  lastHoverRequest_ = -1;
  AbandonPinnedWord();
  if (panel_) panel_->Unpin();
  speaker_.Stop();
}

void HoverServices::ShowPinned() {
  if (!pinned_ || !feature_) return;
  const HoverTranslation& hover = *feature_;
  // The sequence is compared as well as the text: the same word with sequence 8 after 7 is a new
  // hover and takes the window back, even from an edited text.
  if (hover.LastSource != lastPinnedSource_ || hover.LastSequence != lastHoverRequest_) {
    detached_ = false;
    ++pinnedGeneration_;
    lastHoverRequest_ = hover.LastSequence;
    lastPinnedSource_ = hover.LastSource;
    // Remembered together with the source, so ReplacePinned aims at the place this text came from
    // even when a later hover has changed LastPin.
    replaceTarget_ = hover.LastPin;
    AbandonPinnedWord();
    pinned_->OpenCheck(FindSpoken(hover.LastSource));
    pinned_->Show(hover.LastSource, hover.LastTranslation);
  }
  // For a hover already taken in, only an untouched window is updated; an edited text or a
  // direction changed in the window keeps what the user sees.
  if (detached_ || pinned_->OriginalText() != hover.LastSource) return;
  pinned_->ShowRefining(hover.Refining);
  if (!hover.LastTranslation.isEmpty()) {
    pinned_->ShowTranslation(hover.LastTranslation);
    pinned_->RecordBackTranslation(hover.LastTranslation);
    return;
  }
  if (!hover.LastFailure.isEmpty()) {
    ShowPinnedFailure(hover.LastFailure);
  } else {
    pinned_->Failed();
  }
  // With no translation, the source itself is recorded for the back translation; RetranslatePinned
  // does the same after a failure.
  pinned_->RecordBackTranslation(hover.LastSource);
}

void HoverServices::ShowPinnedFailure(const QString& reason) {
  if (!pinned_) return;
  const CoreBridge::LanguageDirection direction = HoverDirection();
  const std::optional<QString> text = PinnedFailureText(
      direction.From, direction.To, reason, QStringLiteral("закреплённый перевод: причина отказа не распозналась — "));
  // A refused or missing message falls back to the window's own failure state; otherwise the
  // message is shown in place of the translation.
  if (!text || text->isEmpty()) {
    pinned_->Failed();
  } else {
    pinned_->ShowTranslation(*text);
  }
}

QFuture<std::pair<std::optional<QString>, QString>> HoverServices::TranslateCheckDetailed(const QString& text, const QString& from,
                                                                                          const QString& to) const {
  // The task holds its own share of the translator and copies of the texts and uses nothing of
  // this object, so it can finish after the window or the services are gone.
  std::shared_ptr<DictationTranslator> translator = with_.Translator;
  return QtConcurrent::run([translator, text, from, to]() -> std::pair<std::optional<QString>, QString> {
    try {
      DictationTranslator::Outcome outcome;
      const QString translation = translator->Translate(text, to, from.isEmpty() ? QStringList() : QStringList{from}, outcome);
      // A reason outweighs whatever text came with it, unlike in LookUp, where the text is still
      // shown.
      if (!outcome.Reason.isEmpty()) return {std::nullopt, outcome.Reason};
      return {translation, QString()};
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("проверка перевода: ") + FailureTypeName(failure));
      return {std::nullopt, QStringLiteral("failed")};
    }
  });
}

QCoro::Task<> HoverServices::RetranslatePinned(QString text) {
  // Raised even for an empty text, so that clearing the original also drops the run before it.
  // `text` is taken by value because it is read again after the waits.
  const int generation = ++pinnedGeneration_;
  if (!pinned_ || text.trimmed().isEmpty()) co_return;
  const CoreBridge::LanguageDirection direction = HoverDirection();
  QPointer<PinnedTranslationWindow> window(pinned_.get());
  pinned_->Translating();
  pinned_->ShowRefining(false);
  const QFuture<std::pair<std::optional<QString>, QString>> translating = TranslateCheckDetailed(text, direction.From, direction.To);
  const auto answer = co_await translating;
  // After the wait the window may be gone, replaced by a new one, or filled with newer content: if
  // edits start runs 5 and 6, the answer of 5 finds 6 here and is dropped. `window` is tested
  // first, since it is null once the owner of these members is destroyed.
  if (!window || window != pinned_.get() || generation != pinnedGeneration_) co_return;
  if (!answer.first) {
    ShowPinnedFailure(answer.second);
    pinned_->RecordBackTranslation(text);
    pinned_->ShowRefining(false);
    co_return;
  }
  pinned_->ShowTranslation(*answer.first);
  pinned_->RecordBackTranslation(*answer.first);
  // The setting is read after the translation arrives, so switching the improvement off in the
  // meantime already counts for this text.
  if (with_.Model && ImprovesHoverWithAi()) {
    // The plain translation stays until a refinement stands in for it.
    pinned_->ShowRefining(true);
    const std::function<QString()> refine = [model = with_.Model, text, plain = *answer.first, target = direction.To] {
      return RefinePinned(model, text, plain, target);
    };
    const QString refined = co_await QtConcurrent::run(refine);
    // Checked again because the refinement is a second wait. A stale run leaves the refining mark
    // alone, as it now belongs to the newer content.
    if (!window || window != pinned_.get() || generation != pinnedGeneration_) co_return;
    // Empty means the refinement was not accepted or failed, and the plain translation stays.
    if (!refined.isEmpty()) {
      pinned_->ShowTranslation(refined);
      pinned_->RecordBackTranslation(refined);
    }
  }
  pinned_->ShowRefining(false);
}

// An exception becomes an empty text, so the waiting coroutine goes on to its last line and takes
// the refining mark off.
QString HoverServices::RefinePinned(const std::shared_ptr<LanguageModel>& model, const QString& source,
                                    const QString& translation, const QString& target) {
  try {
    const HoverRefiner refiner(*model, [](const QString& line) { AppLog::Note(line); });
    return refiner.Refine(source, translation, target).Text;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("проверка перевода: ") + FailureTypeName(failure));
    return QString();
  }
}

QCoro::Task<> HoverServices::ReplacePinned() {
  if (!pinned_ || replacing_) co_return;
  if (pinned_->RefusesReplace()) co_return;
  // Two guards, because the services and the window can go separately while the replacement runs:
  // `alive` covers the members, `window` the window.
  QPointer<QObject> alive(&context_);
  QPointer<PinnedTranslationWindow> window(pinned_.get());
  // Read before the wait, so an edit made while the replacement runs does not change what is
  // inserted.
  const QString text = pinned_->OriginalText();
  bool replaced = false;
  // A run that failed left nothing on the clipboard: a busy clipboard ends it that way.
  bool leftOnClipboard = false;
  replacing_ = true;
  // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
  const std::function<void()> notGivenBack = [this, alive] {
    if (alive) TellClipboardNotGivenBack();
  };
  try {
    replaced = co_await PinnedReplaceAction::Run(text, replaceTarget_, notGivenBack);
    // Reached only when the run did not throw, which gives three outcomes: replaced, not replaced
    // but left on the clipboard, and failed with neither.
    leftOnClipboard = !replaced;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("замена перевода: ") + FailureTypeName(failure));
  }
  // The order matters: `replacing_` is a member and may be written only while the services live,
  // and it must be cleared before the window test, or closing the window during a replacement
  // would block every later one.
  if (!alive) co_return;
  replacing_ = false;
  if (!window) co_return;
  if (replaced) with_.ExternalInsertHappened();
  if (replaced) {
    window->Close();
    co_return;
  }
  // Without a replacement the window stays open, says whether the text can be pasted by hand, and
  // comes to the front.
  if (leftOnClipboard) {
    window->CopiedForReplacement();
  } else {
    window->CopyFailed();
  }
  window->Window().raise();
  window->Window().requestActivate();
}

bool HoverServices::Speak(const QString& text) {
  try {
    std::vector<Speaker::Segment> segments;
    // The core splits the text by language, so each part can be read in its own; a failure there
    // is logged and answered as false.
    for (const CoreBridge::SpeechSegment& segment : CoreBridge::SpeechSegments(text)) {
      segments.push_back({segment.Text, segment.Language});
    }
    return speaker_.Toggle(segments);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("озвучка: ") + AppLog::Loggable(failure));
    return false;
  }
}

// Gathers every translated line of the stored transcripts and leaves the choice to the core, which
// gets the selected text, the candidates and the current time; no comparing is done here.
std::optional<QString> HoverServices::FindSpoken(const QString& selected) {
  try {
    CoreBridge::Request candidates = CoreBridge::Request::array();
    for (const QString& entry : TranscriptStore().Load()) {
      // Parsing without exceptions gives a discarded value for a broken entry, which is not an
      // object, so that entry is skipped and the search goes on.
      const CoreBridge::Json record = CoreBridge::Json::parse(entry.toStdString(), nullptr, false);
      if (!record.is_object()) continue;
      const auto lines = record.find("dictationLines");
      if (lines == record.end() || !lines->is_array()) continue;
      const auto started = record.find("startedAt");
      // A start time that is missing or not a number becomes 0, which keeps the record's lines
      // among the candidates.
      const CoreBridge::Json startedAt = started != record.end() && started->is_number() ? *started : CoreBridge::Json(0);
      for (const CoreBridge::Json& line : *lines) {
        if (!line.is_object() || !line.contains("translated") || !line["translated"].is_string()) continue;
        const auto spoken = line.find("text");
        // A line with a translation but no spoken text is still offered, with an empty text in its
        // place.
        candidates.push_back({{"spoken", spoken != line.end() && spoken->is_string() ? *spoken : CoreBridge::Json("")},
                              {"translated", line["translated"]},
                              {"startedAtSeconds", startedAt}});
      }
    }
    const CoreBridge::Json answer = CoreBridge::TranslationCheckSpokenSource(
        {{"selected", selected.toStdString()},
         {"nowSeconds", QDateTime::currentSecsSinceEpoch()},
         {"candidates", std::move(candidates)}});
    const auto spoken = answer.find("spoken");
    // No match looks the same to the caller as a failed search: both give none, and only the
    // failure is logged.
    if (spoken == answer.end() || !spoken->is_string()) return std::nullopt;
    return QString::fromStdString(spoken->get<std::string>());
  } catch (const std::exception& failure) {
    AppLog::NoteFailure(QStringLiteral("закреплённый перевод: произнесённый текст не нашёлся"), failure);
    return std::nullopt;
  }
}
