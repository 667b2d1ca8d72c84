#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "Dictation/DictationRecords.h"
#include "Foundation/SharedStrings.h"
#include "Hud/PromptPopupWindow.h"

class DictationHudView;
class DictationSession;
class LanguageModel;

// The voice prompt: a dictation whose text becomes a prompt to the local language model. The
// session hands the finished text to the review handler instead of inserting it; the text is shown
// in the prompt popup, and what the user sends is answered by the model and the answer inserted
// (the prompt itself when the model gives nothing). Also the session's mode switch. UI thread.
class VoicePrompt : public std::enable_shared_from_this<VoicePrompt> {
 public:
  static constexpr std::int32_t AnswerTokens = 400;

  struct Wiring {
    // Required.
    DictationSession* Session = nullptr;
    std::shared_ptr<LanguageModel> Model;
    // Makes the HUD when it does not exist and shows its window; its view, none without a HUD.
    std::function<void()> ShowHud = [] {};
    std::function<DictationHudView*()> HudView = [] { return nullptr; };
    // The popup's clipboard reader; none reads the system clipboard.
    PromptPopupWindow::ClipboardText ClipboardText;
  };

  VoicePrompt(SharedStrings strings, Wiring wiring) : strings_(std::move(strings)), with_(std::move(wiring)) {}

  // From the HUD's mode chooser: translated dictation, the voice prompt or plain dictation next.
  void SwitchMode(const QString& mode);
  // The voice prompt's own action: an untranslated toggled dictation reviewed in the popup.
  void Start();
  // The review handler the session calls with the finished text instead of inserting it.
  std::function<void(const QString&, const std::optional<PromptUsage>&)> Handler();
  void ShowPrompt(const QString& text, const std::optional<PromptUsage>& usage);
  QCoro::Task<> ExecutePrompt(QString prompt, std::optional<PromptUsage> usage);
  PromptPopupWindow* Popup() const { return popup_.get(); }

 private:
  void ShowMarquee(const QString& key) const;
  void Insert(const QString& text, const std::optional<PromptUsage>& usage) const;

  SharedStrings strings_;
  Wiring with_;
  std::unique_ptr<PromptPopupWindow> popup_;
};
