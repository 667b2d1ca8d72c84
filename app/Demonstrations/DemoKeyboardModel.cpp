/*
 * Holds the practice text, a private copy of the settings as JSON and the outcome of the last
 * repair. Typing comes in through Edit, which spots the end of a word, and buttons come in through
 * FinishWord or ConvertLastWord. Each path asks the engine for a new text and ends in Record,
 * which sets the text, the status and the single undo step together. Loading an example or editing
 * the text drops that outcome, so a status always belongs to the text shown.
 */
#include "Demonstrations/DemoKeyboardModel.h"

#include "Foundation/CoreBridge/LayoutFix.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

const QString kReady = u"demo.keyboard.practice.ready"_s;

Json PracticeTexts(const QStringList& texts) {
  Json array = Json::array();
  for (const QString& text : texts) array.push_back(text.toStdString());
  return array;
}

QStringList BuiltInOf(const QString& language) { return AbbreviationEdits::BuiltIn()[language]; }

}  // namespace

DemoKeyboardModel::DemoKeyboardModel(QString lessonVisual, std::unique_ptr<DemoKeyboardEngine> engine)
    : visual_(std::move(lessonVisual)), engine_(engine ? std::move(engine) : std::make_unique<DemoKeyboardEngine>()) {
  Reset();
}

// Sends the settings through the core's clamp as JSON text and reads back what it returns, so the
// stored values are the clamped ones.
void DemoKeyboardModel::Normalise() {
  settings_ = Json::parse(CoreBridge::LayoutFixSettingsClamp(QString::fromStdString(settings_.dump())).toStdString());
}

void DemoKeyboardModel::Reset() {
  settings_ = Json::parse(CoreBridge::LayoutFixSettingsDefault({}).toStdString());
  settings_["enabled"] = true;
  // All three pairs are on until ChoosePair narrows the list to one, although pair_ starts as
  // en-ru.
  settings_["pairs"] = {"en-ru", "en-uk", "ru-uk"};
  settings_["excludedApps"] = Json::array();
  settings_["neverWords"] = Json::array();
  settings_["transformations"] = Json::array();
  settings_.erase("abbreviations");
  settings_["onEnterTab"] = true;
  settings_["fixTypos"] = true;
  Normalise();
  pair_ = u"en-ru"_s;
  activeLayout_ = u"demo-ru"_s;
  app_ = u"code.exe"_s;
  // Comes last because the example depends on the settings and the pair set above.
  LoadExample();
}

void DemoKeyboardModel::LoadExample() {
  if (visual_ == u"lastWord"_s) {
    text_ = u"hello ghbdtn   "_s;
  } else if (visual_ == u"keyboardTypos"_s) {
    text_ = u"првиет"_s;
  } else if (visual_ == u"transformations"_s) {
    const auto pairs = KeyboardTransformations::Pairs(settings_);
    text_ = pairs.isEmpty() ? u"brb"_s : pairs.first().From;
  } else if (visual_ == u"abbreviations"_s) {
    text_ = u"РЕЬД"_s;
  } else {
    // Both samples are a greeting typed with demo-en active: the keys of ghbdtn give привет on
    // demo-ru, and those of ghbdsn give привіт on demo-uk.
    text_ = pair_ == u"en-uk"_s ? u"ghbdsn"_s : u"ghbdtn"_s;
  }
  before_.reset();
  undo_.reset();
  status_ = kReady;
}

void DemoKeyboardModel::ChoosePair(const QString& pair) {
  // Any value other than en-uk falls back to en-ru, in line with DemoKeyboardEngine::Cyrillic.
  pair_ = pair == u"en-uk"_s ? u"en-uk"_s : u"en-ru"_s;
  settings_["pairs"] = {pair_.toStdString()};
  Normalise();
  LoadExample();
}

// A missing or non-boolean setting counts as on.
bool DemoKeyboardModel::FixTypos() const {
  const auto found = settings_.find("fixTypos");
  return found == settings_.end() || !found->is_boolean() || found->get<bool>();
}

void DemoKeyboardModel::SetFixTypos(bool on) {
  settings_["fixTypos"] = on;
  Normalise();
}

void DemoKeyboardModel::Edit(const QString& text) {
  // A word ends only when exactly one space or line break was added at the very end: "ghbdtn" to
  // "ghbdtn " counts, a longer paste or a space in the middle does not. The test needs the old
  // text_, so it runs before the assignment.
  const bool boundary = text.size() == text_.size() + 1 && text.startsWith(text_) &&
                        (text.back() == u' ' || text.back() == u'\n');
  text_ = text;
  undo_.reset();
  before_.reset();
  status_ = kReady;
  // The lastWord page converts on demand, so typing a space there repairs nothing.
  if (boundary && visual_ != u"lastWord"_s) ProcessBoundary();
}

void DemoKeyboardModel::FinishWord(const QString& separator) {
  text_ += separator;
  ProcessBoundary();
}

void DemoKeyboardModel::ProcessBoundary() {
  // A copy is needed, since Record assigns text_ before it reads this value for the undo step.
  const QString before = text_;
  if (AppExcluded()) {
    Record(before, std::nullopt, true);
    return;
  }
  // The layout the text is taken to be typed on. For abbreviations it is the one
  // PrepareAbbreviation set along with the sample.
  const QString active = visual_ == u"keyboardTypos"_s   ? u"demo-ru"_s
                         : visual_ == u"abbreviations"_s ? activeLayout_
                                                         : u"demo-en"_s;
  const SmartKeyboardSettings settings(settings_);
  std::optional<QString> result = engine_->Sentence(text_, active, DemoKeyboardEngine::Cyrillic(pair_), settings,
                                                    visual_ == u"transformations"_s);
  // The typo repair gets its turn only if the sentence repair changed nothing.
  if (!result && visual_ == u"keyboardTypos"_s) result = engine_->Typo(text_, settings);
  Record(before, result, false);
}

void DemoKeyboardModel::ConvertLastWord() {
  Record(text_, engine_->LastWord(text_, SmartKeyboardSettings(settings_), DemoKeyboardEngine::Cyrillic(pair_)), false);
}

// A result equal to the old text counts as unchanged and leaves no undo step. The before sample is
// kept even then, so the page can show what was tried.
void DemoKeyboardModel::Record(const QString& before, const std::optional<QString>& result, bool excluded) {
  before_ = before;
  if (!result || *result == before) {
    undo_.reset();
    status_ = excluded ? u"demo.keyboard.practice.excluded"_s : u"demo.keyboard.practice.unchanged"_s;
    return;
  }
  text_ = *result;
  undo_ = UndoStep{before, *result};
  status_ = u"demo.keyboard.practice.changed"_s;
}

// Undo is on offer only while the text is exactly what the repair produced; any later change
// withdraws it.
bool DemoKeyboardModel::CanUndo() const { return undo_ && text_ == undo_->After; }

void DemoKeyboardModel::Undo() {
  if (!CanUndo()) return;
  before_ = text_;
  text_ = undo_->Before;
  undo_.reset();
  status_ = u"demo.keyboard.practice.restored"_s;
}

KeyboardTransformations::Saved DemoKeyboardModel::SaveTransformation(const QString& source, const QString& result) {
  // Only the source is trimmed; spaces around the result are passed on as typed.
  return KeyboardTransformations::Save(settings_, source.trimmed(), result, source.trimmed());
}

void DemoKeyboardModel::RemoveTransformation(const QString& source) { KeyboardTransformations::Remove(settings_, source); }

QStringList DemoKeyboardModel::AddedAbbreviations(const QString& language) const {
  return AbbreviationEdits::Added(settings_, language);
}

AbbreviationEdits::Verdict DemoKeyboardModel::AddAbbreviation(const QString& abbreviation, const QString& language) {
  const auto verdict = AbbreviationEdits::Check(settings_, language, abbreviation, std::nullopt, engine_->LayoutsJson());
  // The form stored is the one the check accepted, not the raw input, and a refusal leaves the
  // settings as they were.
  if (verdict.Accepted) AbbreviationEdits::Add(settings_, language, *verdict.Accepted, BuiltInOf(language));
  return verdict;
}

void DemoKeyboardModel::RemoveAbbreviation(const QString& abbreviation, const QString& language) {
  AbbreviationEdits::Remove(settings_, language, abbreviation, BuiltInOf(language));
}

bool DemoKeyboardModel::PrepareAbbreviation(const QString& abbreviation, const QString& language) {
  const auto sample = engine_->AbbreviationSample(abbreviation, language);
  // Without a sample the text and the active layout both stay as they are.
  if (!sample) return false;
  // An English abbreviation is shown as typed on demo-ru, so the next word end must be judged with
  // that layout active.
  activeLayout_ = language == u"en"_s ? u"demo-ru"_s : u"demo-en"_s;
  Edit(*sample);
  return true;
}

// Reads leniently: a missing key or a value that is no array gives an empty list, and empty or
// non-text items are skipped.
QStringList DemoKeyboardModel::Strings(const char* key) const {
  QStringList texts;
  const auto found = settings_.find(key);
  if (found == settings_.end() || !found->is_array()) return texts;
  for (const Json& item : *found) {
    if (item.is_string() && !item.get<std::string>().empty()) texts << QString::fromStdString(item.get<std::string>());
  }
  return texts;
}

void DemoKeyboardModel::WriteStrings(const char* key, const QStringList& texts) { settings_[key] = PracticeTexts(texts); }

bool DemoKeyboardModel::AppExcluded() const { return Strings("excludedApps").contains(app_); }

void DemoKeyboardModel::SetAppExcluded(bool on) {
  QStringList apps = Strings("excludedApps");
  // Removing every copy first keeps the app in the list at most once, however often it is switched
  // on.
  apps.removeAll(app_);
  if (on) apps << app_;
  WriteStrings("excludedApps", apps);
}

bool DemoKeyboardModel::AddExcludedWord(const QString& word) {
  const QString trimmed = CoreBridge::LayoutFixNeverWordTrim(word);
  if (trimmed.isEmpty()) return false;
  QStringList words = Strings("neverWords");
  // A word already in the list moves to the end and is not doubled.
  words.removeAll(trimmed);
  words << trimmed;
  WriteStrings("neverWords", words);
  Normalise();
  return true;
}

void DemoKeyboardModel::RemoveExcludedWord(const QString& word) {
  QStringList words = Strings("neverWords");
  words.removeAll(word);
  WriteStrings("neverWords", words);
}
