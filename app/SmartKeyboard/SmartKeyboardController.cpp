#include "SmartKeyboard/SmartKeyboardController.h"

#include <QtCore/QtGlobal>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Windows/Win32/NativeMethods.h"

using CoreBridge::Json;
using CoreBridge::Request;

namespace {

constexpr std::uint16_t kSpaceScan = 0x39;
constexpr std::uint16_t kTabKey = 0x09;
constexpr std::uint16_t kEnterKey = 0x0D;
constexpr int kShift = 0;
// The words before the caret kept for the typo recheck, and how many words after a typo repair it
// is rechecked for.
constexpr std::size_t kHistoryWords = 5;
constexpr std::size_t kRecheckWords = 3;
// How much text before the caret a sentence decision reads first, and at most; and how many
// questions and answers one sentence may take.
constexpr int kSentenceReach = 256;
constexpr int kSentenceReachMost = 4096;
constexpr int kSentenceTurns = 6;

std::uint64_t Now() { return NativeMethods::GetTickCount64(); }

// Terminals are repaired with keystrokes alone, since their text cannot be read back; setting the
// variable to "0" leaves them untouched instead.
bool TerminalFallbackOn() { return qEnvironmentVariable("PELKO_SMART_KEYBOARD_TERMINAL_FALLBACK") != QLatin1String("0"); }

QString TextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// A word the user typed as the typo recheck reads it: its keys and the key that ended it.
Request Segment(const QStringList& keys, const std::string& end) {
  return {{"keys", CoreBridge::Nodes(keys)}, {"boundary", end}, {"spaceAfter", false}};
}

// The log's form of a failure leaves out the core's requests, which hold what the user typed.
void NoteFailure(const QString& step, const std::exception& failure) {
  AppLog::NoteFailure(QStringLiteral("Smart Keyboard: ") + step, failure);
}

bool IsInstalled(const QString& layoutId) {
  const auto installed = KeyboardLayouts::InstalledHkls();
  return std::any_of(installed.begin(), installed.end(),
                     [&](std::int64_t hkl) { return KeyboardLayouts::IdOf(hkl) == layoutId; });
}

}  // namespace

SmartKeyboardController::SmartKeyboardController(AutoKeyboardStore& settingsStore, SmartKeyboardEventSource& events,
                                                 SmartKeyboardFocusSource& focus, SmartKeyboardSpellingSource& spelling,
                                                 SmartKeyboardReplacer& replacer, SmartKeyboardCore& core,
                                                 SmartKeyboardShellHooks hooks, SmartKeyboardSelectionSource& selection,
                                                 SmartKeyboardLayoutJudge& layoutJudge)
    : settingsStore_(settingsStore),
      events_(events),
      focus_(focus),
      spelling_(spelling),
      replacer_(replacer),
      core_(core),
      hooks_(std::move(hooks)),
      selection_(selection),
      layoutJudge_(layoutJudge) {
  // Only a save of its own settings file concerns it.
  settingsChanged_ = QObject::connect(&AutoKeyboardStore::Events(), &AutoKeyboardEvents::FileChanged,
                                      [this](const QString& path, const QString& settings) {
                                        if (!settingsStore_.IsFile(path)) return;
                                        events_.Post([this, settings] { ApplySettings(settings); });
                                      });
  // Releases matter only for the modifiers, whose taps undo a repair.
  // Another window in front ends the word being typed; the last repair stays undoable where its
  // field comes back to the front untouched.
  events_.Attach({[this](const KeyboardWatcher::KeyEvent& key, const SmartKeyboardEventSource::KeyArrival& arrival) {
                    OnKey(key, arrival);
                  },
                  [](const KeyboardWatcher::KeyEvent& key) {
                    return key.Down || SmartKeyboardEventSource::ModifierOf(key.VirtualKey) >= 0;
                  },
                  [this](HWND pressedOn, const Seen& at) { OnPress(pressedOn, at); }, [this] { ForgetContext(); }});
}

SmartKeyboardController::~SmartKeyboardController() { Dispose(); }

void SmartKeyboardController::SetTypoScorer(TypoScorer* scorer) { typoScorer_ = scorer; }
void SmartKeyboardController::SetTypoRecheckJudge(SmartKeyboardScoringTypoJudge* judge) { recheckJudge_ = judge; }
void SmartKeyboardController::SetJudgePrewarm(std::function<void()> prewarm) { prewarm_ = std::move(prewarm); }
void SmartKeyboardController::SetUsage(std::function<void(const QString&)> usage) { usage_ = std::move(usage); }

void SmartKeyboardController::RefreshTables() {
  events_.Post([this] { ReadTables(); });
  events_.WaitIdle();
}

void SmartKeyboardController::Refresh() {
  events_.Post([this] { ReadSettings(); });
  events_.WaitIdle();
}

void SmartKeyboardController::RequestRefresh() {
  events_.Post([this] {
    ReadTables();
    ReadSettings();
  });
}

void SmartKeyboardController::ConvertSelection() {
  events_.Post([this] { Convert(); });
}

void SmartKeyboardController::RequestUndo() {
  events_.Post([this] { Undo(); });
}

void SmartKeyboardController::RequestExpireLastFix() {
  events_.Post([this] {
    if (lastFix_ && Expired(*lastFix_)) lastFix_.reset();
  });
}

void SmartKeyboardController::RequestForgetLastFix() {
  events_.Post([this] { lastFix_.reset(); });
}

std::future<QString> SmartKeyboardController::RequestReportDraft() {
  auto draft = std::make_shared<std::promise<QString>>();
  auto answer = draft->get_future();
  events_.Post([this, draft] {
    const bool consent = hooks_.ReportConsent && hooks_.ReportConsent();
    draft->set_value(lastFix_ && consent ? KeyboardReportDraft::Text(lastFix_->Report.Typed, lastFix_->Report) : QString());
  });
  return answer;
}

void SmartKeyboardController::NoteExternalInsert() {
  events_.Post([this] { LoseCaret(); });
}

void SmartKeyboardController::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  QObject::disconnect(settingsChanged_);
  events_.Detach();
}

void SmartKeyboardController::ReadTables() {
  layouts_ = KeyboardLayouts::Installed();
  layoutsJson_ = SmartKeyboardCore::LayoutsJson(layouts_);
  letterKeys_.reset();
  for (const auto& [scan, position] : KeyPositions()) {
    if (const int code = scan.toInt(); code > 0 && code < 256 && code != kSpaceScan) letterKeys_.set(code);
  }
  try {
    const Json timings = CoreBridge::LayoutFixTimings();
    undoLifetimeMs_ = static_cast<std::uint64_t>(timings.value("undoLifetimeSeconds", 30.0) * 1000);
    maxWordKeys_ = timings.value("maxWordKeys", std::size_t{64});
    undoTrailingLimit_ = timings.value("undoTrailingLimitChars", qsizetype{3});
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("таблица времён не прочиталась"), failure);
  }
}

void SmartKeyboardController::ReadSettings() {
  try {
    ApplySettings(settingsStore_.Load());
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("настройки не прочитались"), failure);  // the settings read last stay
  }
}

void SmartKeyboardController::ApplySettings(const QString& text) {
  settings_ = SmartKeyboardSettings::FromText(text);
  if (!settings_.Enabled()) {
    ForgetContext();
    lastFix_.reset();
  }
}

void SmartKeyboardController::ResetWord() {
  word_.clear();
  wordLost_ = false;
}

void SmartKeyboardController::LoseCaret() {
  ForgetContext();
  if (lastFix_) lastFix_->Undo.Text.clear();
}

void SmartKeyboardController::ForgetContext() {
  ResetWord();
  history_ = Request::array();
  recheck_.reset();
}

// A press may end the word being typed anywhere; only one on the last repair's own window (or on a
// window that cannot be told) may move its caret away from the repair.
void SmartKeyboardController::OnPress(HWND pressedOn, const Seen& at) {
  seen_ = at;
  if (lastFix_ && (pressedOn == nullptr || pressedOn == lastFix_->Field.Window)) return LoseCaret();
  ForgetContext();
}

void SmartKeyboardController::OnKey(const KeyboardWatcher::KeyEvent& key, const SmartKeyboardEventSource::KeyArrival& arrival) {
  seen_ = arrival.At;
  if (key.IsOwn) {
    // The program's own typing, a repair of ours included: never part of a word the user types.
    if (key.Down) ResetWord();
    return;
  }
  // A modifier let go where the watcher could not hear it is up all the same.
  modifierHeld_ &= arrival.Held;
  const int modifier = SmartKeyboardEventSource::ModifierOf(key.VirtualKey);
  if (modifier >= 0) {
    OnModifier(modifier, key, arrival.Held);
    return;
  }
  if (!key.Down) return;
  tapDown_ = {};
  lastTap_ = {};
  const bool shortcut = modifierHeld_[1] || modifierHeld_[2] || modifierHeld_[3];
  FollowLastFix(key, shortcut);
  if (shortcut) {
    ForgetContext();  // a shortcut, not typing
    return;
  }
  if (const auto end = WordEndOf(key)) {
    EndWord(*end, arrival.Foreground);
    return;
  }
  if (key.VirtualKey == 0x08) {  // Backspace takes back the last key, or leaves a word we cannot see
    if (word_.isEmpty()) {
      ForgetContext();
      wordLost_ = true;
    } else {
      word_.removeLast();
    }
    return;
  }
  if (key.ScanCode >= letterKeys_.size() || !letterKeys_.test(key.ScanCode)) {
    ForgetContext();  // Enter, Tab, arrows and the like: the caret may be anywhere now
    return;
  }
  if (wordLost_) return;
  if (static_cast<std::size_t>(word_.size()) >= maxWordKeys_) {
    word_.clear();
    wordLost_ = true;
    return;
  }
  QString text = QString::number(key.ScanCode);
  if (modifierHeld_[kShift]) text.append(QLatin1Char('s'));
  if (arrival.CapsLock) text.append(QLatin1Char('c'));
  word_.append(text);
}

// Only a few word ends typed straight behind a repair leave it undoable: the undo deletes them and
// types them again. Any other key may have changed the text there, the undo combination aside.
void SmartKeyboardController::FollowLastFix(const KeyboardWatcher::KeyEvent& key, bool shortcut) {
  if (!lastFix_ || lastFix_->Undo.Text.isEmpty()) return;
  if (shortcut && settings_.UndoComboKey() == key.VirtualKey) return;
  const auto end = shortcut ? std::nullopt : WordEndOf(key);
  if (end && lastFix_->Trailing.size() < undoTrailingLimit_) {
    lastFix_->Trailing.append(end->Character);
  } else {
    lastFix_->Undo.Text.clear();  // the report still remembers it
  }
}

void SmartKeyboardController::OnModifier(int modifier, const KeyboardWatcher::KeyEvent& key, std::bitset<4> held) {
  if (key.Down) {
    // Only a modifier tapped alone counts: Shift tapped twice under Alt or Ctrl steps the layouts.
    if (held.reset(static_cast<std::size_t>(modifier)).any()) {
      tapDown_ = {};
      lastTap_ = {};
    } else if (!modifierHeld_[modifier]) {
      tapDown_ = {modifier, key.At};
    }
    modifierHeld_[modifier] = true;
    return;
  }
  modifierHeld_[modifier] = false;
  if (tapDown_.Modifier != modifier) {
    lastTap_ = {};
    return;
  }
  tapDown_ = {};
  const auto window = static_cast<std::int64_t>(settings_.DoubleTapSeconds() * 1000);
  if (lastTap_.Modifier == modifier && key.At - lastTap_.At <= window) {
    lastTap_ = {};
    if (settings_.UndoModifier() == modifier) Undo();
    return;
  }
  lastTap_ = {modifier, key.At};
}

std::optional<SmartKeyboardController::WordEnd> SmartKeyboardController::WordEndOf(
    const KeyboardWatcher::KeyEvent& key) const {
  if (key.ScanCode == kSpaceScan) return WordEnd{std::to_string(kSpaceScan), QLatin1Char(' ')};
  if ((key.VirtualKey != kEnterKey && key.VirtualKey != kTabKey) || !settings_.OnEnterTab()) return std::nullopt;
  return key.VirtualKey == kEnterKey ? WordEnd{"enter", QLatin1Char('\n')} : WordEnd{"tab", QLatin1Char('\t')};
}

bool SmartKeyboardController::Repairs(const Field& field) const {
  if (field.Lesson || field.Elevated || field.Password || field.Composing) return false;
  if (settings_.Strings("excludedApps").contains(field.Application, Qt::CaseInsensitive)) return false;
  if (field.Terminal) return TerminalFallbackOn();
  return !field.NotATextField;
}

void SmartKeyboardController::NoteLayoutUsed(const QString& layoutId) {
  const QString language = LanguageOf(layoutId);
  if (language == QLatin1String("ru") || language == QLatin1String("uk")) preferredCyrillic_ = layoutId;
}

QString SmartKeyboardController::TypedOn(const QString& layoutId, const QStringList& keys) const {
  QString typed;
  for (const auto& layout : layouts_) {
    if (layout.Id != layoutId) continue;
    for (const QString& key : keys) {
      const auto character = layout.Table.find(key);
      if (character != layout.Table.end()) typed.append(character->second);
    }
  }
  return typed;
}

std::optional<Json> SmartKeyboardController::Decision(Request request) {
  const Json candidates = core_.Candidates(request);
  Request known = Request::array();
  if (const auto checks = candidates.find("check"); checks != candidates.end() && checks->is_array()) {
    for (const Json& check : *checks) {
      const QString word = TextOf(check, "word");
      const QString language = TextOf(check, "language");
      if (const auto verdict = spelling_.IsKnown(word, language)) {
        known.push_back({{"language", language.toStdString()}, {"word", word.toStdString()}, {"known", *verdict}});
      }
    }
  }
  request["known"] = known;
  Json decision = core_.Decide(request);
  if (TextOf(decision, "action") != QLatin1String("askJudge")) return decision;
  const auto choice = layoutJudge_.Choose(core_, TextOf(decision, "a"), TextOf(decision, "b"));
  if (!choice) {
    if (prewarm_) prewarm_();
    return std::nullopt;  // a cold judge: the word stays as typed
  }
  request["judge"] = choice->toStdString();
  return core_.Decide(request);
}

std::optional<QString> SmartKeyboardController::PreviousBoundary() const {
  if (history_.empty()) return std::nullopt;
  return QString::fromStdString(history_.front().value("boundary", std::string()));
}

QString SmartKeyboardController::LanguageOf(const QString& layoutId) const {
  for (const auto& layout : layouts_) {
    if (layout.Id == layoutId) return layout.Language.value_or(QString());
  }
  return {};
}

std::optional<SmartKeyboardTypoReplacement> SmartKeyboardController::TypoRepair(const QStringList& keys, const QString& active,
                                                                                const QString& typed, const WordEnd& end,
                                                                                bool& weighed) {
  const QString language = LanguageOf(active);
  const auto typedKnown = spelling_.IsKnown(typed, language);
  if (!typedKnown || *typedKnown) return std::nullopt;  // a word the spell checker knows, or cannot check
  SmartKeyboardTypoRequest request;
  request.Keys = keys;
  request.Boundary = QString::fromStdString(end.Key);
  request.Active = active;
  request.Layouts = layoutsJson_;
  request.TypedKnown = false;
  request.PreviousBoundary = PreviousBoundary();
  request.SkipLayouts = settings_.Strings("skipLayouts");
  request.History = history_;
  request.Guesses = spelling_.Guesses(typed, language);
  request.NeverWords = settings_.Strings("neverWords");
  if (typoScorer_ != nullptr && settings_.FixTyposWithContext()) request.Scorer = typoScorer_->ModelId();
  using Action = SmartKeyboardTypoDecision::Action;
  auto decision = core_.Typo(request);
  if (decision && decision->Kind == Action::Ask) {
    QStringList known;
    for (const QString& variant : decision->Variants) {
      if (spelling_.IsKnown(variant, decision->Language).value_or(false)) known << variant;
    }
    request.Known = known;
    decision = core_.Typo(request);
  }
  if (decision && decision->Kind == Action::Score) {
    request.Scores = typoScorer_->Scores(decision->Left, decision->Candidates);
    if (!request.Scores) request.Scorer.reset();  // a cold or failing scorer: the engine decides by its own rules
    weighed = request.Scores.has_value();
    decision = core_.Typo(request);
  }
  if (!decision || decision->Kind != Action::Replace) return std::nullopt;
  return decision->Replacement;
}

void SmartKeyboardController::EndWord(const WordEnd& end, HWND typedInto) {
  const Seen decided = seen_;
  const QStringList keys = word_;
  const bool lost = wordLost_;
  ResetWord();
  if (keys.isEmpty() || lost || !settings_.Enabled()) return ForgetContext();
  if ((hooks_.IsBusy && hooks_.IsBusy()) || (hooks_.IsAllowed && !hooks_.IsAllowed())) return ForgetContext();
  const auto field = focus_.Current();
  // Another window in front since the word's end: the word is not in the field there.
  if (field.Window != typedInto || !Repairs(field)) return ForgetContext();
  const auto active = KeyboardLayouts::ForegroundLayoutId();
  if (!active || TypedOn(*active, keys).isEmpty()) return ForgetContext();  // a layout the smart keyboard does not know
  NoteLayoutUsed(*active);

  // The user's transformations come first; then the word itself; then, with the word kept, the
  // typo repair the next words may overturn, and the sentence the word completes. A terminal's
  // text cannot be read back, so it gets the word alone.
  const bool readable = !field.Terminal;
  const Json transformations = settings_.Value("transformations");
  if (readable && transformations.is_array() && !transformations.empty() &&
      RepairSentence(field, *active, true, decided)) {
    recheck_.reset();
  } else if (const Outcome word = RepairWord(field, *active, keys, end, decided); word == Outcome::Stopped) {
    recheck_.reset();
  } else if (word == Outcome::Kept && !(recheck_ && RecheckTypo(field, *active, keys, end, decided)) && readable &&
             RepairSentence(field, *active, false, decided)) {
    recheck_.reset();  // the words the recheck follows are no longer the text
  }
  history_.insert(history_.begin(), Segment(keys, end.Key));
  if (history_.size() > kHistoryWords) history_.erase(history_.end() - 1);
}

SmartKeyboardController::Outcome SmartKeyboardController::RepairWord(const Field& field, const QString& active,
                                                                     const QStringList& keys, const WordEnd& end,
                                                                     const Seen& decided) {
  Request request{{"keys", CoreBridge::Nodes(keys)}, {"boundary", end.Key}};
  if (const auto previous = PreviousBoundary()) request["previousBoundary"] = previous->toStdString();
  if (preferredCyrillic_) request["preferredCyrillic"] = preferredCyrillic_->toStdString();
  request["active"] = active.toStdString();
  request["layouts"] = layoutsJson_;
  request["pairs"] = CoreBridge::Nodes(settings_.Strings("pairs"));
  request["skipLayouts"] = CoreBridge::Nodes(settings_.Strings("skipLayouts"));
  request["neverWords"] = CoreBridge::Nodes(settings_.Strings("neverWords"));
  request["history"] = history_;
  if (const Json lookBack = settings_.Value("lookBack"); !lookBack.is_null()) request["lookBack"] = lookBack;
  if (const Json abbreviations = settings_.Value("abbreviations"); abbreviations.is_object()) {
    request["abbreviations"] = abbreviations;
  }
  request["keyPositions"] = SmartKeyboardCore::KeyPositionsJson();
  request["terminal"] = field.Terminal;
  const QString typed = TypedOn(active, keys);
  std::optional<Json> decision;
  try {
    decision = Decision(request);
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("слово не решилось"), failure);
    return Outcome::Stopped;
  }
  if (!decision) return Outcome::Kept;
  const QString action = TextOf(*decision, "action");
  QString switchTo = TextOf(*decision, "switchTo");
  if (action == QLatin1String("switchLayout")) {
    if (settings_.SwitchSystemLayout() && !switchTo.isEmpty()) replacer_.SwitchLayout(switchTo, layouts_);
    return Outcome::Kept;
  }
  // The word as the engine repairs it: in another layout, or else with its typo mended.
  std::optional<SmartKeyboardTypoReplacement> repair;
  QString undoSwitchTo;
  bool weighed = false;
  if (action == QLatin1String("replace")) {
    const Json undo = decision->value("undo", Json::object());
    repair = SmartKeyboardTypoReplacement{{TextOf(*decision, "text"), decision->value("deleteCount", 0)},
                                          {TextOf(undo, "text"), undo.value("deleteCount", 0)},
                                          {}};
    undoSwitchTo = TextOf(undo, "switchTo");
  } else if (action == QLatin1String("keep") && settings_.FixTypos()) {
    try {
      repair = TypoRepair(keys, active, typed, end, weighed);
    } catch (const std::exception& failure) {
      NoteFailure(QStringLiteral("опечатка не проверилась"), failure);
      return Outcome::Stopped;
    }
  }
  if (!repair) return Outcome::Kept;
  const bool typo = action != QLatin1String("replace");
  if (!switchTo.isEmpty() && !IsInstalled(switchTo)) {
    ReadTables();  // a layout removed since the tables were read: no repair into it
    return Outcome::Stopped;
  }

  // What the edit deletes is checked against what was typed, when it deletes no more than that.
  const QString& text = repair->Edit.Text;
  const QString typedWithEnd = typed + end.Character;
  const int deletes = repair->Edit.DeleteCount;
  const SmartKeyboardReplacer::Edit edit{deletes <= typedWithEnd.size() ? typedWithEnd.right(deletes) : QString(), deletes, text};
  // The user typed or clicked on meanwhile: the caret is past the word.
  if (!replacer_.Replace(edit, !field.Terminal, MeantFor(field, decided))) return Outcome::Stopped;
  if (settings_.SwitchSystemLayout() && !switchTo.isEmpty()) replacer_.SwitchLayout(switchTo, layouts_);

  Remember(field, typed, text.trimmed(), {text, repair->Undo.DeleteCount, repair->Undo.Text}, undoSwitchTo);
  Count(!typo ? QStringLiteral("layout") : weighed ? QStringLiteral("typoModel") : QStringLiteral("typo"));
  recheck_.reset();
  // A line break or a tab after the repaired word stops every recheck of it.
  if (typo && !field.Terminal && !repair->Alternatives.isEmpty() && text.endsWith(QLatin1Char(' '))) {
    recheck_ = Recheck{text.chopped(1), typed, CoreBridge::Nodes(repair->Alternatives), history_, Request::array(), QString()};
  }
  return Outcome::Changed;
}

void SmartKeyboardController::Remember(const Field& field, const QString& typed, const QString& became,
                                       const SmartKeyboardReplacer::Edit& undo, const QString& undoSwitchTo) {
  lastFix_ = Fix{field, {typed, became}, undo, undoSwitchTo, Now(), QString()};
}

std::function<bool()> SmartKeyboardController::MeantFor(const Field& field, const Seen& decided) {
  // The focused element's query takes a while; the presses are counted after it.
  return [this, field, decided] { return field.IsSameAs(focus_.Current()) && events_.Now() == decided; };
}

bool SmartKeyboardController::RecheckTypo(const Field& field, const QString& active, const QStringList& keys,
                                          const WordEnd& end, const Seen& decided) {
  Recheck& pending = *recheck_;
  pending.After.push_back(Segment(keys, end.Key));
  pending.AfterText += TypedOn(active, keys) + end.Character;
  Request request{{"active", active.toStdString()}, {"layouts", layoutsJson_}};
  if (const Json lookBack = settings_.Value("lookBack"); !lookBack.is_null()) request["lookBack"] = lookBack;
  request["word"] = pending.Word.toStdString();
  request["typed"] = pending.Typed.toStdString();
  request["alternatives"] = pending.Alternatives;
  request["boundary"] = std::to_string(kSpaceScan);
  request["spaceAfter"] = false;
  request["after"] = pending.After;
  request["history"] = pending.History;
  std::optional<SmartKeyboardReplacer::Edit> edit;
  std::optional<QString> choice;
  try {
    Json answer = core_.TypoRecheck(request);
    if (TextOf(answer, "action") == QLatin1String("askJudge")) {
      QStringList options;
      for (const Json& option : answer.value("options", Json::array())) {
        if (option.is_string()) options << QString::fromStdString(option.get<std::string>());
      }
      if (recheckJudge_ != nullptr) choice = recheckJudge_->Choose(TextOf(answer, "before"), options, TextOf(answer, "after"));
      if (choice) {
        request["judge"] = choice->toStdString();
        answer = core_.TypoRecheck(request);
      }
    }
    if (TextOf(answer, "action") == QLatin1String("replace")) {
      edit = SmartKeyboardReplacer::Edit{pending.Word + QLatin1Char(' ') + pending.AfterText, answer.value("deleteCount", 0),
                                         TextOf(answer, "text")};
      if (edit->DeleteCount != edit->Expected.size()) edit.reset();
    }
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("исправление не перепроверилось"), failure);
  }
  if (!edit) {
    if (pending.After.size() >= kRecheckWords) recheck_.reset();
    return false;
  }
  const Recheck done = std::move(pending);
  recheck_.reset();
  if (!replacer_.Replace(*edit, true, MeantFor(field, decided))) return false;
  Remember(field, done.Typed, choice.value_or(QString()),
           {edit->Text, static_cast<int>(edit->Text.size()), done.Typed + QLatin1Char(' ') + done.AfterText}, QString());
  Count(QStringLiteral("typoModel"));  // the local model chose between the candidates
  return true;
}

bool SmartKeyboardController::ReadBefore(SmartKeyboardSentenceRequest& request, int reach) {
  const auto before = focus_.Snapshot(reach);
  if (!before) return false;
  request.Text = before->Text;
  request.AtStart = before->AtStart;
  request.Known.reset();  // new words to look up
  return true;
}

bool SmartKeyboardController::RepairSentence(const Field& field, const QString& active, bool transformationsOnly,
                                             const Seen& decided) {
  try {
    return SentenceTurns(field, active, transformationsOnly, decided);
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("предложение не решилось"), failure);
    return false;
  }
}

bool SmartKeyboardController::SentenceTurns(const Field& field, const QString& active, bool transformationsOnly,
                                            const Seen& decided) {
  SmartKeyboardSentenceRequest request;
  request.Active = active;
  request.Layouts = layoutsJson_;
  request.Pairs = settings_.Strings("pairs");
  request.PreferredCyrillic = preferredCyrillic_;
  request.SkipLayouts = settings_.Strings("skipLayouts");
  request.NeverWords = settings_.Strings("neverWords");
  request.FixTypos = settings_.FixTypos();
  request.LookBack = settings_.Value("lookBack");
  request.Abbreviations = settings_.Value("abbreviations");
  if (transformationsOnly) request.Transformations = settings_.Value("transformations");
  request.TransformationsOnly = transformationsOnly;
  request.Terminal = field.Terminal;
  int reach = kSentenceReach;
  if (!ReadBefore(request, reach)) return false;
  for (int turn = 0; turn < kSentenceTurns; ++turn) {
    const auto decision = core_.Sentence(request);
    if (!decision) return false;
    using Action = SmartKeyboardSentenceDecision::Action;
    switch (decision->Kind) {
      case Action::Check: {
        Request known = Request::array();
        for (const auto& item : decision->Items) {
          if (const auto verdict = spelling_.IsKnown(item.Word, item.Language)) {
            known.push_back({{"language", item.Language.toStdString()}, {"word", item.Word.toStdString()}, {"known", *verdict}});
          }
        }
        request.Known = known;
        continue;
      }
      case Action::ReadMore:
        if (request.AtStart || reach >= kSentenceReachMost) return false;
        reach = kSentenceReachMost;
        if (!ReadBefore(request, reach)) return false;
        continue;
      case Action::AskJudge: {
        const auto choice = layoutJudge_.Choose(core_, decision->A, decision->B);
        if (!choice) {
          if (prewarm_) prewarm_();
          return false;  // a cold judge: the sentence stays as typed
        }
        request.Judgments[QString::number(decision->Offset)] = *choice;
        continue;
      }
      case Action::SwitchLayout:
        if (settings_.SwitchSystemLayout()) replacer_.SwitchLayout(decision->SwitchTo, layouts_);
        return false;
      case Action::Keep:
        return false;
      case Action::Replace: {
        const auto& span = decision->Replacement;
        if (span.SwitchTo && !IsInstalled(*span.SwitchTo)) {
          ReadTables();
          return false;
        }
        if (!replacer_.Replace({span.Original, span.Length, span.Text}, true, MeantFor(field, decided))) return false;
        if (settings_.SwitchSystemLayout() && span.SwitchTo) replacer_.SwitchLayout(*span.SwitchTo, layouts_);
        Remember(field, span.Original.trimmed(), span.Text.trimmed(),
                 {span.Text, static_cast<int>(span.Text.size()), span.Original}, span.SwitchTo ? active : QString());
        if (!transformationsOnly) Count(QStringLiteral("context"));  // the user's own transformations are not counted
        return true;
      }
    }
  }
  return false;
}

bool SmartKeyboardController::Expired(const Fix& fix) const { return Now() - fix.At > undoLifetimeMs_; }

void SmartKeyboardController::Undo() {
  if (!lastFix_ || lastFix_->Undo.Text.isEmpty() || Expired(*lastFix_)) return;
  // Keys and presses still on their way here may have changed the text behind the repair; and the
  // undo goes only into the field the repair was typed into.
  const Seen decided = seen_;
  const Fix& fix = *lastFix_;
  if (events_.Now() != decided || !Repairs(fix.Field) || !fix.Field.IsSameAs(focus_.Current())) return;
  const SmartKeyboardReplacer::Edit undo{fix.Undo.Expected + fix.Trailing,
                                         fix.Undo.DeleteCount + static_cast<int>(fix.Trailing.size()),
                                         fix.Undo.Text + fix.Trailing};
  if (!replacer_.Replace(undo, !fix.Field.Terminal, MeantFor(fix.Field, decided))) return;
  if (settings_.SwitchSystemLayout() && !lastFix_->UndoSwitchTo.isEmpty()) {
    replacer_.SwitchLayout(lastFix_->UndoSwitchTo, layouts_);
  }
  lastFix_->Undo.Text.clear();  // one undo per repair; the report still remembers it
  ForgetContext();
  Count(QStringLiteral("undone"));
}

void SmartKeyboardController::Convert() {
  if (!settings_.Enabled()) return;
  const Seen decided = events_.Now();
  const auto field = focus_.Current();
  if (!Repairs(field)) return;
  const auto active = KeyboardLayouts::ForegroundLayoutId();
  if (!active) return;
  // With nothing selected the word that ends at the caret changes layout.
  const auto selected = selection_.Selection();
  const bool lastWord = !selected || selected->isEmpty();
  const auto text = lastWord ? focus_.TextLeftOfCaret(kSentenceReach) : selected;
  if (!text || text->trimmed().isEmpty()) return;
  NoteLayoutUsed(*active);
  Request request{{"text", text->toStdString()},
                  {"layouts", layoutsJson_},
                  {"pairs", CoreBridge::Nodes(settings_.Strings("pairs"))},
                  {"current", active->toStdString()}};
  if (preferredCyrillic_) request["preferredCyrillic"] = preferredCyrillic_->toStdString();
  if (lastWord) {
    request["lastWord"] = true;
    request["atStart"] = text->size() < kSentenceReach;
    // Whether the caret stands at the word's end or inside it.
    if (const auto right = focus_.TextRightOfCaret(1)) request["rightText"] = right->toStdString();
  }
  std::optional<SmartKeyboardCore::Conversion> conversion;
  try {
    conversion = core_.ConvertByLetters(request);
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("выделение не перевелось"), failure);
    return;
  }
  if (!conversion) return;
  const QString original = lastWord ? conversion->Original.value_or(QString()) : *selected;
  if (original.isEmpty() || conversion->Text == original) return;
  // Typing replaces a selection; the last word is deleted first, and checked where the field can
  // be read back.
  const SmartKeyboardReplacer::Edit edit = lastWord
                                               ? SmartKeyboardReplacer::Edit{original, static_cast<int>(original.size()), conversion->Text}
                                               : SmartKeyboardReplacer::Edit{QString(), 0, conversion->Text};
  if (!replacer_.Replace(edit, lastWord && !field.Terminal, MeantFor(field, decided))) return;
  if (settings_.SwitchSystemLayout()) replacer_.SwitchLayout(conversion->To, layouts_);
  lastFix_ = Fix{field,
                 {original, conversion->Text},
                 {conversion->Text, static_cast<int>(conversion->Text.size()), original},
                 conversion->From,
                 Now(),
                 QString()};
  ForgetContext();
  Count(QStringLiteral("letter"));
}

void SmartKeyboardController::Count(const QString& kind) {
  if (usage_) usage_(kind);
}
