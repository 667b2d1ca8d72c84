#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <utility>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Strings.h"
#include "Shell/ShellServicesRelay.h"

class DictationTranslator;
class HoverPanelWindow;
class HoverTranslation;
class TranslationLanguagesModel;
class UiaTextReader;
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
  };

  HoverServices(std::shared_ptr<ShellServices> inner, const Strings& strings, Wiring wiring);
  ~HoverServices() override;
  // Wraps the features' services.
  static void WireInto(ShellFeatures& features, const Strings& strings, Wiring wiring);

  void ToggleHover() override;
  void TranslateUnderCursor() override;
  void HoverHeld() override;
  void HoverReleased() override;

  // The stored hover settings; unreadable settings count as on, and as off, 0 and ("", "") for
  // the rest.
  static bool HoverEnabled();
  static bool ImprovesHoverWithAi();
  static int HoverSettle();
  static CoreBridge::LanguageDirection HoverDirection();
  void SetHoverEnabled(bool on);
  static void KeepHoverSetting(const QString& key, const CoreBridge::Json& value);
  static void KeepHoverDirection(const QString& from, const QString& to);

  // Makes the word look-up window on first use, wired to the hover direction, and brings it
  // forward.
  void OpenWordLookup();

  // None until first used.
  HoverPanelWindow* Panel() const { return panel_.get(); }
  WordLookupWindow* Lookup() const { return lookup_.get(); }
  HoverTranslation* Feature() const { return feature_.get(); }

 private:
  HoverTranslation& MakeHover();
  HoverPanelWindow& MakeHoverPanel();
  void OnDirectionChanged(const QString& from, const QString& to);
  void WireHoverAi(HoverPanelWindow& panel);
  // Makes the feature's late results stale and forgets it; the next request makes a new one.
  void Retire();
  void HoverFollow();
  // Translates the look-up's text block by block on a pool task and shows it when the window is
  // still there.
  void LookUp(const QString& text, const QString& from, const QString& to);
  void ShowLookupFailure(const QString& from, const QString& to, const QString& reason);
  QString DirectionKind(const QString& from, const QString& to) const;

  Strings strings_;
  Wiring with_;
  QObject context_;  // the UI thread's queue for the feature's posts
  std::shared_ptr<HoverTranslation> feature_;
  std::unique_ptr<HoverPanelWindow> panel_;
  std::unique_ptr<WordLookupWindow> lookup_;
  QTimer follow_;
  bool held_ = false;
  CoreBridge::Point anchor_;
  CoreBridge::Point last_;
  QDateTime lastMove_;
};
