#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringListModel>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>

#include <array>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/ImproveRecognitionStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/NewsletterPreferenceStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TermPresetStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Strings.h"
#include "Settings/ComboRecorder.h"
#include "Settings/SettingsCopy.h"
#include "Settings/ShellSettingsWindow.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Translation/IntelligenceCatalog.h"
#include "Web/AccountClient.h"
#include "Web/AppUpdater.h"

class GoogleAccountButton;
class HudPreviewHost;
struct HudAppearance;
class RecognitionModelInstaller;
class IntelligenceModelStore;
class MicrophoneDeviceWatch;
class PelkoHttp;
class TermJudgeModelInstaller;
class MyLanguagesSection;
class QQuickItem;
class QQuickWindow;
class SmartKeyboardAvailabilityStore;
class SubtitleLanguageControls;
class TranslationLanguagesModel;

// The program's one settings window: a sidebar of the core's sections and a page rebuilt from the
// section's blocks on every `Show`. It edits the settings stores directly and tells the shell
// through its events whatever the shell must follow. UI thread only.
class SettingsWindow final : public ShellSettingsWindow {
  Q_OBJECT

 public:
  // A yes/no question over the window: title, message, confirm caption.
  using AskConfirm = std::function<QCoro::Task<bool>(QString, QString, QString)>;
  // Asks the account service for the newsletter choice (none) or sets it (the wanted value).
  using NewsletterService = std::function<QCoro::Task<AccountClient::NewsletterResult>(std::optional<bool> wanted)>;
  // The system's folder picker under its title; none when cancelled.
  using FolderQuestion = std::function<QCoro::Task<std::optional<QString>>(QString title)>;
  // Where the stores live and which smart keyboard availability the sidebar follows.
  struct Places {
    QString DataFolder;
    SmartKeyboardAvailabilityStore* Availability = nullptr;
    // Whether the report consent is the process-wide one (the program's) or only its file.
    bool SharedReportConsent = false;
    // The shell's translation languages model; none makes the window its own on first use.
    std::shared_ptr<TranslationLanguagesModel> Languages;
    // Reads the downloadable translation catalogue; none is the program's reading.
    std::function<QCoro::Task<void>()> RefreshCatalog;
    // The shipped term presets; empty is none.
    QString BuiltInTermPresets;
    // Asks before something is deleted; none is the program's question window.
    AskConfirm Confirm;
    // The newsletter requests; none is the account service over a new sender each.
    NewsletterService Newsletter;
    // The program's self-update; none is the process's one.
    AppUpdater* Updater = nullptr;
    // Puts every setting back to its default and answers whether start at login is off: the shell's
    // settings maintenance. None resets nothing and nothing follows.
    std::function<bool()> ResetSettings;
    // Asks for a folder; none is the system's picker.
    FolderQuestion AskFolder;
    // The term judge's model; none is the program's one.
    TermJudgeModelInstaller* TermJudge = nullptr;
    // The recognition model's installer; none is the process's one.
    RecognitionModelInstaller* Recognition = nullptr;
    // Where "ThirdPartyLicenses.txt" lies; the program's own folder.
    QString ProgramFolder;
    // A new sender for the local language models' catalogue and manifests; none is the program's.
    std::function<std::shared_ptr<PelkoHttp>()> Http;
    // Where the local language models live; empty is the program's folder.
    QString IntelligenceModels;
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
  void ShowTab(const QString& section, const QString& tab) override { ChooseTab(section, tab); }
  int BlockCount() const override { return static_cast<int>(blocks_.size()); }
  QWindow* NativeWindow() override;
  void ApplySmartKeyboardAvailability() override;
  void AccountDetailsChanged(std::optional<bool> hasPassword, bool googleLinked) override;
  void ResetAccountDetails() override;
  void DictationFieldChangedOutside(const QString& key, double value) override;
  void RefreshModelUpdate() override;
  void RefreshSelfUpdate() override;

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
  // The one translation languages model every card of the window shares.
  std::shared_ptr<TranslationLanguagesModel> Languages();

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
  // Shows the about section with its log open and in view.
  void OpenLog();
  // What a local language model row's button does.
  Q_INVOKABLE void languageModelPressed(const QString& id);
  // Cancels every local language model download still running, also those of windows closed
  // meanwhile: the program's end.
  static void CancelLanguageModelDownloads();
  // Five stars, the first `count` of them filled.
  static QString Stars(int count);
  // A local language model's manifest as the catalogue's host serves it.
  static QCoro::Task<QString> ManifestJson(PelkoHttp& http, QString modelId, CancellationToken cancel = {});

 private Q_SLOTS:
  void OnLanguagesChanged();

 private:
  // One row of a terms table: the written form, the heard variants as one text, and whether the
  // variants are replaced everywhere.
  struct TermRow {
    QString Text;
    QString Heard;
    bool Unconditional = false;
    bool operator==(const TermRow&) const = default;
  };
  // The presets by id in reading order, a later one of the same id in the earlier one's place.
  using TermPresetMap = std::vector<std::pair<QString, nlohmann::json>>;

  // The first item of the drawn tree, where repeaters put their blocks, that fits.
  static QQuickItem* ItemIn(QQuickItem* item, const std::function<bool(const QQuickItem&)>& fits);
  void BuildSidebar();
  void MarkSidebar();
  // The section's block list: each block goes onto the page as it is made.
  void AddSectionBlocks(const QString& section);
  void Add(const QVariantMap& block);
  void AddGeneralBlocks();
  // The consents and start at login are switched elsewhere too (the first-run wizard, the report
  // forms): the shown general section is drawn again with what is in force.
  void FollowGeneralSection();
  QVariantMap LanguageChoice();
  QVariantMap LaunchAtLoginCard();
  QVariantMap PermissionsCard();
  QVariantMap ReportConsentSwitch();
  void SaveUsageConsent(bool on);
  void AddDictationBlocks();
  void AddTranslationBlocks();
  QVariantMap HoverCard();
  void AddModelsBlocks();
  void AddTranslationDetailsBlocks();
  RecognitionModelInstaller& Recognition() const;
  // The models tab a downloadable resource belongs to.
  static QString ResourceTab(const QString& id);
  QStringList ResourcesForTab(const QString& tab);
  void AddRecognitionResources();
  QVariantMap RecognitionRow(const QString& folder, bool installed);
  void WatchRecognition();
  void PaintRecognitionRow(const RecognitionModelInstaller::Snapshot& snapshot);
  // A remove button that asks first, then runs the removal.
  QVariantMap RemoveDownloadButton(const QString& title, std::function<void()> removal);
  void RemoveRecognitionModel();
  QVariantMap ModelUpdateRow();
  static nlohmann::json DownloadedManifests();
  static nlohmann::json InstalledIntelligenceManifests();
  // The credits of the models in use; none when they cannot be made.
  QStringList Credits();
  QVariantList CreditBlocks(const QStringList& credits);
  void AddCreditsBlocks();
  // The shared translation languages model; none, with `Trouble` raised, when it cannot be made.
  std::shared_ptr<TranslationLanguagesModel> LanguagesOrTrouble();
  QVariantMap TranslationPairsCard();
  // Draws the shown section again on each change the languages model tells of, until the page goes.
  void FollowLanguages(const std::shared_ptr<TranslationLanguagesModel>& languages);
  static QCoro::Task<void> CheckPairsAgainAsync(QPointer<SettingsWindow> self,
                                                std::shared_ptr<TranslationLanguagesModel> languages);
  QVariantMap TranslationFilesCard();
  // Asks, then deletes one model, or the shown models that are still unused, and draws again.
  void DeleteTranslationModel(std::shared_ptr<TranslationLanguagesModel> languages, const QString& id);
  void CleanUpTranslationModels(std::shared_ptr<TranslationLanguagesModel> languages, const QStringList& shown,
                                const QString& size);
  QString PairStatusText(const QString& kind) const;
  // Downloads the models that serve the pair, all at once, then judges the languages again.
  static QCoro::Task<void> DownloadPairAsync(QPointer<SettingsWindow> self, std::shared_ptr<TranslationLanguagesModel> languages,
                                             CoreBridge::LanguageDirection pair);
  // The catalogue read a card or a picker makes when it is drawn. Pages are drawn again on every
  // choice and more than one of them reads: a failure is told once, and the same failure again only
  // after a read succeeded.
  std::function<QCoro::Task<void>()> DrawnCatalogueRead();
  static QCoro::Task<void> ReadDrawnCatalogueAsync(QPointer<SettingsWindow> self,
                                                   std::function<QCoro::Task<void>()> refresh);
  // A new card of the user's translation languages, or nothing when the languages cannot be read.
  std::optional<QVariantMap> MyLanguagesCard();
  // The help heading "My languages" with its help, then the my-languages card.
  void AddMyLanguagesBlocks();
  // Puts the page's hosted cards into their places once the page is drawn.
  void PlaceHostedCards();
  void AddRecordingBlocks();
  void AddRecordingGeneralBlocks();
  void AddRecordingLanguagesBlocks();
  // The attenuation switch of the dictation's input, under the accessible name.
  QVariantMap ImproveRecognitionSwitch(const QString& name);
  // Switches of the meeting suggestion for each known application and meeting site.
  QVariantMap PromptCard();
  // The window's one set of subtitle language controls, made on first use.
  SubtitleLanguageControls& SubtitleControls();
  QVariantMap LanguageModeRow();
  QVariantMap SubtitleLookCard();
  QVariantMap FontSizeRow(const QString& fontKey, const QString& label, const CoreBridge::SubtitleSizeLimitsRecord& limits);
  QVariantMap FontFamilyRow(const QString& fontKey);
  QVariantMap FontColorRow(const QString& fontKey);
  QVariantMap OpacityRow();
  QVariantMap DeclinedCard();
  // Red, green and blue of a colour object, 0 to 255; a missing channel or colour is 255.
  static std::array<int, 3> ColorOf(const nlohmann::json* color);
  // How a remembered refusal reads: the site's host, the title, or the application and title.
  QString DeclineLabel(const QString& identity) const;
  // A settings file that could not be read: the failure is reported and its copy shows the defaults.
  QString Unreadable(const std::exception& failure, const QString& defaults);
  // A settings file saved by whichever part of the program: the window's copy of it follows.
  void FollowSettingsFile(const QString& path);
  // The accessible name of a help button about the topic.
  QString HelpName(const QString& topic) const;
  // What the help of the user's translation languages says.
  QString MyLanguagesHelp() const;
  // The dictation tab chosen: "plain" unless another known one was.
  QString DictationTab() const;
  void AddDictationPlainBlocks();
  DictationMicrophoneStore MicrophoneStore() const;
  // The dictation microphone: the system's, each input device, and a stored one that is unplugged.
  QVariantMap MicrophoneCard();
  // The microphone list's entries and labels anew, and the shown list follows them.
  QStringList RefreshMicrophones();
  // Refreshes the microphone list after every change of the audio devices, until the list leaves
  // the window.
  void WatchMicrophones();
  // Follows the drawn microphone list of a new page: filled anew and watched while it is in the
  // window; nothing when the page has none.
  void FollowMicrophoneList();
  // Remembers the shown plain tab's secretary pause slider; none when the page has none.
  void WatchSecretaryPauseSlider();
  // Moves the remembered secretary slider to a pause set elsewhere, as a move of the user's would.
  void ShowSecretaryPauseOutside(double seconds);
  // The sounds found on this computer for the dictation settings key, with a preview button.
  QVariantMap SoundPicker(const QString& key);
  void AddDictationAppearanceBlocks();
  // The appearance tab's one write path: the key into the stored settings, clamped, then every
  // control and the preview follow the stored appearance.
  void AppearanceWrite(const QString& key, const nlohmann::json& value);
  QVariantMap AppearanceToggle(bool state, const QString& name, const QString& key);
  QVariantMap PercentSlider(const QString& key, double value, double minimum, double maximum, double step);
  QVariantMap ColourChoice(const QString& label, const QString& current, const QString& key, const QStringList& palette);
  QVariantList DraftAppearanceRows(const HudAppearance& appearance, const CoreBridge::HudAppearanceChoicesRecord& choices);
  QString DefaultSecretaryPauseLabel() const;
  QVariantMap HudPreviewCard();
  void ShowHudPreview();
  QVariantMap DictationModesCard();
  void ProcessingTermsBlocks();
  QVariantMap TermPresetsCard();
  TermPresetMap ReadTermPresets();
  static const nlohmann::json* PresetIn(const TermPresetMap& presets, const QString& id);
  QStringList OrderedPresets(const TermPresetMap& presets);
  QVariantMap PresetRow(const nlohmann::json& preset, const QString& chosen, const QString& general);
  QVariantMap TermsTable(const QString& id, const nlohmann::json& preset);
  std::vector<TermRow> StoredTermRows(const nlohmann::json& preset);
  // Saves the rows as the preset's terms and draws the card again from the store.
  void KeepTerms(const QString& id, const nlohmann::json& preset, const std::vector<TermRow>& rows);
  QString GeneralPresetId();
  QString HeardOf(const nlohmann::json* heard);
  bool PresetIsBuiltIn(const QString& id) const;
  QString PresetName(const nlohmann::json& preset);
  bool PresetAllows(const QString& id, const char* action);
  std::optional<QString> NewPresetId(const TermPresetMap& presets);
  void CreatePreset();
  void CopyExpandedPreset();
  void DeletePreset(const QString& id, const QString& name);
  void ForgetPreset(const QString& id, const QString& name);
  void RedrawTerms();
  // The hover card drawn again in place; the rest of the page stays as it is.
  void RedrawHoverCard();
  QVariantMap TermUseCard();
  TermJudgeModelInstaller& TermJudge() const;
  QVariantMap TermJudgeCard();
  void RefreshTermJudge();
  void TermJudgePressed();
  void AccountBlocks();
  // What the account card draws from the account's facts: who, and which buttons.
  QString AccountCardShape() const;
  QVariantMap AccountCard(const QString& email, const CoreBridge::AccountTabTexts& copy);
  std::optional<QVariantMap> AccountButton(const QString& name);
  QVariantMap ActionButton(const char* captionKey, std::function<void()> action);
  QVariantMap LinkButton(const char* captionKey, const QString& page);
  QVariantMap SignInButton();
  QVariantMap SignOutButton();
  QVariantMap GoogleButton();
  QVariantMap NewsletterRow();
  NewsletterService Newsletter() const;
  void LoadNewsletter();
  void SaveNewsletter(bool wanted);
  void KeepNewsletter(bool on);
  // Sets the drawn box and the line under it of the newsletter row of that build; none leaves one as it is.
  void ShowNewsletter(int row, std::optional<bool> on, std::optional<QString> hint);
  static QString AppVersionShown();
  void AboutBlocks();
  AppUpdater& Updater() const;
  QVariantList UpdateRow();
  void UpdatePressed();
  void ResetAllSettings();
  // Resets the files, reloads the window's copies and tells the shell; none when a step failed,
  // else whether start at login is off.
  std::optional<bool> ResetSettingsFiles();
  // The collapsed log section of a new build of the about section; its log view is made when it
  // is first expanded.
  QVariantMap LogExpander();
  void ToggleLog();
  void ExpandLog();
  void PaintLog();
  void RefreshLogView();
  void LoadLogPage();
  void OpenFile(const QString& path);
  QVariantMap ThreadsPicker();
  QVariantMap LocalModelRetentionCard();
  QVariantMap AudioCard();
  void AutoKeyboardBlocks();
  std::vector<std::pair<QString, QString>> AutoKeyboardTabs(bool russianOrUkrainianLayout) const;
  // The remembered tab, "general" when none or when its layouts are not installed.
  static QString AutoKeyboardTab(const QString& tab, bool russianOrUkrainianLayout);
  // The spelling tab: typo correction, transformations and abbreviations, disabled while the
  // smart keyboard is off.
  void AddSpellFixerBlocks(bool enabled);
  QVariantMap TransformationsCard(bool enabled);
  QVariantMap AbbreviationsCard(bool enabled);
  void SaveTransformation();
  void AddAbbreviation();
  void RemoveAbbreviation(const QString& form);
  // Writes one key of the smart keyboard settings through their store and reads them back.
  void RememberAutoKeyboard(const char* key, nlohmann::json value);
  // The copy's master switch; off when absent or not a truth value.
  bool AutoKeyboardOn() const;
  QVariantMap AutoKeyboardRecorder(const QString& role, bool enabled);
  // The local language models card: its rows as drawn (a download keeps painting the row it
  // started from, even once the section is built again) and its status line.
  struct LanguageModelRowState {
    IntelligenceCatalog::Model Entry;
    QString Status;
    QString Caption;
  };
  struct LanguageModelRows {
    std::vector<std::shared_ptr<LanguageModelRowState>> Rows;
    QString Status;
  };
  // One model's download, of the program rather than of a window: it goes on when its window
  // closes, and a window opened later shows it on its own row.
  struct LanguageModelDownload {
    CancellationSource Cancel;
    QPointer<SettingsWindow> Window;  // the window that shows it now, and its row there
    std::shared_ptr<LanguageModelRowState> Row;
  };
  static std::map<QString, std::weak_ptr<LanguageModelDownload>>& LanguageModelDownloads();
  static std::shared_ptr<LanguageModelDownload> RunningLanguageModelDownload(const QString& id);
  QVariantMap LanguageModelsCard();
  static QCoro::Task<void> FillLanguageModels(QPointer<SettingsWindow> self, std::shared_ptr<LanguageModelRows> list);
  std::shared_ptr<LanguageModelRowState> LanguageModelRow(const IntelligenceCatalog::Model& entry) const;
  void LanguageModelAction(const std::shared_ptr<LanguageModelRowState>& row);
  static QCoro::Task<void> DownloadLanguageModel(std::shared_ptr<LanguageModelDownload> download);
  void PaintLanguageModel(LanguageModelRowState& row, const char* statusKey, const char* captionKey);
  void PublishLanguageModels();
  IntelligenceModelStore LanguageModelStore() const;
  std::shared_ptr<PelkoHttp> NewHttp() const;
  // Asks where meeting audio goes; turning on keeps audio only once a folder is given.
  void AskAudioFolder(bool turningOn);
  // The data folder as the file manager must open it.
  QString DataRootForExplorer() const;
  AskConfirm Confirmation();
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
  // Sets a flag the shown page's controls follow by name.
  void SetFlag(const QString& name, bool on);
  bool SmartKeyboardOffered() const;
  // Runs a handler of the page; a failure becomes `Trouble`, never reaching the QML engine.
  void Guarded(const std::function<void()>& handler);
  // Raises `Trouble` with the failure.
  void Report(const std::exception& failure);
  // A reporter for work that may end after the window is gone (a catalogue read, a download): it
  // reports only while the window lives.
  std::function<void(const std::exception&)> Reporter();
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
  bool writingAutoKeyboard_ = false;  // the window's own save of the smart keyboard settings runs
  // The spelling tab's text boxes as the user left them, the abbreviation language shown and the
  // refusal under each editor.
  struct SpellFixerDrafts {
    QString Source;
    QString Result;
    QString Abbreviation;
    QString Language = QStringLiteral("en");
    QString TransformationNote;
    QString AbbreviationNote;
  } spellFixer_;
  ImproveRecognitionStore improveRecognition_;
  std::unique_ptr<SubtitleLanguageControls> subtitleControls_;
  // The subtitle target picker the controls drew for the recording section's languages tab.
  QPointer<QQuickItem> subtitleTarget_;
  // The HUD preview of the appearance tab; it moves between builds of the tab.
  std::unique_ptr<HudPreviewHost> previewHost_;
  TermPresetStore termPresets_;
  // The preset whose terms table is open, and that table's rows while they are edited.
  QString expandedPreset_;
  std::optional<std::pair<QString, std::vector<TermRow>>> pendingTerms_;
  AccountStore account_;
  NewsletterPreferenceStore newsletterPreference_;
  // What the shell last learnt of the account: whether it has a password, and Google.
  std::optional<bool> hasPassword_;
  bool googleLinked_ = false;
  QString accountCardShown_;
  // The newsletter row's flags, of its latest build: which build, whether the user touched the box
  // and whether a save runs.
  struct NewsletterState {
    int Row = 0;
    bool Touched = false;
    bool Busy = false;
  } newsletter_;
  QVariantList blocks_;
  // Where the translation page holds its hover card among the blocks; -1 on every other page.
  qsizetype hoverCardAt_ = -1;
  ComboRecorderHost recorderHost_;
  std::vector<std::unique_ptr<ComboRecorder>> recorders_;
  std::vector<std::function<void(const QVariant&)>> actions_;
  // The launch-at-login note of a change that did not take effect, kept until a change does.
  QString launchFailure_;
  QString glowing_;
  QTimer glowTimer_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* view_ = nullptr;
  // The shown page's cards drawn by other modules, by the name of their place; they go before
  // the window's view.
  std::vector<std::pair<QString, std::unique_ptr<MyLanguagesSection>>> hostedCards_;
  std::vector<std::pair<QString, std::unique_ptr<GoogleAccountButton>>> hostedButtons_;
  bool closed_ = false;
  // The local language models card last built.
  std::shared_ptr<LanguageModelRows> languageModels_;
  // The self-update row listens to the updater while its section is shown.
  QMetaObject::Connection updaterWatch_;
  // The term judge's card listens to its installer while its section is shown.
  QMetaObject::Connection termJudgeWatch_;
  // The recognition row and the model-update row listen to the recognition installer while their
  // section is shown; the update button stays disabled once pressed.
  QMetaObject::Connection recognitionWatch_;
  // The translation pairs and model files cards follow the languages model while their tab is shown,
  // drawing again only when what they drew from it changed: a download's progress alone leaves the
  // page as it is (its scroll position, focus and open drop-down).
  QMetaObject::Connection languagesWatch_;
  // The failure of a drawn catalogue read last told, until a read succeeds.
  std::optional<QString> catalogueFailureTold_;
  struct LanguagesDrawn {
    QStringList Languages;
    QMap<CoreBridge::LanguageDirection, QString> DirectionKinds;
    QMap<QString, QList<CoreBridge::LanguageDirection>> ModelUsers;
    static LanguagesDrawn Of(const CoreBridge::TranslationLanguagesSummaryRecord& snapshot) {
      return {snapshot.Languages, snapshot.DirectionKinds, snapshot.ModelUsers};
    }
    bool operator==(const LanguagesDrawn&) const = default;
  } languagesDrawn_;
  bool recognitionRowShown_ = false;
  bool modelUpdateShown_ = false;
  // The log section: whether it is expanded and whether its view was made; the view's log as it
  // was when read, the lines shown (appended to, so that the list keeps its place) and where the
  // next page starts.
  bool logOpen_ = false;
  bool logViewMade_ = false;
  QStringList logSnapshot_;
  QStringListModel* logLines_ = new QStringListModel(this);
  qsizetype logOffset_ = 0;
  // The microphone list's entries in its order, and its selected one.
  std::vector<DictationMicrophoneStore::Choice> microphones_;
  int microphoneSelected_ = 0;
  // The plain tab's secretary pause slider while it is drawn.
  QPointer<QQuickItem> secretarySlider_;
  // The drawn microphone list entering and leaving the window.
  QMetaObject::Connection microphoneListWatch_;
  // The microphone list's watch of the audio devices while the list is shown; last, so that it is
  // the first to go.
  std::unique_ptr<MicrophoneDeviceWatch> microphoneWatch_;
};
