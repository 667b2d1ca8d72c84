#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QString>

#include <bitset>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/Stores/AutoKeyboardStore.h"
#include "SmartKeyboard/SmartKeyboardCore.h"
#include "SmartKeyboard/SmartKeyboardEventSource.h"
#include "SmartKeyboard/SmartKeyboardJudges.h"
#include "SmartKeyboard/SmartKeyboardReplacer.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"
#include "SmartKeyboard/SmartKeyboardShellHooks.h"
#include "SmartKeyboard/SmartKeyboardSources.h"
#include "Windows/KeyboardLayouts.h"
#include "Windows/KeyboardReportDraft.h"

// The smart keyboard: follows the keys the user types and, at each word end, asks the layout-fix
// engine for the user's transformations, whether the word was typed in the wrong layout or with a
// typo, whether an earlier typo repair still reads best, and what the sentence before the caret
// makes of its words; it types the repair over the text, switching the layout of the application
// in front. Undoes its last repair on a double tap of the undo modifier or when asked, and
// converts the selected text on demand. All of its state lives on the event
// source's controller thread; the public members only queue work there. It never writes what the
// user typed into the log.
class SmartKeyboardController {
 public:
  SmartKeyboardController(AutoKeyboardStore& settingsStore, SmartKeyboardEventSource& events,
                          SmartKeyboardFocusSource& focus, SmartKeyboardSpellingSource& spelling,
                          SmartKeyboardReplacer& replacer, SmartKeyboardCore& core, SmartKeyboardShellHooks hooks,
                          SmartKeyboardSelectionSource& selection, SmartKeyboardLayoutJudge& layoutJudge);
  ~SmartKeyboardController();
  SmartKeyboardController(const SmartKeyboardController&) = delete;
  SmartKeyboardController& operator=(const SmartKeyboardController&) = delete;

  // The scorer the engine's typo decisions may ask for; none, or a cold one: the engine decides
  // without it.
  void SetTypoScorer(TypoScorer* scorer);
  // The judge of the later recheck of a typo repair; none: a repair is never rechecked.
  void SetTypoRecheckJudge(SmartKeyboardScoringTypoJudge* judge);
  void SetJudgePrewarm(std::function<void()> prewarm);
  // Called with the kind of each repair the usage counters count: "layout" (a word typed in the
  // wrong layout), "context" (words the sentence before the caret repaired), "letter" (a selection
  // converted), "typo", "typoModel" (a typo repair the local model weighed) and "undone".
  void SetUsage(std::function<void(const QString& kind)> usage);

  // Reads the installed layouts again; returns once the controller has them.
  void RefreshTables();
  // Reads the settings again; returns once the controller has them.
  void Refresh();
  // Both, queued.
  void RequestRefresh();
  void ConvertSelection();
  void RequestUndo();
  // Forgets the last repair once it is older than the engine's undo lifetime.
  void RequestExpireLastFix();
  void RequestForgetLastFix();
  // The report draft of the last repair, empty when there is none or the user gave no consent.
  std::future<QString> RequestReportDraft();
  // Text was inserted behind the smart keyboard's back: the word being typed is no longer the
  // text before the caret, and the last repair no longer ends there.
  void NoteExternalInsert();
  // Whether the keys of the desktop reach it: false when Windows refused its raw-input watch.
  bool Watching() const { return events_.Watching(); }
  void Dispose();

 private:
  using Seen = SmartKeyboardEventSource::Seen;
  using Field = SmartKeyboardFocusSource::Field;

  struct Fix {
    SmartKeyboardFocusSource::Field Field;  // the field it was typed into, the only one its undo goes to
    KeyboardReportDraft::Fix Report;
    SmartKeyboardReplacer::Edit Undo;
    QString UndoSwitchTo;
    std::uint64_t At = 0;
    QString Trailing;  // the word ends typed straight behind it, which the undo takes along
  };
  // A typo repair that the next words may still overturn.
  struct Recheck {
    QString Word;   // the repaired word as the text holds it
    QString Typed;  // what the user typed for it
    CoreBridge::Request Alternatives;
    CoreBridge::Request History;                             // the words before it, nearest first
    CoreBridge::Request After = CoreBridge::Request::array();  // the words typed since
    QString AfterText;
  };
  struct Tap {
    int Modifier = -1;
    std::int64_t At = 0;
  };
  // The key that ended a word, as the engine names it, and the character it typed.
  struct WordEnd {
    std::string Key;
    QChar Character;
  };

  void OnKey(const KeyboardWatcher::KeyEvent& key, const SmartKeyboardEventSource::KeyArrival& arrival);
  // `held`: the modifiers really down as the key arrived.
  void OnModifier(int modifier, const KeyboardWatcher::KeyEvent& key, std::bitset<4> held);
  void OnPress(HWND pressedOn, const Seen& at);
  void FollowLastFix(const KeyboardWatcher::KeyEvent& key, bool shortcut);
  std::optional<WordEnd> WordEndOf(const KeyboardWatcher::KeyEvent& key) const;
  // `typedInto`: the window in front as the word's end arrived.
  void EndWord(const WordEnd& end, HWND typedInto);
  // Stopped: the word wanted a repair that could not be made safely, so nothing else is tried.
  enum class Outcome { Kept, Changed, Stopped };
  // Each of the others answers whether it changed the text.
  // `decided`: what had been seen when the repair was decided on; a key or a press seen since, or
  // another field in front, drops it.
  Outcome RepairWord(const Field& field, const QString& active, const QStringList& keys, const WordEnd& end,
                     const Seen& decided);
  bool RepairSentence(const Field& field, const QString& active, bool transformationsOnly, const Seen& decided);
  bool SentenceTurns(const Field& field, const QString& active, bool transformationsOnly, const Seen& decided);
  bool RecheckTypo(const Field& field, const QString& active, const QStringList& keys, const WordEnd& end,
                   const Seen& decided);
  // Whether an edit decided on then is still meant for the field in front now.
  std::function<bool()> MeantFor(const Field& field, const Seen& decided);
  bool ReadBefore(SmartKeyboardSentenceRequest& request, int reach);
  void Remember(const Field& field, const QString& typed, const QString& became, const SmartKeyboardReplacer::Edit& undo,
                const QString& undoSwitchTo);
  bool Repairs(const Field& field) const;
  std::optional<CoreBridge::Json> Decision(CoreBridge::Request request);
  // `weighed` tells whether the local model's scores chose the repair.
  std::optional<SmartKeyboardTypoReplacement> TypoRepair(const QStringList& keys, const QString& active,
                                                         const QString& typed, const WordEnd& end, bool& weighed);
  QString LanguageOf(const QString& layoutId) const;
  // The key that ended the word before this one; none when no earlier word is remembered.
  std::optional<QString> PreviousBoundary() const;
  // Remembers a Cyrillic layout the user typed on: the engine prefers it for text that reads alike
  // in Russian and Ukrainian.
  void NoteLayoutUsed(const QString& layoutId);
  QString TypedOn(const QString& layoutId, const QStringList& keys) const;
  void Undo();
  void Convert();
  void ApplySettings(const QString& text);
  void ReadSettings();
  void ReadTables();
  void ResetWord();
  // The caret may have moved: the words before it are no longer known.
  void ForgetContext();
  // A click or another window: besides, the last repair can no longer be undone safely.
  void LoseCaret();
  void Count(const QString& kind);
  bool Expired(const Fix& fix) const;

  AutoKeyboardStore& settingsStore_;
  SmartKeyboardEventSource& events_;
  SmartKeyboardFocusSource& focus_;
  SmartKeyboardSpellingSource& spelling_;
  SmartKeyboardReplacer& replacer_;
  SmartKeyboardCore& core_;
  SmartKeyboardShellHooks hooks_;
  SmartKeyboardSelectionSource& selection_;
  SmartKeyboardLayoutJudge& layoutJudge_;
  TypoScorer* typoScorer_ = nullptr;
  SmartKeyboardScoringTypoJudge* recheckJudge_ = nullptr;
  std::function<void()> prewarm_;
  std::function<void(const QString&)> usage_;
  QMetaObject::Connection settingsChanged_;
  bool disposed_ = false;

  // The controller thread's own.
  SmartKeyboardSettings settings_{CoreBridge::Json::object()};
  std::vector<KeyboardLayouts::Layout> layouts_;
  CoreBridge::Request layoutsJson_ = CoreBridge::Request::array();
  std::bitset<256> letterKeys_;
  std::uint64_t undoLifetimeMs_ = 30000;
  std::size_t maxWordKeys_ = 64;
  qsizetype undoTrailingLimit_ = 3;
  Seen seen_;  // what the events handled so far had seen
  QStringList word_;        // the keys of the word being typed: scan code, "s" when shifted
  bool wordLost_ = false;   // the word went past what the smart keyboard follows: wait for its end
  std::bitset<4> modifierHeld_;
  Tap tapDown_;             // a modifier pressed with nothing else yet
  Tap lastTap_;
  std::optional<Fix> lastFix_;
  CoreBridge::Request history_ = CoreBridge::Request::array();  // the last words typed, nearest first
  std::optional<Recheck> recheck_;
  std::optional<QString> preferredCyrillic_;  // the Cyrillic layout the user last typed on
};
