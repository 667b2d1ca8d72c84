#pragma once

#include <QtCore/QDir>

#include <map>
#include <memory>

#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "SmartKeyboard/LexiconFiles.h"
#include "SmartKeyboard/SmartKeyboardController.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/NativeMethods.h"

// A key as the user presses it: its virtual key, with or without Shift.
struct TypedKey {
  UINT Vk = 0;
  bool Shift = false;
};

// The keys that type the text on the layout; none when a character has no key there.
inline std::optional<std::vector<TypedKey>> KeysTyping(const QString& text, std::int64_t hkl) {
  std::map<QString, QString> keyOf;
  for (const auto& [key, character] : KeyboardLayouts::Describe(hkl).Table) {
    // Caps Lock states are left out: the user types capitals with Shift.
    if (!character.isEmpty() && !key.endsWith(QLatin1Char('c')) && !keyOf.count(character)) keyOf[character] = key;
  }
  std::vector<TypedKey> keys;
  for (const QChar character : text) {
    const auto key = keyOf.find(character);
    if (key == keyOf.end()) return std::nullopt;
    const bool shift = key->second.endsWith(QLatin1Char('s'));
    const UINT scan = (shift ? key->second.chopped(1) : key->second).toUInt();
    keys.push_back({NativeMethods::MapVirtualKeyExW(scan, 1, reinterpret_cast<HKL>(0x04090409)), shift});
  }
  return keys;
}

inline void TypeOn(desk::Driver& driver, const std::vector<TypedKey>& keys) {
  for (const TypedKey& key : keys) {
    if (key.Shift) driver.Press(VK_SHIFT);
    driver.Tap(key.Vk);
    if (key.Shift) driver.Release(VK_SHIFT);
  }
}

// The whole smart keyboard over the real core, built as the shell builds it, with its settings in
// the given folder and the desk's spell checker.
struct SmartKeyboardRig {
  // The core's questions go to `core` when one is given.
  explicit SmartKeyboardRig(const QString& folder, SmartKeyboardCore* core = nullptr)
      : store(QDir(folder).filePath(QStringLiteral("autokeyboard.json"))) {
    LexiconFiles::LoadIntoCore();
    controller = std::make_unique<SmartKeyboardController>(
        store, events, focus, spelling, replacer, core != nullptr ? *core : ownCore,
        SmartKeyboardShellHooks{[this] { return busy; }, [] { return true; }, {}, {}, [this] { return consent; }},
        selection, judge);
    controller->SetTypoScorer(&scorer);
    controller->SetTypoRecheckJudge(&typoJudge);
    controller->RefreshTables();
    controller->Refresh();
  }
  ~SmartKeyboardRig() {
    controller->Dispose();
    events.Dispose();
    inspector.Dispose();
  }

  // Waits until the controller has handled every key typed so far and its own keystrokes have
  // reached the application.
  void Settle(desk::Driver& driver) {
    for (int round = 0; round < 2; ++round) {
      driver.WaitInputIdle();
      events.WaitIdle();
    }
  }

  bool busy = false;
  bool consent = true;
  AutoKeyboardStore store;
  SmartKeyboardEventSource events;
  FocusInspector inspector;
  SmartKeyboardFocusSource focus{inspector};
  SmartKeyboardSpellingSource spelling{[](const QString& language) -> std::optional<QString> {
    static const std::map<QString, QString> tags{
        {QStringLiteral("en"), QStringLiteral("en-US")}, {QStringLiteral("ru"), QStringLiteral("ru-RU")},
        {QStringLiteral("uk"), QStringLiteral("uk-UA")}};
    const auto tag = tags.find(language.left(2));
    if (tag == tags.end()) return std::nullopt;
    return tag->second;
  }};
  SmartKeyboardSelectionSource selection{focus};
  SmartKeyboardKeystrokeSender keystrokes;
  SmartKeyboardRangeSelector ranges{focus};
  SmartKeyboardReplacer replacer{keystrokes, ranges};
  SmartKeyboardCore ownCore;
  // The local judge model: cold unless a test warms it, answering with the letter it is given.
  bool judgeWarm = false;
  QString judgeAnswer;
  int judgeAsked = 0;
  SmartKeyboardLayoutJudge judge{[this] { return judgeWarm; },
                                 [this](const QString&, const QString&) {
                                   ++judgeAsked;
                                   return judgeAnswer;
                                 },
                                 [](const QString&) {}};
  // The local model's scores; none: a cold model.
  TypoScorer::Score score;
  TypoScorer scorer{QStringLiteral("term-judge-qwen3-1.7b-v1"), [this] { return static_cast<bool>(score); },
                    [this](const QString& left, const QStringList& words) { return score(left, words); },
                    [](const QString&) {}};
  SmartKeyboardScoringTypoJudge typoJudge{scorer};
  std::unique_ptr<SmartKeyboardController> controller;
};
