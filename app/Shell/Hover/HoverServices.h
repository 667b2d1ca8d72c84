#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <utility>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/SharedStrings.h"
#include "Shell/ShellServicesRelay.h"
#include "Translation/PinnedSource.h"
#include "Windows/Speaker.h"

class DictationTranslator;
class HoverPanelWindow;
class HoverTranslation;
class LanguageModel;
class TranslationLanguagesModel;
class UiaTextReader;
class PinnedTranslationWindow;
class WordAlternativesCollector;
class WordLookupWindow;

// The shell's side of hover translation: whether it is on, the feature object and its panel made
// on first use, the stored settings handed to them, the panel's requests, and following the
// pointer while the hover keys are held. UI thread only.
class HoverServices : public ShellServicesRelay {
 public:
  struct Wiring {
    std::shared_ptr<DictationTranslator> Translator;
    std::shared_ptr<TranslationLanguagesModel> LanguagesModel;
    // The reader of the text under the pointer; none: one of its own, made on first use.
    std::shared_ptr<UiaTextReader> Reader;
    // The local language model that improves hover translations when the user asks; none: they
    // are shown as translated.
    std::shared_ptr<LanguageModel> Model;
    // Counts one translation shown for usage; none counts nothing.
    std::function<void(int characters, const QString& source, const QString& target, qint64 milliseconds)>
        CountTranslation;
    // A pinned translation was typed into another program's field.
    std::function<void()> ExternalInsertHappened = [] {};
    // Tells the user something in a notification (title, text).
    std::function<void(const QString&, const QString&)> Notify = [](const QString&, const QString&) {};
  };

  HoverServices(std::shared_ptr<ShellServices> inner, const SharedStrings& strings, Wiring wiring);
  ~HoverServices() override;
  // Wraps the features' services.
  static void WireInto(ShellFeatures& features, const SharedStrings& strings, Wiring wiring);

  void ToggleHover() override;
  void CancelPendingHover() override;
  void RelanguageHover() override;
  void TranslateUnderCursor() override;
  void HoverHeld() override;
  void HoverReleased() override;

  // The stored hover settings; unreadable settings count as on, and as off, 0 and ("", "") for
  // the rest.
  static bool HoverEnabled();
  static bool ImprovesHoverWithAi();
  static bool HoverAutoPronounce();
  static int HoverSettle();
  static CoreBridge::LanguageDirection HoverDirection();
  void SetHoverEnabled(bool on);
  static void KeepHoverSetting(const QString& key, const CoreBridge::Json& value);
  // A direction chosen in a panel: the chosen translation languages are aligned with it, and the
  // languages model hears of them.
  void KeepHoverDirection(const QString& from, const QString& to);

  // Makes the word look-up window on first use, wired to the hover direction, and brings it
  // forward.
  void OpenWordLookup();

  // None until first used.
  HoverPanelWindow* Panel() const { return panel_.get(); }
  WordLookupWindow* Lookup() const { return lookup_.get(); }
  PinnedTranslationWindow* Pinned() const { return pinned_.get(); }

  // The panel's pin request: opens the pinned window filled from the last hover, or closes it.
  void Pin(bool on);
  // Reads a text aloud by its languages, or stops reading; answers what the speaker answers.
  bool Speak(const QString& text);
  // The spoken text of one of the user's translated dictations that produced `selected`; none
  // when there is no such dictation.
  static std::optional<QString> FindSpoken(const QString& selected);
  HoverTranslation* Feature() const { return feature_.get(); }

 private:
  HoverTranslation& MakeHover();
  HoverPanelWindow& MakeHoverPanel();
  // A window's language pickers could not add a language: the user is told.
  void TellAddLanguageUnavailable();
  // A copy or a paste of the hover or the pinned window could not give the user's clipboard content
  // back: the user is told.
  void TellClipboardNotGivenBack();
  void OnDirectionChanged(const QString& from, const QString& to);
  // A settings file was written (by any window, or a reset): when it is the hover settings, the
  // open windows' pickers show the stored direction and the panel's switch the stored improvement.
  void FollowStoredSettings(const QString& path);
  void WireHoverAi(HoverPanelWindow& panel);
  // Makes the feature's late results stale and forgets it; the next request makes a new one.
  void Retire();
  void HoverFollow();
  // Translates the look-up's text block by block on a pool task and shows it when the window is
  // still there.
  void LookUp(const QString& text, const QString& from, const QString& to);
  void ShowLookupFailure(const QString& from, const QString& to, const QString& reason);
  QString DirectionKind(const QString& from, const QString& to) const;
  // The failure text for a direction as the pinned window and the look-up word it; empty when the
  // core gives no message, none when the core refuses (logged with `log`).
  std::optional<QString> PinnedFailureText(const QString& from, const QString& to, const QString& reason,
                                           const QString& log) const;
  PinnedTranslationWindow& MakePinned();
  void ShowPinned();
  void ShowPinnedFailure(const QString& reason);
  QCoro::Task<> RetranslatePinned(QString text);
  // The translation (none on failure) and the failure reason, made on a pool task.
  QFuture<std::pair<std::optional<QString>, QString>> TranslateCheckDetailed(const QString& text, const QString& from,
                                                                             const QString& to) const;
  QCoro::Task<> ReplacePinned();
  void ForgetPinned();
  // Looks a word of the pinned window up with its alternatives: a word of the translation pane
  // in the reversed direction.
  QCoro::Task<> ShowPinnedWord(QString word, bool fromTranslation);
  // The alternatives as lines of text, with the spelling and confirmation notes first.
  QString AlternativesText(const CoreBridge::Json& answer) const;
  // For a pool task; the refined text, empty when the refinement was not accepted.
  static QString RefinePinned(const std::shared_ptr<LanguageModel>& model, const QString& source,
                              const QString& translation, const QString& target);
  void AbandonPinnedWord();
  // Whether a word look-up still belongs to the open window and is the latest.
  bool PinnedWordCurrent(const QPointer<PinnedTranslationWindow>& window, int wordGeneration, int generation) const;

  SharedStrings strings_;
  Wiring with_;
  QObject context_;  // the UI thread's queue for the feature's posts
  std::shared_ptr<HoverTranslation> feature_;
  std::unique_ptr<HoverPanelWindow> panel_;
  std::unique_ptr<WordLookupWindow> lookup_;
  // Raised for each ask of the look-up window.
  int lookupGeneration_ = 0;
  std::unique_ptr<PinnedTranslationWindow> pinned_;
  // Raised whenever the pinned window's content is replaced, edited, retranslated or closed.
  int pinnedGeneration_ = 0;
  QString lastPinnedSource_;
  std::int64_t lastHoverRequest_ = -1;
  std::optional<PinnedSource> replaceTarget_;
  bool detached_ = false;
  // A replacement is under way: a second request meanwhile would paste the text again.
  bool replacing_ = false;
  // Raised for each word look-up of the pinned window.
  int wordGeneration_ = 0;
  std::shared_ptr<WordAlternativesCollector> collector_;
  Speaker speaker_;
  QTimer follow_;
  bool held_ = false;
  CoreBridge::Point anchor_;
  CoreBridge::Point last_;
  QDateTime lastMove_;
};
