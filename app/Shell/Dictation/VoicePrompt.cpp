/*
 * Turns a finished dictation into a prompt, lets the user confirm it in a popup and inserts the
 * model's answer. Start or SwitchMode puts Handler's closure into the session's Review; when the
 * session calls it with text, ShowPrompt opens the popup, and sending runs ExecutePrompt. Review
 * is cleared as the popup is shown, so each reviewed dictation has to be armed anew. The usage
 * record travels along the whole path and ends either with the inserted result or with a report
 * that the prompt was dropped.
 */
#include "Shell/Dictation/VoicePrompt.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrent>
#include <QtQuick/QQuickWindow>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Hud/DictationHudView.h"
#include "Hud/VoicePromptVisibility.h"
#include "Translation/LanguageModel.h"
#include "Foundation/Unawaited.h"

void VoicePrompt::SwitchMode(const QString& mode) {
  // A mode that is not allowed leaves the session's settings untouched.
  if (!VoicePromptVisibility::Allows(mode)) return;
  DictationSession& session = *with_.Session;
  if (mode == QLatin1String("translatedDictation")) {
    session.Review = nullptr;
    session.Translating = true;
  } else if (mode == QLatin1String("promptDictation")) {
    session.Translating = false;
    session.Review = Handler();
  } else {
    // Any other allowed mode counts as plain dictation, so both settings are reset.
    session.Review = nullptr;
    session.Translating = false;
  }
  AppLog::Note(QStringLiteral("режим сеанса: ") + mode);
}

void VoicePrompt::Start() {
  // While a popup is open the action does nothing, so the text being edited there is not replaced.
  if (popup_) return;
  with_.Session->Review = Handler();
  with_.Session->Toggle(false);
}

// The session stores this closure, so it holds both objects weakly: a strong pointer would let the
// session keep the prompt alive. The call is queued to the session's thread, so the popup is built
// there and not inside the session's own call, and the prompt is looked up again on arrival.
std::function<void(const QString&, const std::optional<PromptUsage>&)> VoicePrompt::Handler() {
  std::weak_ptr<VoicePrompt> weak = weak_from_this();
  QPointer<DictationSession> session = with_.Session;
  return [weak, session](const QString& text, const std::optional<PromptUsage>& usage) {
    if (!session) return;
    QMetaObject::invokeMethod(
        session.data(),
        [weak, text, usage] {
          if (const std::shared_ptr<VoicePrompt> self = weak.lock()) self->ShowPrompt(text, usage);
        },
        Qt::QueuedConnection);
  };
}

void VoicePrompt::ShowPrompt(const QString& text, const std::optional<PromptUsage>& usage) {
  AppLog::Note(QStringLiteral("промпт: показываю попап, символов ") + QString::number(text.size()));
  // Cleared before the popup is built, so a popup that fails to build does not leave the handler
  // armed for the next dictation.
  with_.Session->Review = nullptr;
  try {
    popup_.reset(new PromptPopupWindow(strings_.Current(), with_.ClipboardText));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("промпт: попап не собрался — ") + AppLog::Loggable(failure));
    return;
  }
  PromptPopupWindow* popup = popup_.get();
  // Shared by the two handlers below, so that the one for hiding can tell a popup closed after
  // sending from one dismissed by the user.
  auto sent = std::make_shared<bool>(false);
  std::weak_ptr<VoicePrompt> weak = weak_from_this();
  QObject::connect(popup, &PromptPopupWindow::Sent, popup, [weak, sent, usage](const QString& prompt) {
    *sent = true;
    if (const std::shared_ptr<VoicePrompt> self = weak.lock()) Unawaited::Run(self->ExecutePrompt(prompt, usage));
  });
  QObject::connect(popup, &PromptPopupWindow::Dropped, popup, [] { AppLog::Note(QStringLiteral("промпт: отменён")); });
  QObject::connect(&popup->Window(), &QWindow::visibleChanged, popup, [weak, sent, usage, popup](bool visible) {
    const std::shared_ptr<VoicePrompt> self = weak.lock();
    // The pointer comparison ignores a popup that popup_ no longer holds, so hiding an old one
    // cannot release its successor.
    if (visible || !self || self->popup_.get() != popup) return;
    // Closing runs inside the popup's own signal: it is deleted once that has returned.
    self->popup_.release()->deleteLater();
    // A dismissed prompt is reported when it came with usage; a sent one is accounted for by
    // Insert.
    if (!*sent && usage) self->with_.Session->ReportPromptDropped(*usage);
  });
  popup->Offer(text);
  popup->Window().show();
  popup->Window().requestActivate();
}

// The parameters are taken by value because the coroutine outlives the signal that passed them.
QCoro::Task<> VoicePrompt::ExecutePrompt(QString prompt, std::optional<PromptUsage> usage) {
  // Keeps this object alive across the co_await, after which its members are used again.
  const std::shared_ptr<VoicePrompt> keep = shared_from_this();
  with_.ShowHud();
  ShowMarquee(QStringLiteral("hud.generatingResponse"));
  const std::shared_ptr<LanguageModel> model = with_.Model;
  // Runs on a thread pool thread, so it captures the model and the prompt and does not touch this
  // object.
  const std::function<std::optional<QString>()> answer = [model, prompt] {
    return model->Answer(CoreBridge::PromptInstruction(), prompt, AnswerTokens, 0, QStringLiteral("prose"),
                         QStringLiteral("first"));
  };
  const std::optional<QString> answered = co_await QtConcurrent::run(answer);
  // An empty answer is treated like none: the user's own prompt is inserted below, so the dictated
  // text is not lost.
  if (answered && !answered->isEmpty()) {
    const auto [tokens, seconds] = model->LastCost();
    AppLog::Note(QStringLiteral("промпт: ответ %1 символов, %2 токенов, %3 с")
                     .arg(answered->size())
                     .arg(tokens)
                     .arg(seconds, 0, 'f', 1));
    ShowMarquee(QStringLiteral("hud.listening"));
    Insert(*answered, usage);
    co_return;
  }
  AppLog::Note(QStringLiteral("промпт: без ответа — ") + model->Refusal());
  ShowMarquee(QStringLiteral("hud.promptGenerationUnavailable"));
  Insert(prompt, usage);
}

void VoicePrompt::ShowMarquee(const QString& key) const {
  if (DictationHudView* view = with_.HudView()) view->ShowMarquee(strings_.Current().get_Item(key));
}

void VoicePrompt::Insert(const QString& text, const std::optional<PromptUsage>& usage) const {
  if (usage) {
    with_.Session->InsertPromptResult(text, *usage);
  } else {
    with_.Session->Insert(text);
  }
}
