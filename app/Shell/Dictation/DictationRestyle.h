#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <mutex>

#include "Foundation/Cancellation.h"
#include "Foundation/SharedStrings.h"
#include "Shell/Dictation/ShellHudChoices.h"

class DictationHudView;
class DictationTranslator;
class LanguageModel;
class StyleRewriter;

// The dictation's restyle step: rewrites a finished text in the flow's style preset with the local
// language model, group by group, directly in the text's language or through English as the core's
// style route says. A restyle that fails never blocks delivery: every failing branch answers the
// text it was given. Runs on the session's polish worker; the HUD hears of it on the UI thread.
class DictationRestyle : public std::enable_shared_from_this<DictationRestyle> {
 public:
  struct Wiring {
    // Required.
    std::shared_ptr<LanguageModel> Model;
    std::shared_ptr<DictationTranslator> Translator;
    ShellHudChoices Choices;
    // The current flow's tail cancellation (`DictationSession::TailCancellation`).
    std::function<CancellationToken()> TailCancellation = [] { return CancellationToken(); };
    // The session's translating flag, for a flow that does not say.
    std::function<bool()> SessionTranslating = [] { return false; };
    std::function<DictationHudView*()> HudView = [] { return nullptr; };
    // Where the HUD is told: the UI thread's object.
    QPointer<QObject> Ui;
  };

  DictationRestyle(SharedStrings strings, Wiring wiring);
  ~DictationRestyle();

  // The session's restyle step: the flow's preset, "none" outside a flow or without one.
  QString Restyle(const QString& text);
  QString RestyleAs(const QString& text, const QString& style);
  // The language the text is written in, for restyling.
  QString StyleLanguage(const QString& text) const;
  QString StyledThroughEnglish(const QString& text, const QString& language, const QString& style, const QString& flavor);
  // Why the last restyle kept its text; empty when it succeeded.
  QString LastFailure() const;

 private:
  QString RestyleGroups(const QString& text, const std::function<QString(const QString&)>& rewrite);
  // Translates with the stage measured; the text itself, with the reason, when it did not.
  QString Translated(const QString& text, const QString& from, const QString& to, QString& reason) const;
  void ShowAdjusting() const;

  SharedStrings strings_;
  Wiring with_;
  // Made on the first restyle; one restyle at a time uses it.
  mutable std::mutex lock_;
  std::unique_ptr<StyleRewriter> rewriter_;
  QString lastFailure_;
  // Why a group of the restyle under way kept its text; empty while every group was rewritten.
  QString groupFailure_;
};
