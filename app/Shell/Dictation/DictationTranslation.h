#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <utility>

#include "Foundation/Cancellation.h"
#include "Foundation/SharedStrings.h"
#include "Hud/HudLanguageChips.h"
#include "Shell/Dictation/ShellHudChoices.h"

class DictationHudView;
class DictationTranslator;

// The dictation's translation step: translates a finished text into the chosen target from the
// spoken languages, and, back on the UI thread, turns a translation that could not run into the
// HUD's language notice (add a language, download a model), which a later success clears.
class DictationTranslation : public std::enable_shared_from_this<DictationTranslation> {
 public:
  struct Wiring {
    // Required.
    std::shared_ptr<DictationTranslator> Translator;
    ShellHudChoices Choices;
    // The current flow's tail cancellation (`DictationSession::TailCancellation`).
    std::function<CancellationToken()> TailCancellation = [] { return CancellationToken(); };
    // The HUD's view; none while there is no HUD.
    std::function<DictationHudView*()> HudView = [] { return nullptr; };
    // Whether sentence groups may be translated side by side: not while a meeting or subtitles run.
    std::function<bool()> Parallel = [] { return true; };
    // Where the notice is built and shown: the UI thread's object.
    QPointer<QObject> Ui;
  };

  DictationTranslation(SharedStrings strings, Wiring wiring) : strings_(std::move(strings)), with_(std::move(wiring)) {}

  // The session's translation function, on its polish worker: the translation (the text itself
  // when it did not translate) and the reason it did not (empty when it did).
  std::pair<QString, QString> TranslateChosen(const QString& text);
  // UI thread. Rebuilds the notice from a translation's outcome word and shows it.
  void ShowTranslationFailure(const QString& outcome, const QString& target, const QStringList& languages);
  // UI thread. Shows the kept notice on the HUD, or hides the HUD's notice line.
  void ShowHudLanguageNotice();
  // UI thread. Drops the kept notice and hides the HUD's notice line.
  void ForgetNotice();
  const HudTranslationNotice::Notice& Notice() const { return notice_; }

 private:
  HudTranslationNotice::Notice BuildNotice(const QString& outcome, const QString& target, const QStringList& languages) const;
  void RunNoticeAction();
  static QCoro::Task<void> RunToldAsync(std::weak_ptr<DictationTranslation> weak,
                                        std::shared_ptr<TranslationLanguagesModel> model, QString code,
                                        std::function<QCoro::Task<bool>()> action, CoreBridge::LanguageDirection direction);
  // The notice that what the user asked for could not be downloaded, with a retry.
  void ShowDownloadFailure(const CoreBridge::LanguageDirection& direction);

  SharedStrings strings_;
  Wiring with_;
  HudTranslationNotice::Notice notice_;
};
