#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/Strings.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Settings/ComboRecorder.h"
#include "Settings/SettingsCopy.h"
#include "Shell/ShellSettingsWindow.h"

class QQuickItem;
class QQuickWindow;
class SmartKeyboardAvailabilityStore;

// The program's one settings window: a sidebar of the core's sections and a page rebuilt from the
// section's blocks on every `Show`. It edits the settings stores directly and tells the shell
// through its events whatever the shell must follow. UI thread only.
class SettingsWindow final : public ShellSettingsWindow {
  Q_OBJECT

 public:
  // Where the stores live and which smart keyboard availability the sidebar follows.
  struct Places {
    QString DataFolder;
    SmartKeyboardAvailabilityStore* Availability = nullptr;
    // Whether the report consent is the process-wide one (the program's) or only its file.
    bool SharedReportConsent = false;
  };
  // The program's: the data folder and the program-wide availability.
  static Places ProgramPlaces();

  // A refusal of the core while the sections are read fails the construction.
  SettingsWindow(const Strings& strings, const QString& section, Places places = ProgramPlaces());
  ~SettingsWindow() override;

  void Show(const QString& section) override;
  void ShowWindow() override;
  void BringToForeground() override;
  void Close() override;
  QString CurrentSection() const override { return current_; }
  void ApplySmartKeyboardAvailability() override;

  // Shows the section and makes the block it registered under the name glow; false when it
  // registered none.
  bool Reveal(const QString& section, const QString& name);
  // The core's sections without the smart keyboard while it is not offered.
  std::vector<CoreBridge::SettingsSection> VisibleSections() const;
  // A heading with the section's caption, for a section without blocks.
  QVariantMap NotYet(const QString& section) const;
  // Raises `Trouble` with an invalid-operation failure carrying the message.
  void ShowTrouble(const std::optional<QString>& message);

  // Writes of the dictation settings, through the window's copy and the core's clamp. A refused
  // clamp leaves copy and file alone; a failed save has replaced the copy already. Both throw.
  void Remember(const QString& key, double value, int decimals);
  void RememberFlag(const QString& key, bool value);
  void RememberText(const QString& key, const QString& value);
  void RememberCombo(const QString& key, std::uint32_t keyCode, std::uint32_t modifiers);
  const QString& DictationSettings() const { return dictationCopy_.Text(); }
  // The hover settings as the window knows them, and the write of one of their keys.
  nlohmann::json HoverLook() const { return hoverCopy_.Look(); }
  void RememberHover(const QString& key, nlohmann::json value);

  // Every combination the program uses, read anew, without the excluded press-action partner.
  std::vector<ShortcutConflicts::Owned> TakenCombos(const std::optional<QString>& excluded) const;
  // The recorder of the shown page for the role, and its button; none when the page has none.
  ComboRecorder* Recorder(const QString& role) const;
  QQuickItem* RecorderFor(const QString& role) const;
  // The sub-tab a section's strip remembers for this window; empty when none was chosen.
  QString SubTab(const QString& section) const;
  // What a tab strip's button does: remembers the tab for the section and shows it again.
  void ChooseTab(const QString& section, const QString& tab);
  const QVariantList& Blocks() const { return blocks_; }
  const QString& GlowingTarget() const { return glowing_; }

  QQuickWindow& Window() { return *window_; }
  QQuickItem& View() { return *view_; }
  const Strings& Texts() const { return strings_; }

  // From the page's QML.
  Q_INVOKABLE void sectionPressed(const QString& section);
  Q_INVOKABLE void recorderClicked(const QString& role);
  Q_INVOKABLE bool recorderKeyDown(const QString& role, int key, int modifiers);
  Q_INVOKABLE bool recorderKeyUp(const QString& role, int key, int modifiers);
  Q_INVOKABLE void recorderFocusLost(const QString& role);
  // A control of the page acted: its action id and its new value (index, state, number).
  Q_INVOKABLE void act(const QString& action, const QVariant& value);
  Q_INVOKABLE void ownerPressed();

 Q_SIGNALS:
  void DownloadsOpened();
  void AboutOpened();

 private:
  void BuildSidebar();
  void MarkSidebar();
  // The section's block list: each block goes onto the page as it is made.
  void AddSectionBlocks(const QString& section);
  void Add(const QVariantMap& block);
  void AddGeneralBlocks();
  QVariantMap LanguageChoice();
  QVariantMap LaunchAtLoginCard();
  QVariantMap PermissionsCard();
  QVariantMap ReportConsentSwitch();
  void AddDictationBlocks();
  void AddTranslationBlocks();
  QVariantMap HoverCard();
  void AddRecordingBlocks();
  void AddDictationPlainBlocks();
  QVariantMap DictationModesCard();
  QVariantMap KeyRecorder(const QString& settingsKey, const QString& role);
  QVariantMap PressActionRecorder(const QString& role);
  QVariantMap StartStopRecorder();
  QVariantMap MeetingHotkeyRecorder();
  QVariantMap HoverKeyRecorder();
  QVariantMap HoverHoldRecorder();
  QVariantMap NumberRow(const QString& label, const QString& key, double minimum, double maximum, double step,
                        const QString& unit, int decimals);
  QVariantMap AddRecorder(ComboRecorder::Setup setup);
  // Registers a handler of the page being built and answers its action id.
  QString Act(std::function<void(const QVariant&)> handler);
  QVariantMap Segmented(const QString& section, const QString& current,
                        const std::vector<std::pair<QString, QString>>& tabs);
  std::optional<nlohmann::json> DictationValue(const QString& key) const;
  void RefreshRecorders();
  void Glow(const QString& target);
  QString Text(const char* key) const;
  bool SmartKeyboardOffered() const;
  // Runs a handler of the page; a failure becomes `Trouble`, never reaching the QML engine.
  void Guarded(const std::function<void()>& handler);
  void CloseOnce();

  Strings strings_;
  Places places_;
  DictationSettingsStore dictation_;
  AutoKeyboardStore autoKeyboard_;
  HoverSettingsStore hover_;
  SubtitleAppearanceStore subtitles_;
  StartStopComboStore startStop_;
  PressActionComboStore pressActions_;
  MeetingSettingsStore meetings_;
  InterfaceLanguageStore interfaceLanguage_;
  UsageConsentStore usageConsent_;
  ReportConsentStore reportConsent_;
  std::vector<CoreBridge::SettingsSection> sections_;
  QVariantList sidebar_;
  QString current_;
  std::map<QString, QString> subTabs_;
  QStringList revealTargets_;
  SettingsCopy dictationCopy_;
  SettingsCopy hoverCopy_;
  SettingsCopy subtitleCopy_;
  QString autoKeyboardCopy_;
  QVariantList blocks_;
  ComboRecorderHost recorderHost_;
  std::vector<std::unique_ptr<ComboRecorder>> recorders_;
  std::vector<std::function<void(const QVariant&)>> actions_;
  // The launch-at-login footnote of a flip that did not take, shown once on the rebuilt page.
  QString launchFailure_;
  QString glowing_;
  QTimer glowTimer_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* view_ = nullptr;
  bool closed_ = false;
};
