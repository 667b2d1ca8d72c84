#include "SmartKeyboard/SmartKeyboardController.h"

#include <QtCore/QtGlobal>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Windows/Win32/NativeMethods.h"

using CoreBridge::Json;

namespace {

constexpr std::uint16_t kSpaceScan = 0x39;
constexpr int kShift = 0;

std::uint64_t Now() { return NativeMethods::GetTickCount64(); }

// Terminals are repaired with keystrokes alone, since their text cannot be read back; setting the
// variable to "0" leaves them untouched instead.
bool TerminalFallbackOn() { return qEnvironmentVariable("PELKO_SMART_KEYBOARD_TERMINAL_FALLBACK") != QLatin1String("0"); }

QString TextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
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
  settingsChanged_ = QObject::connect(&AutoKeyboardStore::Events(), &AutoKeyboardEvents::Changed,
                                      [this](const QString& settings) {
                                        events_.Post([this, settings] { ApplySettings(settings); });
                                      });
  // Releases matter only for the modifiers, whose taps undo a repair.
  events_.Attach({[this](const KeyboardWatcher::KeyEvent& key, std::uint64_t seen) { OnKey(key, seen); },
                  [](const KeyboardWatcher::KeyEvent& key) {
                    return key.Down || SmartKeyboardEventSource::ModifierOf(key.VirtualKey) >= 0;
                  },
                  [this] { ResetWord(); }, [this] { ResetWord(); }});
}

SmartKeyboardController::~SmartKeyboardController() { Dispose(); }

void SmartKeyboardController::SetTypoScorer(TypoScorer* scorer) { typoScorer_ = scorer; }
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
  events_.Post([this] { ResetWord(); });
}

void SmartKeyboardController::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  QObject::disconnect(settingsChanged_);
  events_.Detach();
}

void SmartKeyboardController::ReadTables() {
  layouts_ = KeyboardLayouts::Installed();
  layoutsJson_ = Json::array();
  for (const auto& layout : layouts_) {
    if (!layout.Language) continue;  // a language the engine does not know
    Json table = Json::object();
    for (const auto& [key, character] : layout.Table) table[key.toStdString()] = character.toStdString();
    layoutsJson_.push_back({{"id", layout.Id.toStdString()},
                            {"language", layout.Language->toStdString()},
                            {"asciiCapable", layout.AsciiCapable},
                            {"table", table}});
  }
  positionsJson_ = Json::object();
  letterKeys_.reset();
  for (const auto& [scan, position] : KeyPositions()) {
    positionsJson_[scan.toStdString()] = position.toStdString();
    if (const int code = scan.toInt(); code > 0 && code < 256 && code != kSpaceScan) letterKeys_.set(code);
  }
  try {
    const Json timings = CoreBridge::LayoutFixTimings();
    undoLifetimeMs_ = static_cast<std::uint64_t>(timings.value("undoLifetimeSeconds", 30.0) * 1000);
    maxWordKeys_ = timings.value("maxWordKeys", std::size_t{64});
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
    ResetWord();
    lastFix_.reset();
  }
}

void SmartKeyboardController::ResetWord() {
  word_.clear();
  wordLost_ = false;
}

void SmartKeyboardController::OnKey(const KeyboardWatcher::KeyEvent& key, std::uint64_t userKeyDowns) {
  if (key.IsOwn) {
    // The program's own typing, a repair of ours included: never part of a word the user types.
    if (key.Down) ResetWord();
    return;
  }
  const int modifier = SmartKeyboardEventSource::ModifierOf(key.VirtualKey);
  if (modifier >= 0) {
    OnModifier(modifier, key);
    return;
  }
  if (!key.Down) return;
  tapDown_ = {};
  lastTap_ = {};
  if (modifierHeld_[1] || modifierHeld_[2] || modifierHeld_[3]) {
    ResetWord();  // a shortcut, not typing
    return;
  }
  if (key.ScanCode == kSpaceScan) {
    EndWord(userKeyDowns);
    return;
  }
  if (key.VirtualKey == 0x08) {  // Backspace takes back the last key, or leaves a word we cannot see
    if (word_.isEmpty()) wordLost_ = true;
    else word_.removeLast();
    return;
  }
  if (key.ScanCode >= letterKeys_.size() || !letterKeys_.test(key.ScanCode)) {
    ResetWord();  // Enter, Tab, arrows and the like: the caret may be anywhere now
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
  word_.append(text);
}

void SmartKeyboardController::OnModifier(int modifier, const KeyboardWatcher::KeyEvent& key) {
  if (key.Down) {
    if (!modifierHeld_[modifier]) tapDown_ = {modifier, key.At};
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

bool SmartKeyboardController::Repairs(const SmartKeyboardFocusSource::Field& field) const {
  if (field.Elevated || field.Password) return false;
  if (settings_.Strings("excludedApps").contains(field.Application, Qt::CaseInsensitive)) return false;
  return !field.Terminal || TerminalFallbackOn();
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

std::optional<Json> SmartKeyboardController::Decision(Json request) {
  const Json candidates = core_.Candidates(request);
  Json known = Json::array();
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

QString SmartKeyboardController::LanguageOf(const QString& layoutId) const {
  for (const auto& layout : layouts_) {
    if (layout.Id == layoutId) return layout.Language.value_or(QString());
  }
  return {};
}

std::optional<Json> SmartKeyboardController::TypoDecision(const Json& wordRequest, const QString& typed,
                                                          const QString& language) {
  const auto typedKnown = spelling_.IsKnown(typed, language);
  if (!typedKnown || *typedKnown) return std::nullopt;  // a word the spell checker knows, or cannot check
  Json request{{"keys", wordRequest["keys"]},           {"boundary", wordRequest["boundary"]},
               {"active", wordRequest["active"]},       {"layouts", wordRequest["layouts"]},
               {"keyPositions", wordRequest["keyPositions"]}, {"neverWords", wordRequest["neverWords"]},
               {"typedKnown", false}};
  Json guesses = Json::array();
  for (const QString& guess : spelling_.Guesses(typed, language)) guesses.push_back(guess.toStdString());
  request["guesses"] = guesses;
  Json answer = core_.Typo(request);
  if (TextOf(answer, "action") == QLatin1String("ask")) {
    Json known = Json::array();
    const QString variantLanguage = TextOf(answer, "language");
    for (const Json& variant : answer.value("variants", Json::array())) {
      if (!variant.is_string()) continue;
      if (spelling_.IsKnown(QString::fromStdString(variant.get<std::string>()), variantLanguage).value_or(false)) {
        known.push_back(variant);
      }
    }
    request["known"] = known;
    answer = core_.Typo(request);
  }
  if (TextOf(answer, "action") == QLatin1String("score")) {
    if (typoScorer_ == nullptr) return std::nullopt;
    QStringList candidates;
    for (const Json& candidate : answer.value("candidates", Json::array())) {
      if (candidate.is_string()) candidates << QString::fromStdString(candidate.get<std::string>());
    }
    const auto scores = typoScorer_->Scores(TextOf(answer, "left"), candidates);
    if (!scores) return std::nullopt;  // a cold scorer: the word stays as typed
    request["scorer"] = typoScorer_->ModelId().toStdString();
    request["scores"] = *scores;
    answer = core_.Typo(request);
  }
  return answer;
}

void SmartKeyboardController::EndWord(std::uint64_t userKeyDowns) {
  const QStringList keys = word_;
  const bool lost = wordLost_;
  ResetWord();
  if (keys.isEmpty() || lost || !settings_.Enabled()) return;
  if ((hooks_.IsBusy && hooks_.IsBusy()) || (hooks_.IsAllowed && !hooks_.IsAllowed())) return;
  const auto field = focus_.Current();
  if (!Repairs(field)) return;
  const auto active = KeyboardLayouts::ForegroundLayoutId();
  if (!active || TypedOn(*active, keys).isEmpty()) return;  // a layout the smart keyboard does not know

  Json keyTexts = Json::array();
  for (const QString& key : keys) keyTexts.push_back(key.toStdString());
  Json pairs = Json::array();
  for (const QString& pair : settings_.Strings("pairs")) pairs.push_back(pair.toStdString());
  Json never = Json::array();
  for (const QString& word : settings_.Strings("neverWords")) never.push_back(word.toStdString());
  const Json request{{"keys", keyTexts},
                     {"boundary", std::to_string(kSpaceScan)},
                     {"active", active->toStdString()},
                     {"layouts", layoutsJson_},
                     {"pairs", pairs},
                     {"neverWords", never},
                     {"keyPositions", positionsJson_},
                     {"terminal", field.Terminal}};
  std::optional<Json> decision;
  try {
    decision = Decision(request);
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("слово не решилось"), failure);
    return;
  }
  if (decision && TextOf(*decision, "action") == QLatin1String("keep") && settings_.FixTypos()) {
    try {
      decision = TypoDecision(request, TypedOn(*active, keys), LanguageOf(*active));
    } catch (const std::exception& failure) {
      NoteFailure(QStringLiteral("опечатка не проверилась"), failure);
      return;
    }
  }
  if (!decision) return;
  const QString action = TextOf(*decision, "action");
  const QString switchTo = TextOf(*decision, "switchTo");
  if (action == QLatin1String("switchLayout")) {
    if (settings_.SwitchSystemLayout() && !switchTo.isEmpty()) replacer_.SwitchLayout(switchTo, layouts_);
    return;
  }
  if (action != QLatin1String("replace")) return;
  if (events_.UserKeyDowns() != userKeyDowns) return;  // the user typed on: the caret is past the word
  if (!switchTo.isEmpty() && !IsInstalled(switchTo)) {
    ReadTables();  // a layout removed since the tables were read: no repair into it
    return;
  }

  const QString typed = TypedOn(*active, keys);
  const QString text = TextOf(*decision, "text");
  const int deleteCount = decision->value("deleteCount", 0);
  const QString typedWithSpace = typed + QLatin1Char(' ');
  const SmartKeyboardReplacer::Edit edit{deleteCount == typedWithSpace.size() ? typedWithSpace : QString(), deleteCount,
                                         text};
  if (!replacer_.Replace(edit, !field.Terminal)) return;
  if (settings_.SwitchSystemLayout() && !switchTo.isEmpty()) replacer_.SwitchLayout(switchTo, layouts_);

  const Json undo = decision->value("undo", Json::object());
  lastFix_ = Fix{{typed, text.trimmed()},
                 {text, undo.value("deleteCount", 0), TextOf(undo, "text")},
                 TextOf(undo, "switchTo"),
                 Now(),
                 events_.UserKeyDowns()};
  Count(QStringLiteral("layout"));
}

bool SmartKeyboardController::Expired(const Fix& fix) const { return Now() - fix.At > undoLifetimeMs_; }

void SmartKeyboardController::Undo() {
  if (!lastFix_ || lastFix_->Undo.Text.isEmpty() || Expired(*lastFix_)) return;
  // Without a readable field, only an undo right after the repair is safe.
  const auto field = focus_.Current();
  const bool typedSince = events_.UserKeyDowns() != lastFix_->UserKeyDowns;
  if (!Repairs(field) || (field.Terminal && typedSince)) return;
  if (!replacer_.Replace(lastFix_->Undo, !field.Terminal)) return;
  if (settings_.SwitchSystemLayout() && !lastFix_->UndoSwitchTo.isEmpty()) {
    replacer_.SwitchLayout(lastFix_->UndoSwitchTo, layouts_);
  }
  lastFix_->Undo.Text.clear();  // one undo per repair; the report still remembers it
  ResetWord();
  Count(QStringLiteral("undo"));
}

void SmartKeyboardController::Convert() {
  if (!settings_.Enabled()) return;
  const auto field = focus_.Current();
  if (!Repairs(field)) return;
  const auto selected = selection_.Selection();
  const auto active = KeyboardLayouts::ForegroundLayoutId();
  if (!selected || selected->isEmpty() || !active) return;
  Json pairs = Json::array();
  for (const QString& pair : settings_.Strings("pairs")) pairs.push_back(pair.toStdString());
  std::optional<SmartKeyboardCore::Conversion> conversion;
  try {
    conversion = core_.ConvertByLetters(
        {{"text", selected->toStdString()}, {"layouts", layoutsJson_}, {"pairs", pairs}, {"current", active->toStdString()}});
  } catch (const std::exception& failure) {
    NoteFailure(QStringLiteral("выделение не перевелось"), failure);
    return;
  }
  if (!conversion || conversion->Text == *selected) return;
  // Typing replaces the selection; nothing is deleted first.
  if (!replacer_.Replace({QString(), 0, conversion->Text}, false)) return;
  if (settings_.SwitchSystemLayout()) replacer_.SwitchLayout(conversion->To, layouts_);
  lastFix_ = Fix{{*selected, conversion->Text},
                 {conversion->Text, static_cast<int>(conversion->Text.size()), *selected},
                 conversion->From,
                 Now(),
                 events_.UserKeyDowns()};
  ResetWord();
  Count(QStringLiteral("convert"));
}

void SmartKeyboardController::Count(const QString& kind) {
  if (usage_) usage_(kind);
}
