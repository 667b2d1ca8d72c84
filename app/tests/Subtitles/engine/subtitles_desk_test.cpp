// Live subtitles of an application's sound on the desk, as the program wires them: the toy
// recogniser hears a speech recording the player plays, the tiny translation model translates the
// lines, the compact panel stands in for the window, and a stop by key, by the window or by the
// player's end keeps the transcript in the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Shell/AppShell.h"
#include "Entry/Program.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Settings/SettingsWindow.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "local_https_server.h"
#include "no_way_out.h"
#include "program_network.h"
#include "qml_warnings.h"
#include "tests/Settings/settings_blocks.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"
#include "tests/Translation/engine/published_fixture_model.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

class SubtitlesDeskTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    model.Install();
    QDir(AppFolders::get_TranslationModels()).removeRecursively();
    const QString folder = ModelFixtures::TranslationModel(AppFolders::get_TranslationModels() + u"/test/xx-de"_s);
    WriteBytes(folder + u"/manifest.json"_s,
               R"({"id":"test/xx-de","routes":[{"from":"ru","to":"de"},{"from":"en","to":"de"},{"from":"uk","to":"de"}]})");
    Json look = Json::parse(CoreBridge::SubtitleAppearanceDefault().toStdString());
    look["translationTarget"] = "de";
    look["languageMode"] = "both";
    look["autoCleanup"] = false;
    SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
    TranslationStyleStore().Save(uR"({"preset":"none","target":"de","targets":["en","de","uk"]})"_s);
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();

    speakers = driver.AddSpeakers(u"Speakers");
    player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
    driver.PlayFromApp(player.pid, speakers, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
    subtitles->Source = AudioSource::Application{u"Player.exe"_s, u"Player"_s};
    // The shell's 50 ms pump, which runs once the shell has started.
    pump.setInterval(50);
    QObject::connect(&pump, &QTimer::timeout, [this] {
      subtitles->Pump();
      subtitles->ShowStatus();
    });
    pump.start();
  }
  void TearDown() override {
    pump.stop();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    subtitles.reset();
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  // The lines of the newest subtitles entry of the history, once a stopped run has been saved.
  Json SavedLines() {
    EXPECT_TRUE(EventsUntil([&] { return !subtitles->Exists() && subtitles->PendingStops() == 0; }));
    const QStringList entries = TranscriptStore().Load();
    if (entries.isEmpty()) return Json::array();
    const Json newest = Json::parse(entries.front().toStdString());
    EXPECT_EQ(newest.value("sourceName", ""), "Player");
    return newest.value("lines", Json::array());
  }
  void HearALine() {
    ASSERT_TRUE(EventsUntil([&] { return subtitles->Window() && subtitles->Window()->LineCount() > 0; }))
        << Log().toStdString();
  }

  ToyModelFolder model;
  std::u16string speakers;
  desk::App player;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<SubtitleControl> subtitles;
  QTimer pump;
};

TEST_F(SubtitlesDeskTest, TheKeyStartsTranslatedSubtitlesAndStopsThemIntoTheHistory) {
  DictationFeedback* feedback = std::static_pointer_cast<ProgramDictation>(features.Dictation)->Feedback();
  ASSERT_NE(feedback, nullptr);
  subtitles->ListenTo(AudioSource::Application{u"Player.exe"_s, u"Player"_s});
  EXPECT_EQ(feedback->HistorySource(), u"Player"_s) << "the chosen source names the history's next records";
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(subtitles->Exists());
  HearALine();
  ASSERT_TRUE(EventsUntil([&] { return subtitles->Window()->TranslatedCount() > 0; })) << Log().toStdString();

  subtitles->Minimize();
  ASSERT_NE(subtitles->Compact(), nullptr);
  EXPECT_TRUE(subtitles->Compact()->Window().isVisible());
  EXPECT_FALSE(subtitles->Window()->Window().isVisible());

  const QString heard = QString::fromStdString(subtitles->Run()->Transcript().Lines()[0]["text"].get<std::string>());
  shell->OnAction(u"subtitlesToggle"_s);
  const Json lines = SavedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(lines[0].value("translated", Json()).is_null()) << lines.dump();
  const Json newest = Json::parse(TranscriptStore().Load().front().toStdString());
  EXPECT_EQ(feedback->LastHistoryId().toStdString(), newest.value("id", "")) << "a summary attaches to the subtitles";
  EXPECT_FALSE(Log().contains(heard)) << "no heard text in the log";
}

TEST_F(SubtitlesDeskTest, TheMovedWindowIsRememberedAndClosingItStopsAndKeepsWhatWasHeard) {
  shell->OnAction(u"subtitlesToggle"_s);
  HearALine();
  QQuickWindow& window = subtitles->Window()->Window();
  for (int x : {100, 140, 180}) window.setPosition(x, 200);  // one frame is kept, the last
  const auto savedX = [] {
    const Json look = Json::parse(SubtitleAppearanceStore().Load().toStdString());
    return look.contains("frame") && look["frame"].is_object() ? look["frame"].value("x", -1.0) : -1.0;
  };
  ASSERT_TRUE(EventsUntil([&] { return savedX() == 180; }));
  // Moved and then maximised before the save: nothing is saved while it stays maximised, and its
  // closing keeps the last normal frame.
  int moves = 0;
  QObject::connect(&window, &QWindow::xChanged, &window, [&moves] { ++moves; });
  window.setPosition(220, 200);
  ASSERT_TRUE(EventsUntil([&] { return moves > 0; }));
  window.showMaximized();
  QElapsedTimer waited;
  waited.start();
  EventsUntil([&] { return waited.elapsed() > 2 * SubtitleControl::FrameSaveDelayMs; });
  EXPECT_EQ(savedX(), 180);
  subtitles->Window()->Close();
  EXPECT_TRUE(EventsUntil([&] { return savedX() == 220; }));
  EXPECT_FALSE(subtitles->Exists());
  EXPECT_FALSE(SavedLines().empty());
}

// The subtitles' popover and the settings window's recording section show the same choices: a pick
// in the popover draws the open section again where it stands, leaves the window behind and the
// popover open, and a later write of the section keeps the picks.
TEST_F(SubtitlesDeskTest, PopoverPicksRedrawTheOpenSettingsInPlaceAndOutliveItsNextWrite) {
  // Each step as the user takes them, once the windows' activations of the one before are through.
  const auto settle = [] {
    QElapsedTimer clock;
    clock.start();
    EventsUntil([&] { return clock.elapsed() > 300; });
  };
  shell->OpenSettingsSection(u"recording"_s, u"appearance"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  settle();
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(subtitles->Exists());
  settle();
  Click(subtitles->Window()->Element(u"Gear"_s));
  ASSERT_NE(subtitles->SettingsFlyout(), nullptr);
  QQuickWindow& flyout = subtitles->SettingsFlyout()->Window();
  QQuickItem* popover = DrawnNamed(flyout.contentItem(), u"Root"_s);
  ASSERT_NE(popover, nullptr);
  ASSERT_TRUE(EventsUntil([&] { return flyout.isActive(); }));
  settle();
  ASSERT_TRUE(flyout.isActive());
  const HWND settingsHandle = NativeMethods::WindowHandleOf(settings->Window());
  ASSERT_NE(NativeMethods::GetForegroundWindow(), settingsHandle);

  const SubtitleLanguageControls& controls = *subtitles->LanguageControls();
  const int english = static_cast<int>(controls.Modes().indexOf(u"english"_s));
  const int russian = static_cast<int>(controls.Modes().indexOf(u"russian"_s));
  ASSERT_GE(english, 0);
  ASSERT_GE(russian, 0);
  QString added;
  for (const QVariant& row : popover->property("sourceRows").toList()) {
    const QVariantMap map = row.toMap();
    if (!map.value(u"checked"_s).toBool() && map.value(u"enabled"_s).toBool()) added = map.value(u"code"_s).toString();
  }
  ASSERT_FALSE(added.isEmpty());
  // The appearance tab's mode choice and the source line's size.
  const auto control = [&](const QString& key, const QString& label) {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      if (!key.isEmpty() && map.value(u"key"_s) == key) return map;
      if (!label.isEmpty() && map.value(u"label"_s) == label) return map.value(u"control"_s).toMap();
    }
    return QVariantMap();
  };
  const QString showLabel = settings->Texts().get_Item(u"settings.subtitles.show"_s);
  const auto pickedStays = [&](const char* pick, int mode) {
    settle();
    EXPECT_EQ(settings->CurrentSection().toStdString(), "recording") << pick;
    EXPECT_EQ(control({}, showLabel).value(u"selected"_s).toInt(), mode) << pick << ": the tab is drawn again with the pick";
    EXPECT_TRUE(flyout.isVisible() && flyout.isActive()) << pick << ": the popover stays open and active";
    EXPECT_NE(NativeMethods::GetForegroundWindow(), settingsHandle) << pick << ": the settings stay behind";
  };
  ASSERT_TRUE(QMetaObject::invokeMethod(popover, "modeActivated", Q_ARG(int, english)));
  pickedStays("first mode", english);
  ASSERT_TRUE(QMetaObject::invokeMethod(popover, "sourceToggled", Q_ARG(QString, added), Q_ARG(bool, true)));
  pickedStays("spoken language", english);
  ASSERT_TRUE(QMetaObject::invokeMethod(popover, "modeActivated", Q_ARG(int, russian)));
  pickedStays("second mode", russian);

  const QVariantMap size = control(u"size_englishFont"_s, {});
  ASSERT_FALSE(size.isEmpty()) << "the appearance tab is drawn";
  settings->act(size.value(u"action"_s).toString(), 31.0);
  const Json look = Json::parse(SubtitleAppearanceStore().Load().toStdString());
  EXPECT_EQ(look.value("languageMode", ""), "russian") << look.dump();
  const Json spoken = look.value("sourceLanguages", Json::array());
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), Json(added.toStdString())), spoken.end()) << look.dump();
  EXPECT_EQ(look["englishFont"].value("size", 0.0), 31.0) << look.dump();
  EXPECT_EQ(settings->CurrentSection().toStdString(), "recording");
  EXPECT_TRUE(flyout.isVisible());
}

// The settings window's subtitle choices reach running subtitles as the popover's do: what they
// show, whether only the current phrase stays, the line size and the backdrop.
TEST_F(SubtitlesDeskTest, ChoicesInTheSettingsWindowReachTheRunningSubtitles) {
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(subtitles->Exists());
  HearALine();
  const auto run = [&] { return Json::parse(subtitles->Run()->Transcript().Model().toStdString()); };
  QQuickItem* root = subtitles->Window()->Element(u"Root"_s);
  ASSERT_EQ(run().value("languageMode", ""), "both");
  ASSERT_FALSE(run().value("autoCleanup", true));
  SettingsWindow* settings = nullptr;
  // The control of the open tab whose row has that label, or that key.
  const auto control = [&](const QString& label, const QString& key) {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      if (!key.isEmpty() && map.value(u"key"_s) == key) return map;
      if (!label.isEmpty() && map.value(u"label"_s) == label) return map.value(u"control"_s).toMap();
    }
    return QVariantMap();
  };
  const auto act = [&](const QString& tab, const char* label, const QString& key, const QVariant& value) {
    shell->OpenSettingsSection(u"recording"_s, tab);
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr);
    const QVariantMap found = control(label ? settings->Texts().get_Item(QString::fromLatin1(label)) : QString(), key);
    ASSERT_FALSE(found.isEmpty()) << tab.toStdString() << " " << (label ? label : "") << key.toStdString();
    settings->act(found.value(u"action"_s).toString(), value);
  };

  ASSERT_NO_FATAL_FAILURE(act(u"general"_s, "settings.subtitles.onlyCurrentPhrase", {}, true));
  EXPECT_TRUE(run().value("autoCleanup", false)) << "only the current phrase stays";
  EXPECT_FALSE(subtitles->Window()->Element(u"Record"_s)->property("checked").toBool()) << "record-all is off";
  const int original = static_cast<int>(CoreBridge::SubtitleModes().indexOf(u"english"_s));
  ASSERT_GE(original, 0);
  ASSERT_NO_FATAL_FAILURE(act(u"languages"_s, "settings.subtitles.show", {}, original));
  EXPECT_EQ(run().value("languageMode", ""), "english");
  ASSERT_NO_FATAL_FAILURE(act(u"appearance"_s, nullptr, u"size_englishFont"_s, 40.0));
  EXPECT_EQ(root->property("originalSize").toDouble(), 40.0);
  ASSERT_NO_FATAL_FAILURE(act(u"appearance"_s, nullptr, u"backgroundOpacity"_s, 0.5));
  EXPECT_EQ(root->property("backdrop").value<QColor>().alpha(), 127);
}

// The subtitles' target removed from the chosen languages on the settings window's languages card
// while they run: the run translates into the target stored in its place, and the status line
// says that one is not ready.
TEST_F(SubtitlesDeskTest, ATargetRemovedInTheLanguagesCardIsLeftForTheStoredOne) {
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(subtitles->Exists());
  HearALine();
  ASSERT_TRUE(EventsUntil([&] { return subtitles->Window()->TranslatedCount() > 0; })) << Log().toStdString();
  ASSERT_EQ(subtitles->Run()->Target(), u"de"_s);

  shell->OpenSettingsSection(u"translation"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  QQuickItem* remove = nullptr;
  ASSERT_TRUE(EventsUntil([&] {
    QQuickItem* row = DrawnNamed(settings->Window().contentItem(), u"Language_de"_s);
    remove = row ? DrawnNamed(row, u"Remove"_s) : nullptr;
    return remove != nullptr && remove->isVisible();
  }));
  Click(remove);
  // German's model is left without a user: the question whether to delete it is declined.
  const QString cleanup = settings->Texts().get_Item(u"translation.languages.cleanupTitle"_s);
  QWindow* question = nullptr;
  ASSERT_TRUE(EventsUntil([&] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->title() == cleanup && window->isVisible()) question = window;
    }
    return question != nullptr;
  }));
  question->close();

  const QString stored = QString::fromStdString(Json::parse(SubtitleAppearanceStore().Load().toStdString()).value("translationTarget", ""));
  ASSERT_NE(stored, u"de"_s);
  EXPECT_EQ(subtitles->Run()->Target(), stored);
  EXPECT_EQ(Json::parse(subtitles->Run()->Transcript().Model().toStdString()).value("translationTarget", ""), stored.toStdString());
  QQuickItem* root = subtitles->Window()->Element(u"Root"_s);
  EXPECT_TRUE(EventsUntil([&] {
    return root->property("statusText").toString() == settings->Texts().get_Item(u"subtitle.translation.notReady"_s);
  })) << root->property("statusText").toString().toStdString();
}

// The target among the translation languages, its model not installed.
class SubtitlesWithoutTheTargetsModelDeskTest : public SubtitlesDeskTest {
 protected:
  void SetUp() override {
    TranslationLanguagesStore().Add(u"de"_s);
    SubtitlesDeskTest::SetUp();
    QDir(AppFolders::get_TranslationModels()).removeRecursively();
  }
};

// Offline, before the catalogue is read, without the target's model: the status line and the
// popover spell no unknown size as "0 bytes", and the popover's download tells its failure there,
// with the retry.
TEST_F(SubtitlesWithoutTheTargetsModelDeskTest, OfflineThePopoversDownloadTellsItsFailureThereAndNoSizeReadsZeroBytes) {
  const NoWayOut offline;
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(subtitles->Exists());
  const Strings& strings = AppShell::InterfaceStrings();
  const QString unknown = u" · "_s + strings.get_Item(u"translation.languages.unknownSize"_s);
  const auto lineAction = [&] {
    QQuickItem* line = subtitles->Window() ? DrawnWithSignal(subtitles->Window()->Window().contentItem(), "downloadClicked()") : nullptr;
    return line ? line->property("actionText").toString() : u"(no window)"_s;
  };
  ASSERT_TRUE(EventsUntil([&] { return lineAction().endsWith(unknown); })) << lineAction().toStdString();

  Click(subtitles->Window()->Element(u"Gear"_s));
  ASSERT_NE(subtitles->SettingsFlyout(), nullptr);
  QQuickItem* popover = DrawnNamed(subtitles->SettingsFlyout()->Window().contentItem(), u"Root"_s);
  ASSERT_NE(popover, nullptr);
  EXPECT_TRUE(popover->property("statusAction").toString().endsWith(unknown)) << popover->property("statusAction").toString().toStdString();
  QMetaObject::invokeMethod(popover, "statusActionClicked");
  EXPECT_TRUE(EventsUntil([&] {
    return popover->property("statusText").toString() == strings.get_Item(u"translation.failed.downloadRefused"_s);
  })) << popover->property("statusText").toString().toStdString();
  EXPECT_EQ(popover->property("statusAction").toString(), strings.get_Item(u"downloads.action.retry"_s));
  EXPECT_TRUE(Log().contains(u"субтитры: словарь перевода не скачался — "_s)) << Log().toStdString();
}

// The target's download from the maker's content host over a catalogue that reads as JSON but
// lists no models, asked in the window's status line and in the popover's status row: each says
// the download was refused and offers the retry, nothing is installed and the subtitles run on;
// the window's retry over the listed catalogue installs the model and the failure is no longer
// told.
TEST_F(SubtitlesWithoutTheTargetsModelDeskTest, ADownloadOverACatalogueWithoutItsModelsIsToldWhereAskedWithTheRetry) {
  LocalHttpsServer content;
  const ProgramNetworkTo network(content);
  const PublishedTranslationModel model = PublishedFixtureModel();
  std::atomic<bool> listed = false;
  content.Route([&](const LocalHttpsServer::Request& request) -> std::optional<LocalHttpsServer::Answer> {
    if (request.Path.endsWith("/translation/catalog.json")) {
      return LocalHttpsServer::Answer{.Body = listed ? model.Catalogue : QByteArray("{\"version\":1}")};
    }
    return model.Answer(request, false, false);
  });
  const QString installed = AppFolders::get_TranslationModels() + u"/test/xx-de/manifest.json"_s;
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(subtitles->Exists());
  QQuickItem* window = subtitles->Window()->Element(u"Root"_s);
  ASSERT_TRUE(EventsUntil([&] { return !window->property("actionText").toString().isEmpty(); })) << "the download is offered";
  const Strings& strings = AppShell::InterfaceStrings();
  const QString refused = strings.get_Item(u"translation.failed.downloadRefused"_s);
  const QString retry = strings.get_Item(u"downloads.action.retry"_s);
  const auto popover = [&]() -> QQuickItem* {
    if (subtitles->SettingsFlyout() == nullptr) Click(subtitles->Window()->Element(u"Gear"_s));
    return subtitles->SettingsFlyout() ? DrawnNamed(subtitles->SettingsFlyout()->Window().contentItem(), u"Root"_s) : nullptr;
  };
  struct Road {
    const char* name;
    std::function<QQuickItem*()> shown;  // the item whose "statusText" and action text tell the download
    const char* action;
    const char* click;
  };
  for (const Road& road : {Road{"the window's status line", [&] { return window; }, "actionText", "downloadClicked"},
                           Road{"the popover's status row", popover, "statusAction", "statusActionClicked"}}) {
    SCOPED_TRACE(road.name);
    QQuickItem* item = road.shown();
    ASSERT_NE(item, nullptr);
    const qsizetype reasons = Log().count(u"в каталоге словарей нет списка моделей"_s);
    QMetaObject::invokeMethod(item, road.click);
    EXPECT_TRUE(EventsUntil([&] { return item->property("statusText").toString() == refused; }))
        << item->property("statusText").toString().toStdString();
    EXPECT_EQ(item->property(road.action).toString(), retry);
    EXPECT_EQ(Log().count(u"в каталоге словарей нет списка моделей"_s), reasons + 1) << Log().toStdString();
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_TRUE(subtitles->Exists() && subtitles->Window()->Window().isVisible()) << "the subtitles run on";
  }

  listed = true;
  QMetaObject::invokeMethod(window, "downloadClicked");
  EXPECT_TRUE(EventsUntil([&] { return QFile::exists(installed); })) << Log().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return window->property("statusText").toString().isEmpty(); }))
      << "a ready target's line is not shown: " << window->property("statusText").toString().toStdString();
  content.Route({});
}

TEST_F(SubtitlesDeskTest, ThePlayerGoingAwayStopsSubtitlesWithTheTranscriptSoFar) {
  shell->OnAction(u"subtitlesToggle"_s);
  HearALine();
  driver.CloseApp(player);
  EXPECT_FALSE(SavedLines().empty()) << Log().toStdString();
}

// The copy button says whether the clipboard took the lines: while another program holds it the
// button says nothing was copied and the clipboard keeps what it had.
TEST_F(SubtitlesDeskTest, TheCopyButtonSaysWhetherTheClipboardTookTheLines) {
  shell->OnAction(u"subtitlesToggle"_s);
  HearALine();
  QQuickItem* copy = subtitles->Window()->Element(u"Copy"_s);
  const Strings strings = AppShell::InterfaceStrings();
  driver.SetClipboardText(u"before");

  driver.HoldClipboard(60000);
  Click(copy);
  driver.HoldClipboard(0);
  EXPECT_EQ(copy->property("glyph").toString(), u"copyFailed"_s);
  EXPECT_EQ(copy->property("accessibleName").toString(), strings.get_Item(u"overlay.copyFailed"_s));
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"before"));
  EXPECT_TRUE(Log().contains(u"субтитры: буфер занят"_s));

  Click(copy);
  EXPECT_EQ(copy->property("glyph").toString(), u"copied"_s);
  EXPECT_EQ(copy->property("accessibleName").toString(), strings.get_Item(u"overlay.copiedAccessibility"_s));
  const QString copied = QString::fromStdU16String(driver.ClipboardText().value_or(u""));
  EXPECT_FALSE(copied.isEmpty() || copied == u"before"_s);
  shell->OnAction(u"subtitlesToggle"_s);
  EXPECT_FALSE(SavedLines().empty());
}

// Live subtitles keep hearing their source when the system moves it: the computer's sound after
// headphones became the default output and the speakers went, an application that closed and came
// back as a new process within the source watch's two seconds, and the default microphone once the
// USB one is unplugged and a built-in one is left.
TEST_F(SubtitlesDeskTest, SubtitlesKeepHearingTheSourceTheSystemMoved) {
  struct Case {
    const char* name;
    std::optional<AudioSource> source;  // none: the default microphone
  };
  std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  speech.resize(std::min<std::size_t>(speech.size(), 8 * 16000));
  const int playMs = static_cast<int>(speech.size() / 16) + 3000;
  // The player stays playing (silence) after the speech, as a video between its lines does.
  speech.resize(speech.size() + 60 * 16000, 0.0F);
  for (const Case& c : {Case{"the computer's sound", AudioSource::InputDevice{WasapiSourceListing::kSystemOutputId, u"Computer sound"_s}},
                        Case{"an application", AudioSource::Application{u"Player.exe"_s, u"Player"_s}},
                        Case{"the default microphone", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    driver.StopApp(player.pid);
    const std::u16string output = driver.AddSpeakers(u"Output");
    driver.SetDefault(output);
    player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
    driver.PlayFromApp(player.pid, output, speech);
    const std::u16string usb = c.source ? std::u16string() : driver.AddMicrophone(u"USB Mic");
    if (!c.source) {
      driver.SetDefault(usb);
      driver.Speak(usb, speech);
    }
    subtitles->Source = c.source;
    shell->OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(subtitles->Exists());
    HearALine();
    EventsFor(playMs);
    ASSERT_TRUE(subtitles->Exists() && subtitles->Window() != nullptr) << Log().toStdString();
    const int before = subtitles->Window()->LineCount();

    if (!c.source) {
      const std::u16string builtIn = driver.AddMicrophone(u"Built-in Mic");
      driver.RemoveEndpoint(usb);
      driver.Speak(builtIn, speech);
    } else if (c.source->AsApplication() != nullptr) {
      driver.CloseApp(player);
      player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
      driver.PlayFromApp(player.pid, output, speech);
    } else {
      const std::u16string headphones = driver.AddSpeakers(u"Headphones");
      driver.SetDefault(headphones);
      driver.StopApp(player.pid);
      driver.PlayFromApp(player.pid, headphones, speech);
      driver.RemoveEndpoint(output);
    }
    EventsFor(playMs);
    ASSERT_TRUE(subtitles->Exists() && subtitles->Window() != nullptr) << Log().toStdString();
    const int after = subtitles->Window()->LineCount() - before;
    std::printf("subtitles' lines, %s: before %d, after %d\n", c.name, before, after);
    EXPECT_GT(after, 0) << Log().toStdString();
    shell->OnAction(u"subtitlesToggle"_s);
    EXPECT_TRUE(EventsUntil([&] { return !subtitles->Exists() && subtitles->PendingStops() == 0; }));
  }
}

}  // namespace
