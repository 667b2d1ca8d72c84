#include "Settings/SettingsWindow.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Hud/HudPreviewHost.h"
#include "Look/QmlSurfaces.h"
#include "Translation/Windows/MyLanguagesSection.h"
#include "Translation/Windows/QuestionWindows.h"
#include "Web/GoogleAccountButton.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsCombos.h"
#include "Settings/SettingsValues.h"
#include "Speech/FailureTypeName.h"
#include "Subtitles/Windows/SubtitleLanguageControls.h"
#include "Windows/MicrophoneDevices.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

using nlohmann::json;

QString SectionGlyph(const QString& section) {
  static const std::map<QString, QString> glyphs = {
      {QStringLiteral("general"), QStringLiteral("⚙")},       {QStringLiteral("dictation"), QStringLiteral("🎙")},
      {QStringLiteral("autoKeyboard"), QStringLiteral("⌨")},  {QStringLiteral("translation"), QStringLiteral("📖")},
      {QStringLiteral("recording"), QStringLiteral("⏺")},     {QStringLiteral("dictionaries"), QStringLiteral("📥")},
      {QStringLiteral("account"), QStringLiteral("👤")},       {QStringLiteral("about"), QStringLiteral("ℹ")},
  };
  const auto found = glyphs.find(section);
  return found != glyphs.end() ? found->second : QStringLiteral("•");
}

const json* MemberOf(const json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() ? &*found : nullptr;
}


}  // namespace

SettingsWindow::Places SettingsWindow::ProgramPlaces() {
  Places places;
  places.DataFolder = AppFolders::Root();
  places.Availability = &SmartKeyboardAvailabilityStore::Shared();
  places.SharedReportConsent = true;
  places.BuiltInTermPresets = TermPresetStore().BuiltInFolder();
  return places;
}

SettingsWindow::SettingsWindow(const Strings& strings, const QString& section, Places places)
    : strings_(strings),
      places_(std::move(places)),
      dictation_(places_.DataFolder + QStringLiteral("/dictation-settings.json")),
      autoKeyboard_(places_.DataFolder + QStringLiteral("/autokeyboard.json")),
      hover_(places_.DataFolder + QStringLiteral("/hover-settings.json")),
      subtitles_(places_.DataFolder + QStringLiteral("/subtitles.json")),
      startStop_(places_.DataFolder + QStringLiteral("/subtitle-hotkey.json")),
      pressActions_(places_.DataFolder + QStringLiteral("/press-actions.json")),
      meetings_(places_.DataFolder + QStringLiteral("/meetings.json")),
      interfaceLanguage_(places_.DataFolder + QStringLiteral("/interface-language.txt")),
      usageConsent_(places_.DataFolder + QStringLiteral("/usage-consent.txt")),
      reportConsent_(places_.DataFolder + QStringLiteral("/report-consent.txt"), places_.SharedReportConsent),
      dictationCopy_({[this] { return dictation_.Load(); }, CoreBridge::DictationSettingsClamp,
                      [this](const QString& text) { dictation_.Save(text); }, {}}),
      hoverCopy_({[this] { return hover_.Load(); }, CoreBridge::HoverSettingsClamp,
                  [this](const QString& text) { hover_.Save(text); },
                  [this](const std::exception& failure) { return Unreadable(failure, CoreBridge::HoverSettingsDefault()); }}),
      subtitleCopy_({[this] { return subtitles_.Load(); }, CoreBridge::SubtitleAppearanceClamp,
                     [this](const QString& text) { subtitles_.Save(text); },
                     [this](const std::exception& failure) {
                       return Unreadable(failure, CoreBridge::SubtitleAppearanceDefault());
                     }}),
      improveRecognition_(places_.DataFolder + QStringLiteral("/improve-recognition.json")),
      termPresets_(places_.DataFolder + QStringLiteral("/term-presets"), places_.BuiltInTermPresets),
      account_(places_.DataFolder + QStringLiteral("/account.json")),
      newsletterPreference_(places_.DataFolder + QStringLiteral("/newsletter-opt-in.txt")),
      window_(std::make_unique<QQuickWindow>()) {
  recorderHost_.Texts = &strings_;
  recorderHost_.TakenCombos = [this](const std::optional<QString>& excluded) { return TakenCombos(excluded); };
  recorderHost_.RecordWinCombo = [this](std::function<void(const KeyCombo&)> onRecorded) {
    return RecordWinCombo ? RecordWinCombo(std::move(onRecorded)) : RegistrationPtr();
  };
  recorderHost_.CanRegister = [this](const KeyCombo& combo) { return !CanRegister || CanRegister(combo); };
  recorderHost_.MightConflict = [this](const KeyCombo& combo) { return MightConflict && MightConflict(combo); };
  recorderHost_.RecordingStateChanged = [this](bool listening) { Q_EMIT RecordingStateChanged(listening); };
  recorderHost_.Changed = [this] { RefreshRecorders(); };

  const QString title = Text("window.settings.title");
  window_->setTitle(title);
  window_->resize(980, 700);
  window_->setMinimumSize(QSize(720, 520));
  view_ = QmlSurfaces::Create(QStringLiteral("Settings"), QStringLiteral("SettingsWindowView"),
                              {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(this)},
                               {QStringLiteral("title"), title},
                               {QStringLiteral("brand"), QStringLiteral("Pélko  Ostrelune")},
                               {QStringLiteral("owner"), QStringLiteral("Harnwick")}});
  view_->setParent(window_.get());
  view_->setParentItem(window_->contentItem());
  const auto fill = [this] { view_->setSize(window_->size()); };
  connect(window_.get(), &QWindow::widthChanged, this, fill);
  connect(window_.get(), &QWindow::heightChanged, this, fill);
  fill();
  // The user closing the window hides it.
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) CloseOnce();
  });
  glowTimer_.setSingleShot(true);
  glowTimer_.setInterval(2500);
  connect(&glowTimer_, &QTimer::timeout, this, [this] { Glow(QString()); });

  // The subtitle look is written elsewhere too (the subtitles' popover, their window's frame, the
  // translation languages): the copy is read again after any write, so that a write of the window
  // never puts back what another one changed.
  connect(&SubtitleAppearanceStore::Events(), &SubtitleAppearanceEvents::Saved, this, [this] { subtitleCopy_.Forget(); });
  // So are the smart keyboard's (the tray's switch and its toggle combination turn it on and off):
  // the copy takes every save, for the same reason, and the shown section draws what another place
  // stored.
  connect(&AutoKeyboardStore::Events(), &AutoKeyboardEvents::FileChanged, this,
          [this](const QString& path, const QString& settings) {
            if (!autoKeyboard_.IsFile(path)) return;
            const bool elsewhere = !writingAutoKeyboard_ && settings != autoKeyboardCopy_;
            autoKeyboardCopy_ = settings;
            if (elsewhere && current_ == QStringLiteral("autoKeyboard")) Show(current_);
          });
  // The hover and dictation settings are written elsewhere too (the tray, key combinations, the
  // hover panel, the HUD): the copies take every save, so that the window shows what is stored and
  // its next write keeps what another place changed.
  connect(&CoreSettingsFile::Events(), &SettingsFileEvents::Saved, this, &SettingsWindow::FollowSettingsFile);
  FollowGeneralSection();
  sections_ = CoreBridge::SettingsSections();
  dictationCopy_.Text();
  autoKeyboardCopy_ = autoKeyboard_.Load();
  BuildSidebar();
  Show(section);
}

SettingsWindow::~SettingsWindow() {
  disconnect(microphoneListWatch_);
  microphoneWatch_.reset();
  // The recorders tell the shell that listening ended while the window is still whole.
  for (const auto& recorder : recorders_) recorder->Stop();
  recorders_.clear();
  if (previewHost_) previewHost_->Detach();
}

QString SettingsWindow::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

void SettingsWindow::SetFlag(const QString& name, bool on) {
  QVariantMap flags = view_->property("flags").toMap();
  flags.insert(name, on);
  view_->setProperty("flags", flags);
}

void SettingsWindow::FollowSettingsFile(const QString& path) {
  const QString saved = QDir::cleanPath(path);
  if (saved == QDir::cleanPath(hover_.Path())) {
    if (hoverCopy_.Reread()) RedrawHoverCard();
  } else if (saved == QDir::cleanPath(dictation_.Path())) {
    dictationCopy_.Reread();
  }
}

QString SettingsWindow::Unreadable(const std::exception& failure, const QString& defaults) {
  // The section goes on drawing the core's defaults.
  Report(failure);
  return defaults;
}

QString SettingsWindow::HelpName(const QString& topic) const { return Text("settings.help.moreAbout").arg(topic); }

QString SettingsWindow::MyLanguagesHelp() const {
  return Text("translation.languages.downloadsHint") + QStringLiteral("\n\n") + Text("translation.languages.detailsHint");
}

bool SettingsWindow::SmartKeyboardOffered() const {
  return places_.Availability != nullptr && places_.Availability->Current().IsVisible();
}

std::vector<CoreBridge::SettingsSection> SettingsWindow::VisibleSections() const {
  std::vector<CoreBridge::SettingsSection> visible;
  const bool offered = SmartKeyboardOffered();
  for (const auto& section : sections_) {
    if (section.Section == QStringLiteral("autoKeyboard") && !offered) continue;
    visible.push_back(section);
  }
  return visible;
}

void SettingsWindow::BuildSidebar() {
  sidebar_.clear();
  std::optional<std::int32_t> group;
  for (const auto& section : VisibleSections()) {
    const QString glyph = SectionGlyph(section.Section);
    // The glyphs come from a colour emoji font the system may lack: each known one has its icon.
    const QString icon = glyph != QStringLiteral("•") ? QStringLiteral("icons/") + section.Section + QStringLiteral(".svg")
                                                     : QString();
    sidebar_.append(QVariantMap{{QStringLiteral("key"), section.Section},
                                {QStringLiteral("glyph"), glyph},
                                {QStringLiteral("icon"), icon},
                                {QStringLiteral("caption"), strings_.get_Item(section.LabelKey)},
                                {QStringLiteral("gapBefore"), group && *group != section.Group},
                                {QStringLiteral("selected"), false}});
    group = section.Group;
  }
}

void SettingsWindow::MarkSidebar() {
  for (QVariant& entry : sidebar_) {
    QVariantMap map = entry.toMap();
    map.insert(QStringLiteral("selected"), map.value(QStringLiteral("key")).toString() == current_);
    entry = map;
  }
  view_->setProperty("sidebar", sidebar_);
}

void SettingsWindow::ApplySmartKeyboardAvailability() {
  BuildSidebar();
  Show(current_);
}

void SettingsWindow::Show(const QString& section) {
  if (sidebar_.isEmpty()) return;
  const bool known = std::any_of(sidebar_.cbegin(), sidebar_.cend(), [&section](const QVariant& entry) {
    return entry.toMap().value(QStringLiteral("key")).toString() == section;
  });
  const QString key = known ? section : sections_.front().Section;
  current_ = key;
  MarkSidebar();
  // The old page's recorders go with it.
  for (const auto& recorder : recorders_) recorder->Stop();
  recorders_.clear();
  hostedCards_.clear();
  hostedButtons_.clear();
  subtitleTarget_.clear();
  disconnect(std::exchange(updaterWatch_, {}));
  disconnect(std::exchange(termJudgeWatch_, {}));
  disconnect(std::exchange(recognitionWatch_, {}));
  disconnect(std::exchange(languagesWatch_, {}));
  disconnect(std::exchange(microphoneListWatch_, {}));
  microphoneWatch_.reset();
  recognitionRowShown_ = false;
  modelUpdateShown_ = false;
  actions_.clear();
  revealTargets_.clear();
  blocks_.clear();
  hoverCardAt_ = -1;
  {
    // A failing block list leaves what it made so far on the page.
    struct Publish {
      SettingsWindow& window;
      ~Publish() {
        window.view_->setProperty("blocks", window.blocks_);
        window.PlaceHostedCards();
        window.WatchSecretaryPauseSlider();
        window.FollowMicrophoneList();
        window.RefreshRecorders();
      }
    } publish{*this};
    AddSectionBlocks(key);
  }
  if (key == QStringLiteral("dictionaries")) Q_EMIT DownloadsOpened();
  if (key == QStringLiteral("about")) Q_EMIT AboutOpened();
  if (key == QStringLiteral("autoKeyboard")) Q_EMIT AutoKeyboardOpened();
  for (const auto& entry : sections_) {
    if (entry.Section == key) {
      Q_EMIT SectionChanged(entry.Stored);
      break;
    }
  }
}

void SettingsWindow::Add(const QVariantMap& block) {
  const QString target = block.value(QStringLiteral("target")).toString();
  if (!target.isEmpty()) revealTargets_.append(target);
  blocks_.append(block);
}

void SettingsWindow::AddSectionBlocks(const QString& section) {
  if (section == QStringLiteral("general")) AddGeneralBlocks();
  else if (section == QStringLiteral("dictation")) AddDictationBlocks();
  else if (section == QStringLiteral("translation")) AddTranslationBlocks();
  else if (section == QStringLiteral("recording")) AddRecordingBlocks();
  else if (section == QStringLiteral("dictionaries")) AddModelsBlocks();
  else if (section == QStringLiteral("account")) AccountBlocks();
  else if (section == QStringLiteral("about")) AboutBlocks();
  else if (section == QStringLiteral("autoKeyboard")) AutoKeyboardBlocks();
  else Add(NotYet(section));
}

QVariantMap SettingsWindow::NotYet(const QString& section) const {
  for (const auto& entry : sections_) {
    if (entry.Section == section) return SettingsBlocks::Heading(strings_.get_Item(entry.LabelKey));
  }
  return SettingsBlocks::Heading(section);
}

bool SettingsWindow::Reveal(const QString& section, const QString& name) {
  revealTargets_.clear();
  Show(section);
  if (!revealTargets_.contains(name)) return false;
  QPointer<SettingsWindow> self(this);
  QMetaObject::invokeMethod(
      this, [self, name] { if (self) self->Glow(name); }, Qt::QueuedConnection);
  return true;
}

void SettingsWindow::Glow(const QString& target) {
  // A glow still running gives its card its own border back first.
  glowTimer_.stop();
  glowing_ = target;
  view_->setProperty("glowing", glowing_);
  if (!target.isEmpty()) glowTimer_.start();
}

QString SettingsWindow::SubTab(const QString& section) const {
  const auto found = subTabs_.find(section);
  return found != subTabs_.end() ? found->second : QString();
}

void SettingsWindow::ChooseTab(const QString& section, const QString& tab) {
  subTabs_[section] = tab;
  Show(section);
}

QString SettingsWindow::Act(std::function<void(const QVariant&)> handler) {
  actions_.push_back(std::move(handler));
  return QString::number(actions_.size() - 1);
}

QVariantMap SettingsWindow::Segmented(const QString& section, const QString& current,
                                      const std::vector<std::pair<QString, QString>>& tabs) {
  std::vector<SettingsBlocks::Tab> buttons;
  for (const auto& [key, caption] : tabs) {
    buttons.push_back({key, caption, Act([this, section, key = key](const QVariant&) { ChooseTab(section, key); })});
  }
  return SettingsBlocks::Segmented(current, buttons);
}

void SettingsWindow::ShowTrouble(const std::optional<QString>& message) {
  Q_EMIT Trouble(QStringLiteral("std::logic_error"),
                 message.value_or(QStringLiteral("Operation is not valid due to the current state of the object.")));
}

void SettingsWindow::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    Report(failure);
  }
}

void SettingsWindow::Report(const std::exception& failure) {
  Q_EMIT Trouble(FailureTypeName(failure), QString::fromUtf8(failure.what()));
}

std::function<void(const std::exception&)> SettingsWindow::Reporter() {
  return [self = QPointer<SettingsWindow>(this)](const std::exception& failure) {
    if (self) self->Report(failure);
  };
}

SettingsWindow::AskConfirm SettingsWindow::Confirmation() {
  if (places_.Confirm) return places_.Confirm;
  // A question goes with its owner; a closed window, which goes soon, owns none.
  const QPointer<QQuickWindow> owner(closed_ ? nullptr : window_.get());
  return [owner, strings = strings_](QString title, QString message, QString confirm) {
    return ConfirmWindow::AskAsync(owner, strings, std::move(title), std::move(message), std::move(confirm));
  };
}

// Writes of the dictation settings.

void SettingsWindow::Remember(const QString& key, double value, int decimals) {
  if (decimals == 0) dictationCopy_.Remember(key.toStdString(), SettingsValues::WholeSetting(value));
  else dictationCopy_.Remember(key.toStdString(), value);
}

void SettingsWindow::RememberFlag(const QString& key, bool value) { dictationCopy_.Remember(key.toStdString(), value); }

void SettingsWindow::RememberText(const QString& key, const QString& value) {
  dictationCopy_.Remember(key.toStdString(), value.toStdString());
}

void SettingsWindow::RememberCombo(const QString& key, std::uint32_t keyCode, std::uint32_t modifiers) {
  dictationCopy_.Remember(key.toStdString(), SettingsCombos::Json(keyCode, modifiers));
}

void SettingsWindow::RememberHover(const QString& key, json value) { hoverCopy_.Remember(key.toStdString(), std::move(value)); }

void SettingsWindow::DictationFieldChangedOutside(const QString& key, double value) {
  // The shell saved the value already: only the copy follows, so that the next write keeps it.
  json settings = json::parse(dictationCopy_.Text().toStdString(), nullptr, false);
  if (!settings.is_object()) return;
  settings[key.toStdString()] = value;
  dictationCopy_.Keep(QString::fromStdString(settings.dump()));
  if (key == QStringLiteral("vadSilenceForSecretarySeconds")) ShowSecretaryPauseOutside(value);
}

void SettingsWindow::WatchSecretaryPauseSlider() {
  QQuickItem* row = ItemIn(view_, [](const QQuickItem& item) {
    return item.objectName() == QStringLiteral("Number_vadSilenceForSecretarySeconds");
  });
  secretarySlider_ = row == nullptr ? nullptr : ItemIn(row, [](const QQuickItem& item) {
    return item.objectName() == QStringLiteral("NumberSlider");
  });
}

void SettingsWindow::ShowSecretaryPauseOutside(double seconds) {
  // Only the slider moves: rebuilding the page would end a combination being recorded.
  if (!secretarySlider_ || secretarySlider_->window() != window_.get()) return;
  if (std::abs(secretarySlider_->property("value").toDouble() - seconds) < 1e-9) return;
  secretarySlider_->setProperty("value", seconds);
  // The row writes its value text and stores the value as after a move of the user's.
  QMetaObject::invokeMethod(secretarySlider_.data(), "moved");
}

std::optional<json> SettingsWindow::DictationValue(const QString& key) const {
  const json settings = dictationCopy_.Look();
  const json* value = MemberOf(settings, key.toStdString().c_str());
  if (value == nullptr) return std::nullopt;
  return *value;
}

// Combinations.

std::vector<ShortcutConflicts::Owned> SettingsWindow::TakenCombos(const std::optional<QString>& excluded) const {
  std::vector<ShortcutConflicts::Owned> taken;
  const auto add = [&taken](const char* role, const json* value) {
    taken.push_back({QString::fromLatin1(role), SettingsCombos::ComboOf(value)});
  };
  const json dictation = dictationCopy_.Look();
  add("copyLastDictation", MemberOf(dictation, "comboForCopyLastDictation"));
  add("reportLastDictation", MemberOf(dictation, "comboForReportLastDictation"));
  // A damaged store behind a combination owns nothing: it is set aside where it is read.
  json hover = json::object();
  try {
    hover = hoverCopy_.Look();
  } catch (const std::exception&) {
  }
  add("hoverToggle", MemberOf(hover, "comboForToggle"));
  const json* hold = MemberOf(hover, "modifiers");
  taken.push_back({QStringLiteral("hover"), KeyCombo{std::nullopt, static_cast<std::uint32_t>(
                                                                       hold != nullptr && hold->is_number_integer()
                                                                           ? hold->get<std::int64_t>()
                                                                           : 0)}});
  const std::optional<json> startStop = startStop_.Load();
  add("startStop", startStop ? &*startStop : nullptr);
  std::optional<json> meeting;
  try {
    meeting = meetings_.Hotkey();
  } catch (const std::exception&) {
  }
  add("meeting", meeting ? &*meeting : nullptr);
  const PressActionComboStore::Combos press = pressActions_.Load();
  const std::pair<const char*, const PressActionComboStore::Combination*> members[] = {
      {"pushToTalk", &press.PushToTalk},
      {"pushToTalkTranslated", &press.PushToTalkTranslated},
      {"secretary", &press.Secretary},
      {"secretaryTranslated", &press.SecretaryTranslated}};
  for (const auto& [role, combination] : members) {
    if (excluded == QString::fromLatin1(role)) continue;
    add(role, combination->get());
  }
  if (SmartKeyboardOffered()) taken.push_back({QStringLiteral("keyboardReport"), SettingsCombos::KeyboardReportCombo()});
  const json keyboard = SettingsValues::ObjectOf(autoKeyboardCopy_);
  add("autoKeyboardToggle", MemberOf(keyboard, "toggleCombo"));
  add("autoKeyboardConvert", MemberOf(keyboard, "convertSelectionCombo"));
  const json* undo = MemberOf(keyboard, "undo");
  const bool undoIsCombo = undo != nullptr && undo->is_object() && undo->value("kind", json()) == json("combo");
  add("autoKeyboardUndo", undoIsCombo ? MemberOf(*undo, "combo") : nullptr);
  return taken;
}

ComboRecorder* SettingsWindow::Recorder(const QString& role) const {
  for (const auto& recorder : recorders_) {
    if (recorder->Role() == role) return recorder.get();
  }
  return nullptr;
}

QQuickItem* SettingsWindow::ItemIn(QQuickItem* item, const std::function<bool(const QQuickItem&)>& fits) {
  if (fits(*item)) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = ItemIn(child, fits)) return found;
  }
  return nullptr;
}

QQuickItem* SettingsWindow::RecorderFor(const QString& role) const {
  return ItemIn(view_, [&role](const QQuickItem& item) {
    return item.objectName() == QStringLiteral("ComboRecorder") && item.property("tag").toString() == role;
  });
}

void SettingsWindow::PlaceHostedCards() {
  for (const auto& [name, section] : hostedCards_) {
    const QString placeName = QStringLiteral("Host_") + name;
    QQuickItem* place = ItemIn(view_, [&placeName](const QQuickItem& item) { return item.objectName() == placeName; });
    if (place != nullptr) section->Build()->setParentItem(place);
  }
  if (previewHost_ && previewHost_->Card() != nullptr) {
    const QString placeName = QStringLiteral("Host_hudPreview");
    QQuickItem* place = ItemIn(view_, [&placeName](const QQuickItem& item) { return item.objectName() == placeName; });
    if (place != nullptr) previewHost_->Card()->setParentItem(place);
  }
  for (const auto& [name, button] : hostedButtons_) {
    const QString placeName = QStringLiteral("Host_") + name;
    QQuickItem* place = ItemIn(view_, [&placeName](const QQuickItem& item) { return item.objectName() == placeName; });
    if (place != nullptr) button->Item().setParentItem(place);
  }
  if (subtitleTarget_) {
    QQuickItem* place = ItemIn(view_, [](const QQuickItem& item) { return item.objectName() == QStringLiteral("Host_subtitleTarget"); });
    if (place != nullptr) subtitleTarget_->setParentItem(place);
  }
}

void SettingsWindow::RefreshRecorders() {
  QVariantMap states;
  for (const auto& recorder : recorders_) {
    QString text;
    try {
      text = recorder->ButtonText();
    } catch (const std::exception&) {
      // A label the core cannot spell shows as not set.
      text = Text("keyCombo.notSet");
    }
    states.insert(recorder->Role(), QVariantMap{{QStringLiteral("text"), text},
                                                {QStringLiteral("message"), recorder->Message()},
                                                {QStringLiteral("listening"), recorder->Listening()},
                                                {QStringLiteral("help"), Text("keyCombo.clearHelp")}});
  }
  view_->setProperty("recorders", states);
}

// The window's own window.

void SettingsWindow::ShowWindow() { window_->show(); }

QWindow* SettingsWindow::NativeWindow() { return window_.get(); }

void SettingsWindow::BringToForeground() {
  window_->raise();
  window_->requestActivate();
  // Keys typed by the user go to the window in front.
  if (HWND handle = NativeMethods::WindowHandleOf(*window_)) NativeMethods::SetForegroundWindow(handle);
}

void SettingsWindow::Close() {
  window_->hide();
  CloseOnce();
}

void SettingsWindow::CloseOnce() {
  if (closed_) return;
  closed_ = true;
  for (const auto& recorder : recorders_) recorder->Stop();
  Q_EMIT Closed();
}

// The page's handlers.

void SettingsWindow::sectionPressed(const QString& section) {
  Guarded([&] { Show(section); });
}

void SettingsWindow::act(const QString& action, const QVariant& value) {
  bool known = false;
  const std::size_t index = action.toULongLong(&known);
  if (!known || index >= actions_.size()) return;
  // The handler may rebuild the page, which forgets the page's handlers.
  const std::function<void(const QVariant&)> handler = actions_[index];
  Guarded([&] { handler(value); });
}

void SettingsWindow::recorderClicked(const QString& role) {
  if (ComboRecorder* recorder = Recorder(role)) Guarded([recorder] { recorder->Click(); });
}

bool SettingsWindow::recorderKeyDown(const QString& role, int key, int modifiers) {
  bool handled = false;
  if (ComboRecorder* recorder = Recorder(role)) Guarded([&] { handled = recorder->KeyDown(key, modifiers); });
  return handled;
}

bool SettingsWindow::recorderKeyUp(const QString& role, int key, int modifiers) {
  bool handled = false;
  if (ComboRecorder* recorder = Recorder(role)) Guarded([&] { handled = recorder->KeyUp(key, modifiers); });
  return handled;
}

void SettingsWindow::recorderFocusLost(const QString& role) {
  if (ComboRecorder* recorder = Recorder(role)) recorder->FocusLost();
}

void SettingsWindow::ownerPressed() { Q_EMIT SitePageAsked(QStringLiteral("owner")); }
