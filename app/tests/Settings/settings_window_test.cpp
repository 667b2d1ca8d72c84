// The settings window: its sidebar and section switching, the events it raises, the writes of the
// dictation settings, the key-combination recorders with their conflicts, the shared value
// helpers, and every section drawn offscreen in each interface language ("settings-snapshots").
#include <algorithm>
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>
#include <limits>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Hud/fake_languages_model.h"
#include "Settings/MarkedText.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "Windows/DisplayFacts.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// Runs the real settings window over a temporary data folder and checks its pages, recorders and
// stored files. Open hands the window its callbacks and turns its signals into words in one events
// list. Tests then switch sections and tabs, pass action strings found in Blocks to act, or feed
// keys to a recorder, and look at the blocks, the drawn items or the files. Lookups by text, label
// or kind go through Flattened, which makes one list of the nested blocks and is declared early
// because tests above its definition use it. The languages model is shared between test and
// window, so a test that edits it under an open window draws the page anew or emits Changed before
// looking again.
QVariantList Flattened(const QVariantList& blocks);

// A languages model that tells of its changes, as the program's does.
class ChangingLanguages : public QObject, public FakeLanguagesModel {
  Q_OBJECT
 Q_SIGNALS:
  // A signal's body is generated by moc. As this class lives in a source file, the generated code
  // is included at the very end; without that include the program does not link. QObject also has
  // to stay the first base, which moc requires.
  void Changed();
};

class SettingsWindowTest : public ::testing::Test {
 protected:
  // The windows are locals of the tests, so they are gone by now and warnings from their
  // destruction are counted too.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Every call works on the same data folder and the same languages model, so opening a second
  // window in one test plays a restart of the program: stored files remain, state held by the
  // first window does not.
  std::unique_ptr<SettingsWindow> Open(const QString& section, const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = languages;
    // Only counts and finishes at once; the tests use the number to see how often a page asked for
    // the catalogue.
    places.RefreshCatalog = [this]() -> QCoro::Task<void> {
      ++catalogReads;
      co_return;
    };
    // Title and message are kept as one entry, so a single comparison checks both and the number
    // of questions. The answer is read when asked, which lets a test decline first and agree
    // later.
    places.Confirm = [this](QString title, QString message, QString) -> QCoro::Task<bool> {
      asked << title + u": "_s + message;
      co_return confirms;
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), section, std::move(places));
    // All the signals write into one list, so a test can check the order between different signals
    // and not just that each was raised.
    QObject::connect(window.get(), &ShellSettingsWindow::SectionChanged,
                     [this](const QString& stored) { events << u"changed "_s + stored; });
    QObject::connect(window.get(), &SettingsWindow::DownloadsOpened, [this] { events << u"downloads"_s; });
    QObject::connect(window.get(), &ShellSettingsWindow::RecordingStateChanged,
                     [this](bool on) { events << (on ? u"recording on"_s : u"recording off"_s); });
    QObject::connect(window.get(), &ShellSettingsWindow::ComboChanged,
                     [this](const QString& role) { events << u"combo "_s + role; });
    QObject::connect(window.get(), &ShellSettingsWindow::PressActionsChanged, [this] { events << u"press"_s; });
    QObject::connect(window.get(), &ShellSettingsWindow::InterfaceLanguageChanged,
                     [this](const QString& code) { events << u"language "_s + code; });
    QObject::connect(window.get(), &ShellSettingsWindow::StartStopChanged, [this] { events << u"start/stop"_s; });
    QObject::connect(window.get(), &ShellSettingsWindow::MeetingHotkeyChanged, [this] { events << u"meeting"_s; });
    QObject::connect(window.get(), &ShellSettingsWindow::HoverChanged, [this] { events << u"hover"_s; });
    return window;
  }

  // Reads the copy the window holds, not the file. A missing key gives null, which differs from
  // any value a test expects.
  json Stored(const SettingsWindow& window, const char* key) const {
    return json::parse(window.DictationSettings().toStdString()).value(key, json());
  }

  QmlWarnings warnings;
  QTemporaryDir data;
  QStringList events;
  // Filled by a lambda called on the spot, so each test starts with this state without a SetUp and
  // may still edit it before or after Open.
  std::shared_ptr<ChangingLanguages> languages = [] {
    auto model = std::make_shared<ChangingLanguages>();
    // English and Ukrainian with the built-in model, as the core sums them up.
    CoreBridge::TranslationLanguageSummary ready;
    ready.Readiness.Kind = u"ready"_s;
    model->snapshot.Languages = {u"en"_s, u"uk"_s};
    model->snapshot.Rows = {{u"en"_s, ready}, {u"uk"_s, ready}};
    model->snapshot.Summary = ready;
    // A direction is keyed as from and to: uk, en stands for Ukrainian into English. The kind
    // beside it decides which status the pairs card shows.
    model->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"direct"_s}, {{u"en"_s, u"uk"_s}, u"direct"_s}};
    // Maps a model's id to the directions that need it; here one model serves both.
    model->snapshot.ModelUsers = {{u"tc-big/zle-en@1"_s, {{u"uk"_s, u"en"_s}, {u"en"_s, u"uk"_s}}}};
    return model;
  }();
  int catalogReads = 0;
  QStringList asked;
  // Declining is the default, so a test has to agree explicitly before anything is deleted.
  bool confirms = false;
};

TEST_F(SettingsWindowTest, SidebarHidesTheSmartKeyboardAndShowFallsBackToTheFirstSection) {
  // This section is not among the sidebar's keys listed below, so asking for it ends at the first
  // one.
  auto window = Open(u"autoKeyboard"_s);
  EXPECT_EQ(window->CurrentSection(), u"general"_s);
  const QVariantList sidebar = window->View().property("sidebar").toList();
  QStringList keys;
  // The gaps are counted because they divide the sidebar: two of them make three groups of the
  // seven entries.
  int gaps = 0;
  for (const QVariant& entry : sidebar) {
    keys << entry.toMap().value(u"key"_s).toString();
    gaps += entry.toMap().value(u"gapBefore"_s).toBool() ? 1 : 0;
  }
  EXPECT_EQ(keys, (QStringList{u"general"_s, u"dictation"_s, u"translation"_s, u"recording"_s, u"dictionaries"_s,
                               u"account"_s, u"about"_s}));
  EXPECT_EQ(gaps, 2);

  window->Show(u"translation"_s);
  window->Show(u"dictionaries"_s);
  // Not a key of the sidebar either, hence the same fallback on an open window. In the list below
  // the event carries the stored name, which for translation differs from its key, and opening the
  // dictionaries tells of the downloads before it tells of the change.
  window->Show(u"history"_s);
  EXPECT_EQ(window->CurrentSection(), u"general"_s);
  // The first page was shown before the test listened.
  EXPECT_EQ(events, (QStringList{u"changed translation-v2"_s, u"downloads"_s,
                                 u"changed dictionaries"_s, u"changed general"_s}));
}

TEST_F(SettingsWindowTest, ChosenTabSurvivesSwitchingSectionsButNotTheWindow) {
  {
    // The inner block ends this window's life, so the next one can know of the tab only if it had
    // been stored.
    auto window = Open(u"dictation"_s);
    window->ChooseTab(u"dictation"_s, u"terms"_s);
    window->Show(u"about"_s);
    window->Show(u"dictation"_s);
    EXPECT_EQ(window->SubTab(u"dictation"_s), u"terms"_s);
    EXPECT_EQ(window->Recorder(u"pushToTalk"_s), nullptr) << "the terms tab holds no recorder";
  }
  auto again = Open(u"dictation"_s);
  // An empty name means that no tab was chosen; the page then opens on the tab that does hold the
  // recorder.
  EXPECT_EQ(again->SubTab(u"dictation"_s), QString());
  EXPECT_NE(again->Recorder(u"pushToTalk"_s), nullptr);
}

TEST_F(SettingsWindowTest, WholeSettingsRoundHalfToEvenWithinTheIntegerRange) {
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {{12.5, 12},
               {13.5, 14},
               {-0.5, 0},
               {3e10, std::numeric_limits<std::int32_t>::max()},
               {-3e10, std::numeric_limits<std::int32_t>::min()},
               {std::nan(""), 0}};
  // 12.5 and 13.5 both lie halfway and go to the even neighbour, 12 and 14, where rounding up
  // would give 13 and 14. 3e10 exceeds the largest 32-bit integer, 2147483647, and stops there.
  // NaN needs its own case, since it compares false with both limits and no clamp would catch it.
  for (const auto& c : cases) EXPECT_EQ(SettingsValues::WholeSetting(c.value), c.expected) << c.value;
}

TEST_F(SettingsWindowTest, WritesGoThroughTheCopyAndReachTheFile) {
  auto window = Open(u"dictation"_s);
  // Halfway between 42 and 43, so the even 42 is stored.
  window->Remember(u"playbackAttenuationPercent"_s, 42.5, 0);
  EXPECT_EQ(Stored(*window, "playbackAttenuationPercent"), json(42));
  // A store of its own reads the file afresh, which shows that the write reached the disk and not
  // just the window's copy.
  DictationSettingsStore file(data.filePath(u"dictation-settings.json"_s));
  EXPECT_EQ(json::parse(file.Load().toStdString()).value("playbackAttenuationPercent", json()), json(42));
  // The copy stays the only source: a file changed behind the window's back is not read again.
  window->RememberFlag(u"showsSecretaryPauseControl"_s, true);
  EXPECT_EQ(Stored(*window, "playbackAttenuationPercent"), json(42));
}

TEST_F(SettingsWindowTest, DamagedStoresShowTheirDefaultsAndLoseNothing) {
  WriteBytes(data.filePath(u"dictation-settings.json"_s), "{broken");
  WriteBytes(data.filePath(u"hover-settings.json"_s), "[1, 2");
  auto window = Open(u"dictation"_s);
  EXPECT_NE(window->Recorder(u"copyLastDictation"_s), nullptr);
  // The set-aside file has to hold the very bytes that could not be parsed, so that the user's
  // settings can still be recovered by hand.
  EXPECT_EQ(ReadBytes(data.filePath(u"dictation-settings.json.broken"_s)), QByteArray("{broken"))
      << "a damaged file is set aside, not lost";
  window->Show(u"translation"_s);
  EXPECT_EQ(window->CurrentSection(), u"translation"_s);
  EXPECT_FALSE(Flattened(window->Blocks()).isEmpty());
  // Checked once the translation section has been shown; the damaged hover file is treated the
  // same way as the dictation one.
  EXPECT_EQ(ReadBytes(data.filePath(u"hover-settings.json.broken"_s)), QByteArray("[1, 2"));
}

// A hover settings file that cannot be read: the section opens on the defaults (the hover switch
// on, so its key rows show) instead of failing to open.
TEST_F(SettingsWindowTest, AnUnreadableHoverFileOpensTheSectionOnTheDefaults) {
  const QString path = data.filePath(u"hover-settings.json"_s);
  // The file switches hover off, and that would hide the key rows. If the hold row shows below,
  // the page cannot have used this content and must stand on the defaults.
  WriteBytes(path, R"({"isEnabled":false})");
  // Has to exist before the window opens and last until the page is built; as a local declared
  // first it is also released after the window.
  const UnreadableFile blocked(path);
  auto window = Open(u"translation"_s);
  EXPECT_EQ(window->CurrentSection(), u"translation"_s);
  const QString hold = Strings::For(u"en"_s).get_Item(u"settings.hover.holdHotkey"_s);
  const QVariantList blocks = Flattened(window->Blocks());
  EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [&hold](const QVariant& block) {
    return block.toMap().value(u"label"_s).toString() == hold;
  }));
}

TEST_F(SettingsWindowTest, MarkedTextMakesBoldAndItemRuns) {
  using MarkedText::Run;
  using MarkedText::Style;
  // Of a link only its caption is kept, as an item run. A bracket that never closes becomes a
  // plain run of its own and the text after it another: neighbouring plain runs are not joined, so
  // the expected list ends in three of them.
  EXPECT_EQ(MarkedText::Runs(u"one **two** [three](https://x) [four"_s),
            (std::vector<Run>{{u"one "_s, Style::Plain},
                              {u"two"_s, Style::Bold},
                              {u" "_s, Style::Plain},
                              {u"three"_s, Style::Item},
                              {u" "_s, Style::Plain},
                              {u"["_s, Style::Plain},
                              {u"four"_s, Style::Plain}}));
  // Unclosed asterisks stay in the text as they were typed, but the run still breaks in front of
  // them.
  EXPECT_EQ(MarkedText::Runs(u"words **open end"_s),
            (std::vector<Run>{{u"words "_s, Style::Plain}, {u"**open end"_s, Style::Plain}}));
}

TEST_F(SettingsWindowTest, ValueHelpers) {
  // A folder that does not exist counts as empty, so a caller need not check for it first.
  EXPECT_EQ(SettingsValues::FolderBytes(data.filePath(u"nowhere"_s)), 0);
  EXPECT_EQ(SettingsValues::FolderBytes(data.path()), 0);
  WriteBytes(data.filePath(u"a/b/c.bin"_s), QByteArray(7, 'x'));
  WriteBytes(data.filePath(u"d.bin"_s), QByteArray(5, 'x'));
  // Subfolders are included: 7 bytes two levels down and 5 at the top make 12.
  EXPECT_EQ(SettingsValues::FolderBytes(data.path()), 12);
  const Strings strings = Strings::For(u"en"_s);
  // A code without an interface text is shown in capitals; de has a text, so its name must differ
  // from that form.
  EXPECT_EQ(SettingsValues::LanguageName(strings, u"xx"_s), u"XX"_s);
  EXPECT_NE(SettingsValues::LanguageName(strings, u"de"_s), u"DE"_s);
}

// The shown page's blocks, cards and row controls included, in page order.
QVariantList Flattened(const QVariantList& blocks) {
  QVariantList all;
  for (const QVariant& block : blocks) {
    const QVariantMap map = block.toMap();
    // The block itself goes in ahead of what it holds, so a row comes before its control and page
    // order is kept.
    all.append(map);
    if (map.contains(u"items"_s)) all.append(Flattened(map.value(u"items"_s).toList()));
    // A control is a single map, so it is wrapped in a list of one to go through the same walk.
    if (map.contains(u"control"_s)) all.append(Flattened({map.value(u"control"_s)}));
    // No check for the key is needed here: a missing side gives an empty list, and that ends the
    // recursion.
    for (const QString& side : {u"left"_s, u"right"_s}) all.append(Flattened(map.value(side).toList()));
  }
  return all;
}

// A block without a text adds an empty string, so this list is for asking whether a text is on the
// page, not for counting texts.
QStringList WindowTexts(const SettingsWindow& window) {
  QStringList texts;
  for (const QVariant& block : Flattened(window.Blocks())) texts << block.toMap().value(u"text"_s).toString();
  return texts;
}

// First in page order, nested blocks included; an empty map if the page has none of that kind.
QVariantMap First(const SettingsWindow& window, const QString& kind) {
  for (const QVariant& block : Flattened(window.Blocks())) {
    if (block.toMap().value(u"kind"_s) == kind) return block.toMap();
  }
  return {};
}

TEST_F(SettingsWindowTest, GeneralSectionLanguageListSavesOnlyAChange) {
  InterfaceLanguageStore store(data.filePath(u"interface-language.txt"_s));
  store.Save(u"ru"_s);
  auto window = Open(u"general"_s);
  const QVariantMap choice = First(*window, u"choice"_s);
  const QStringList codes = CoreBridge::InterfaceLanguages().Languages;
  // Position 0 of the list stands for following the system, so each language sits one place
  // further than in the codes: the first code is choice 1.
  EXPECT_EQ(choice.value(u"selected"_s).toInt(), codes.indexOf(u"ru"_s) + 1);
  const QString action = choice.value(u"action"_s).toString();
  window->act(action, codes.indexOf(u"ru"_s) + 1);
  EXPECT_FALSE(events.contains(u"language ru"_s)) << "the stored language again changes nothing";
  window->act(action, codes.indexOf(u"uk"_s) + 1);
  EXPECT_EQ(store.Load(), u"uk"_s);
  EXPECT_TRUE(events.contains(u"language uk"_s));
  // Going back to the system's language removes the file instead of storing a value, and the event
  // then carries an empty code. As contains compares whole entries, the bare “language ” below is
  // not met by “language uk”.
  window->act(action, 0);
  EXPECT_FALSE(QFile::exists(data.filePath(u"interface-language.txt"_s)));
  EXPECT_TRUE(events.contains(u"language "_s)) << "following the system's language";
}

TEST_F(SettingsWindowTest, GeneralSectionConsents) {
  const Strings strings = Strings::For(u"en"_s);
  const QString localQueue = strings.get_Item(u"windows.onboarding.usage.localQueue"_s);
  const QString openLog = strings.get_Item(u"settings.general.openLog"_s);
  auto window = Open(u"general"_s);
  EXPECT_TRUE(WindowTexts(*window).contains(localQueue)) << "not answered yet";
  EXPECT_FALSE(WindowTexts(*window).contains(openLog)) << "no report consent, no log";
  // Both answers are saved by separate stores while the window is open. Showing the section again,
  // though it is already the current one, builds the page anew and picks them up.
  UsageConsentStore(data.filePath(u"usage-consent.txt"_s)).Save(false);
  ReportConsentStore(data.filePath(u"report-consent.txt"_s), false).Save(true);
  window->Show(u"general"_s);
  EXPECT_FALSE(WindowTexts(*window).contains(localQueue));
  EXPECT_TRUE(WindowTexts(*window).contains(openLog));
  EXPECT_TRUE(window->Reveal(u"general"_s, u"reportConsent.toggle"_s));
  // The result tells whether the section has such a target, so a caller can notice a name that
  // leads nowhere.
  EXPECT_FALSE(window->Reveal(u"general"_s, u"nothing"_s));
}

TEST_F(SettingsWindowTest, RevealGlowsOneCardAtATime) {
  auto window = Open(u"dictation"_s);
  ASSERT_TRUE(window->Reveal(u"general"_s, u"reportConsent.toggle"_s));
  EXPECT_EQ(window->GlowingTarget(), QString()) << "the glow starts after the page is drawn";
  // Gives the event loop the turn in which the glow is set; before it, the page has been switched
  // but not marked.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->GlowingTarget(), u"reportConsent.toggle"_s);
}

// A recorder played key by key, as the window's page hands the events over.
struct Keys {
  // Only a reference: the recorder belongs to the window, which has to outlive this helper.
  ComboRecorder& recorder;
  void Down(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { recorder.KeyDown(key, modifiers.toInt()); }
  void Up(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { recorder.KeyUp(key, modifiers.toInt()); }
};

TEST_F(SettingsWindowTest, TheModesCardRecordsThePressModesCopyLastAndReportLastOnly) {
  auto window = Open(u"dictation"_s);
  for (const QString& role : {u"pushToTalk"_s, u"pushToTalkTranslated"_s, u"secretary"_s, u"secretaryTranslated"_s,
                              u"copyLastDictation"_s, u"reportLastDictation"_s}) {
    // A page without a recorder for a role gives null, and the role is printed so that a failure
    // inside the loop can be traced.
    EXPECT_NE(window->Recorder(role), nullptr) << role.toStdString();
  }
  // The plain hold key lives in the modes table; the old dictation combination changes nothing.
  EXPECT_EQ(window->Recorder(u"plainDictation"_s), nullptr);
}

TEST_F(SettingsWindowTest, KeyRecorderKeepsAComboWithAModifierAndClearsOnBackspace) {
  auto window = Open(u"dictation"_s);
  ComboRecorder& recorder = *window->Recorder(u"copyLastDictation"_s);
  Keys keys{recorder};
  recorder.Click();
  EXPECT_EQ(recorder.ButtonText(), window->Texts().get_Item(u"keyCombo.recordPrompt"_s));
  keys.Down(Qt::Key_J);
  EXPECT_TRUE(recorder.Listening()) << "a letter alone is ignored";
  // Tab is refused with a message but does not end the recording: the next keys are taken without
  // another click.
  keys.Down(Qt::Key_Tab);
  EXPECT_EQ(recorder.Message(), window->Texts().get_Item(u"keyCombo.unsupportedKey"_s));
  keys.Down(Qt::Key_Control, Qt::ControlModifier);
  keys.Down(Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
  keys.Down(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(recorder.Listening());
  // 74 is the key code stored for J. The modifiers add up: Ctrl alone is stored as 4 further down,
  // and Ctrl with Alt gives 6, which leaves 2 for Alt.
  EXPECT_EQ(Stored(*window, "comboForCopyLastDictation"), json({{"keyCode", 74}, {"modifiers", 6}}));
  // The combination was stored on the press, when listening had already ended. The release that
  // follows still belongs to the recording, and the true returned here keeps it from acting on the
  // page.
  EXPECT_TRUE(recorder.KeyUp(Qt::Key_J, 0)) << "the release of J is swallowed";

  recorder.Click();
  keys.Down(Qt::Key_F13, Qt::ControlModifier);
  EXPECT_EQ(Stored(*window, "comboForCopyLastDictation"), json({{"keyCode", 124}, {"modifiers", 4}}));
  recorder.Click();
  keys.Down(Qt::Key_Backspace);
  // A cleared combination is written as zeros and not left out, so it can be told from a key that
  // was never stored.
  EXPECT_EQ(Stored(*window, "comboForCopyLastDictation"), json({{"keyCode", 0}, {"modifiers", 0}}));
  EXPECT_EQ(recorder.ButtonText(), window->Texts().get_Item(u"keyCombo.notSet"_s));
  // In each of the three rounds the recording ends before the new combination is told, the
  // clearing by Backspace included.
  EXPECT_EQ(events, (QStringList{u"recording on"_s, u"recording off"_s, u"combo copyLastDictation"_s,
                                        u"recording on"_s, u"recording off"_s, u"combo copyLastDictation"_s,
                                        u"recording on"_s, u"recording off"_s, u"combo copyLastDictation"_s}));
}

TEST_F(SettingsWindowTest, PressActionRecorderTakesBareKeysAndOneModifier) {
  auto window = Open(u"dictation"_s);
  PressActionComboStore store(data.filePath(u"press-actions.json"_s));
  ComboRecorder& recorder = *window->Recorder(u"pushToTalkTranslated"_s);
  Keys keys{recorder};
  recorder.Click();
  keys.Down(Qt::Key_F8);
  keys.Up(Qt::Key_F8);
  // Asserted because the value is optional and is dereferenced on the next line.
  ASSERT_TRUE(store.Load().PushToTalkTranslated);
  EXPECT_EQ(*store.Load().PushToTalkTranslated, json({{"keyCode", 119}, {"modifiers", 0}}));
  recorder.Click();
  // A modifier pressed and released with nothing in between is a combination of its own: key code
  // 0 with 4 for Ctrl. It can be known only at the release, since until then another key could
  // still follow.
  keys.Down(Qt::Key_Control, Qt::ControlModifier);
  keys.Up(Qt::Key_Control);
  EXPECT_EQ(*store.Load().PushToTalkTranslated, json({{"keyCode", 0}, {"modifiers", 4}}));
  recorder.Click();
  // Two modifiers held together are more than this role accepts. The release brings the message,
  // nothing is stored, and the recorder goes on listening for another try.
  keys.Down(Qt::Key_Control, Qt::ControlModifier);
  keys.Down(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  keys.Up(Qt::Key_Shift, Qt::ControlModifier);
  EXPECT_EQ(recorder.Message(), window->Texts().get_Item(u"keyCombo.bareOnly"_s));
  EXPECT_TRUE(recorder.Listening());
  keys.Down(Qt::Key_Escape);
  EXPECT_FALSE(recorder.Listening());
  // The stored value is still that of the second recording, so neither the refused pair nor Escape
  // wrote anything.
  EXPECT_EQ(*store.Load().PushToTalkTranslated, json({{"keyCode", 0}, {"modifiers", 4}})) << "Escape changes nothing";
}

TEST_F(SettingsWindowTest, ConflictsWithOtherRolesAndOtherPrograms) {
  {
    // The subtitles' default start/stop combination is taken without a file.
    auto window = Open(u"dictation"_s);
    ComboRecorder& copy = *window->Recorder(u"copyLastDictation"_s);
    copy.Click();
    copy.KeyDown(Qt::Key_S, (Qt::ControlModifier | Qt::AltModifier).toInt());
    // The message is put together from three texts, with the name of the role that holds the
    // combination in the middle.
    EXPECT_EQ(copy.Message(), window->Texts().get_Item(u"keyCombo.conflictPrefix"_s) +
                                  window->Texts().get_Item(u"settings.hotkey.startStop"_s) +
                                  window->Texts().get_Item(u"keyCombo.conflictSuffix"_s));
  }
  PressActionComboStore store(data.filePath(u"press-actions.json"_s));
  // Saved before the second window opens: F8 without modifiers now belongs to another role, and
  // the same bare key is tried for pushToTalk below.
  store.Save(u"secretary"_s, json({{"keyCode", 119}, {"modifiers", 0}}));
  auto window = Open(u"dictation"_s);
  const Strings& texts = window->Texts();
  ComboRecorder& push = *window->Recorder(u"pushToTalk"_s);
  push.Click();
  push.KeyDown(Qt::Key_F8, 0);
  EXPECT_EQ(push.Message(), texts.get_Item(u"keyCombo.conflictPrefix"_s) + texts.get_Item(u"settings.hotkey.plain"_s) +
                                texts.get_Item(u"keyCombo.conflictSuffix"_s));
  EXPECT_FALSE(push.Listening());

  // Partners may share a combination with a modifier.
  store.Save(u"secretary"_s, json({{"keyCode", 32}, {"modifiers", 4}}));
  push.Click();
  // Key code 32 with modifiers 4 is Ctrl with Space, exactly what the partner role has just been
  // given. It is accepted here, while the bare F8 was refused above: it is the modifier that makes
  // sharing possible.
  push.KeyDown(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(push.Message(), QString());
  EXPECT_EQ(*store.Load().PushToTalk, json({{"keyCode", 32}, {"modifiers", 4}}));

  // Held by another program: refused; asked while the program's own combinations are away.
  bool listeningWhenAsked = false;
  // Captures the recorder and the flag by reference and runs inside the KeyDown below, so it sees
  // the recorder's state at the moment of the question.
  window->CanRegister = [&](const KeyCombo&) {
    listeningWhenAsked = push.Listening();
    return false;
  };
  push.Click();
  push.KeyDown(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
  // The question has to come while the recorder still listens. Once listening has ended, the
  // program's own combinations may be registered again and could be taken for another program's.
  EXPECT_TRUE(listeningWhenAsked);
  EXPECT_EQ(push.Message(), texts.get_Item(u"keyCombo.systemConflict"_s));
  // The refused combination leaves the earlier Ctrl with Space in place.
  EXPECT_EQ(*store.Load().PushToTalk, json({{"keyCode", 32}, {"modifiers", 4}}));

  // A Windows-key combination another program may hold is kept with a warning.
  window->CanRegister = [](const KeyCombo&) { return true; };
  // Registering succeeds, yet the combination is suspected: that case warns and stores, where a
  // failed registration refuses.
  window->MightConflict = [](const KeyCombo&) { return true; };
  push.Click();
  push.KeyDown(Qt::Key_Q, Qt::MetaModifier);
  EXPECT_EQ(push.Message(), texts.get_Item(u"keyCombo.systemConflictWarning"_s));
  // The third modifier value: 1 for the Windows key, beside 2 for Alt and 4 for Ctrl.
  EXPECT_EQ(*store.Load().PushToTalk, json({{"keyCode", 81}, {"modifiers", 1}}));
}

TEST_F(SettingsWindowTest, SubtitleMeetingAndHoverRecordersStoreTheirWay) {
  auto window = Open(u"recording"_s);
  ComboRecorder& startStop = *window->Recorder(u"startStop"_s);
  startStop.Click();
  startStop.KeyDown(Qt::Key_Backspace, 0);
  // Here an emptied combination loads as no value at all. That is not the same as having no file,
  // since then the default combination applies.
  EXPECT_EQ(StartStopComboStore(data.filePath(u"subtitle-hotkey.json"_s)).Load(), std::nullopt);
  ComboRecorder& meeting = *window->Recorder(u"meeting"_s);
  EXPECT_EQ(meeting.ButtonText(), ShortcutText::Label({77u, 6u}, false)) << "the default without a file";
  meeting.Click();
  meeting.KeyDown(Qt::Key_Backspace, 0);
  // The meeting combination is emptied the other way, with zeros, so each store has to be asked in
  // its own form.
  EXPECT_EQ(MeetingSettingsStore(data.filePath(u"meetings.json"_s)).Load().value("hotkey", json()),
            json({{"keyCode", 0}, {"modifiers", 0}}));

  // The hold recorder exists only while hover is switched on, so this comes before the section is
  // shown and the recorder fetched.
  window->RememberHover(u"isEnabled"_s, true);
  window->Show(u"translation"_s);
  ComboRecorder& hold = *window->Recorder(u"hover"_s);
  const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::AltModifier;
  hold.Click();
  hold.KeyDown(Qt::Key_Control, Qt::ControlModifier);
  hold.KeyDown(Qt::Key_Alt, held.toInt());
  // The letter is pressed and released with both modifiers held, but the hover settings keep only
  // the modifiers: 4 for Ctrl and 2 for Alt make 6.
  hold.KeyDown(Qt::Key_A, held.toInt());
  hold.KeyUp(Qt::Key_A, held.toInt());
  EXPECT_EQ(window->HoverLook().value("modifiers", json()), json(6));
  hold.Click();
  hold.KeyDown(Qt::Key_Backspace, 0);
  EXPECT_FALSE(hold.Listening());
  EXPECT_EQ(window->HoverLook().value("modifiers", json()), json(6)) << "a clear keeps the hold keys";
  // The recorder was used twice, but the attempt to clear changed nothing and so told nothing.
  EXPECT_EQ(events.filter(u"hover"_s).size(), 1);
  EXPECT_TRUE(events.contains(u"start/stop"_s));
  EXPECT_TRUE(events.contains(u"meeting"_s));
}

TEST_F(SettingsWindowTest, TheMeetingRecorderNeverReplacesMeetingSettingsItCannotRead) {
  const QString path = data.filePath(u"meetings.json"_s);
  MeetingSettingsStore store(path);
  store.SetOwnerName(u"Аня"_s);
  store.SetChosenFolder(u"/home/anya/meetings"_s);
  store.Declined(u"{\"app\":\"call\"}"_s);
  // The exact bytes are kept, so that even a rewrite with the same content in another layout would
  // be noticed.
  const QByteArray before = ReadBytes(path);
  auto window = Open(u"recording"_s);
  QStringList troubles;
  QObject::connect(window.get(), &ShellSettingsWindow::Trouble,
                   [&](const QString&, const QString& message) { troubles << message; });
  {
    // Blocked only inside these braces, so that the file can be read again for the comparison
    // below.
    const UnreadableFile blocked(path);
    // Goes through the window by the name of the role, the way the page reports its clicks and
    // keys, and not through the recorder object.
    window->recorderClicked(u"meeting"_s);
    window->recorderKeyDown(u"meeting"_s, Qt::Key_K, (Qt::ControlModifier | Qt::AltModifier).toInt());
  }
  // The combination shares its file with the other meeting settings. A save that went ahead
  // without having read them would write a file holding the new combination alone.
  EXPECT_EQ(ReadBytes(path), before) << "the owner's name, the folder and the refusals stay";
  EXPECT_EQ(troubles.size(), 1) << "the failed save is told";
  EXPECT_FALSE(events.contains(u"meeting"_s)) << "nothing to register again";
}

TEST_F(SettingsWindowTest, TheRecorderButtonHearsTheKeysPressedOnIt) {
  auto window = Open(u"dictation"_s);
  window->ShowWindow();
  QQuickItem* button = window->RecorderFor(u"reportLastDictation"_s);
  ASSERT_NE(button, nullptr);
  Click(button);
  QCoreApplication::processEvents();
  // Keys sent to a window go to the item with the active focus, so without it the events below
  // would miss the button.
  ASSERT_TRUE(button->hasActiveFocus());
  EXPECT_EQ(button->property("text").toString(), window->Texts().get_Item(u"keyCombo.recordPrompt"_s));
  const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::AltModifier;
  // The sequence a keyboard would produce: each event names the modifiers held at that time, and
  // the letter is released while both are still down.
  const struct {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
  } presses[] = {{QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier},
                 {QEvent::KeyPress, Qt::Key_Alt, held},
                 {QEvent::KeyPress, Qt::Key_E, held},
                 {QEvent::KeyRelease, Qt::Key_E, held}};
  for (const auto& press : presses) {
    QKeyEvent event(press.type, press.key, press.modifiers);
    // sendEvent delivers before it returns, so the result can be checked without running the event
    // loop.
    QGuiApplication::sendEvent(&window->Window(), &event);
  }
  EXPECT_EQ(Stored(*window, "comboForReportLastDictation"), json({{"keyCode", 69}, {"modifiers", 6}}));
  EXPECT_EQ(button->property("text").toString(), ShortcutText::Label({69u, 6u}, false));
}

// An item of the drawn page by name, where repeaters put their blocks.
QQuickItem* Drawn(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  // Walks the visual children. findChild follows QObject parents instead and does not reach each
  // item a repeater has placed in the page. Whether an item is visible is not asked, and the first
  // match in depth-first order wins.
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = Drawn(child, name)) return found;
  }
  return nullptr;
}

// The hover card's switch and its hold keys each carry their help; off, only the switch is drawn.
TEST_F(SettingsWindowTest, TheHoverCardsRowsCarryTheirHelp) {
  const auto helps = [](const SettingsWindow& window) {
    QStringList found;
    for (const QVariant& block : Flattened(window.Blocks())) {
      const QVariantMap map = block.toMap();
      // Blocks without a help are left out, and the label is joined to it, so a help that landed
      // on the wrong row does not match.
      if (map.contains(u"help"_s)) found << map.value(u"label"_s).toString() + u": "_s + map.value(u"help"_s).toString();
    }
    return found;
  };
  auto window = Open(u"translation"_s);
  const auto say = [&window](const char* key) { return window->Texts().get_Item(QString::fromLatin1(key)); };
  const QString toggle = say("settings.hover.toggleLabel") + u": "_s + say("settings.hover.explanation");
  const QString hold = say("settings.hover.holdHotkey") + u": "_s + say("settings.hover.holdClipboardHint");
  window->RememberHover(u"isEnabled"_s, false);
  // Shown again although it is the current section, so that the blocks below are built from the
  // changed setting.
  window->Show(u"translation"_s);
  // The keys of these texts begin with “settings.”, so a help that still contained its key in
  // place of its words would be found by this filter.
  EXPECT_EQ(helps(*window).filter(u"settings."_s).size(), 0) << "every help has its text";
  EXPECT_TRUE(helps(*window).contains(toggle));
  EXPECT_FALSE(helps(*window).contains(hold));
  window->RememberHover(u"isEnabled"_s, true);
  window->Show(u"translation"_s);
  EXPECT_TRUE(helps(*window).contains(toggle));
  EXPECT_TRUE(helps(*window).contains(hold));
}

// Wherever the my-languages card stands, its heading carries the help on downloads and details.
TEST_F(SettingsWindowTest, TheMyLanguagesHeadingCarriesItsHelpEverywhere) {
  const struct {
    const char16_t* section;
    // Null where the card stands on a section without a tab to choose.
    const char16_t* tab;
  } places[] = {{u"translation", nullptr}, {u"dictation", u"withTranslation"}, {u"recording", u"languages"}};
  auto window = Open(u"general"_s);
  const QString title = window->Texts().get_Item(u"translation.languages.title"_s);
  const QString help = window->Texts().get_Item(u"translation.languages.downloadsHint"_s);
  for (const auto& place : places) {
    const QString section = QString::fromUtf16(place.section);
    SCOPED_TRACE(section.toStdString());
    // The tab is chosen ahead of showing the section, so the page whose blocks are read is the one
    // that holds the card.
    if (place.tab) window->ChooseTab(section, QString::fromUtf16(place.tab));
    window->Show(section);
    QString found;
    for (const QVariant& block : Flattened(window->Blocks())) {
      if (block.toMap().value(u"text"_s).toString() == title) found = block.toMap().value(u"help"_s).toString();
    }
    // Only the beginning is compared, because the help goes on with more text after the hint on
    // downloads.
    EXPECT_TRUE(found.startsWith(help)) << found.toStdString();
  }
}

TEST_F(SettingsWindowTest, TranslationSectionHostsANewLanguagesCardEachTimeItIsShown) {
  auto window = Open(u"translation"_s);
  QQuickItem* place = Drawn(&window->View(), u"Host_myLanguages0"_s);
  ASSERT_NE(place, nullptr);
  ASSERT_EQ(place->childItems().size(), 1);
  // A QPointer turns null by itself when the item is deleted, which is how the test learns below
  // that the card was let go.
  QPointer<QQuickItem> card = place->childItems().front();
  EXPECT_NE(Drawn(card, u"Language_uk"_s), nullptr) << "the rows come from the window's languages";
  EXPECT_GT(place->height(), 0.0);
  EXPECT_EQ(card->width(), place->width());
  // One read of the catalogue for one card; the count at the end of the test shows that the second
  // card asked for its own.
  EXPECT_EQ(catalogReads, 1);

  // Another section lets the card go; coming back builds a new one over the same model.
  window->Show(u"general"_s);
  // Null directly after the switch, with no turn of the event loop in between: the card is gone as
  // soon as its section is left.
  EXPECT_TRUE(card.isNull());
  // Edited while no card exists, so the missing Ukrainian row further down can only come from a
  // card built over the present state of the model.
  languages->snapshot.Languages = {u"en"_s};
  languages->snapshot.Rows = {{u"en"_s, {}}};
  window->Show(u"translation"_s);
  QQuickItem* again = Drawn(&window->View(), u"Host_myLanguages0"_s);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Drawn(again, u"Language_uk"_s), nullptr);
  EXPECT_NE(Drawn(again, u"Language_en"_s), nullptr);
  EXPECT_EQ(catalogReads, 2);
}

// The hover switch redraws its own card: the languages card stays as it is and asks for no
// catalogue again.
TEST_F(SettingsWindowTest, TheHoverSwitchRedrawsItsCardAlone) {
  auto window = Open(u"translation"_s);
  const QPointer<QQuickItem> languagesCard = Drawn(&window->View(), u"Host_myLanguages0"_s)->childItems().front();
  const QString toggle = Strings::For(u"en"_s).get_Item(u"settings.hover.toggleLabel"_s);
  const QString hold = Strings::For(u"en"_s).get_Item(u"settings.hover.holdHotkey"_s);
  // Reads the blocks anew on every call, because the switch replaces them; an action taken from an
  // older map would belong to a row that is no longer shown.
  const auto rowOf = [&window](const QString& label) {
    for (const QVariant& block : Flattened(window->Blocks())) {
      if (block.toMap().value(u"label"_s).toString() == label) return block.toMap();
    }
    return QVariantMap();
  };
  ASSERT_FALSE(rowOf(hold).isEmpty());
  // The switch is the control inside the labelled row, so its action sits one map deeper than the
  // label.
  window->act(rowOf(toggle).value(u"control"_s).toMap().value(u"action"_s).toString(), false);
  EXPECT_TRUE(rowOf(hold).isEmpty()) << "the switched-off card has no key rows";
  EXPECT_TRUE(events.contains(u"hover"_s));
  // Still the one read from opening the page. A languages card built again would have asked for
  // the catalogue a second time.
  EXPECT_EQ(catalogReads, 1);
  EXPECT_FALSE(languagesCard.isNull()) << "the languages card was not built again";
  window->act(rowOf(toggle).value(u"control"_s).toMap().value(u"action"_s).toString(), true);
  EXPECT_FALSE(rowOf(hold).isEmpty());
  EXPECT_EQ(window->CurrentSection(), u"translation"_s);
}

// The rows of the pairs card, those whose label joins two language names, as one readable text.
std::string PairRows(const SettingsWindow& window) {
  QStringList rows;
  for (const QVariant& block : Flattened(window.Blocks())) {
    const QString label = block.toMap().value(u"label"_s).toString();
    // The arrow with its spaces marks a label made of two language names, which tells the pairs
    // from the other rows of the page.
    if (label.contains(u" → "_s)) rows << label;
  }
  return rows.join(u"; "_s).toStdString();
}

TEST_F(SettingsWindowTest, TranslationPairsJoinTheChosenLanguagesAndADownloadCanBeCancelled) {
  // One direction is ready by way of a third language and the other is being downloaded, so a
  // single page shows both statuses and exactly one cancel.
  languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"pivot"_s}, {{u"en"_s, u"uk"_s}, u"downloading"_s}};
  auto window = Open(u"dictionaries"_s);
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  const Strings strings = Strings::For(u"en"_s);
  const QString english = SettingsValues::LanguageName(strings, u"en"_s);
  const QString ukrainian = SettingsValues::LanguageName(strings, u"uk"_s);
  EXPECT_EQ(PairRows(*window), (ukrainian + u" → "_s + english + u"; "_s + english + u" → "_s + ukrainian).toStdString())
      << "only directions between the chosen languages, in the core's order";
  const QStringList texts = WindowTexts(*window);
  EXPECT_TRUE(texts.contains(u"Through English · "_s + strings.get_Item(u"translation.languages.ready"_s)));
  EXPECT_TRUE(texts.contains(strings.get_Item(u"translation.languages.downloading"_s)));
  EXPECT_FALSE(texts.contains(strings.get_Item(u"translation.details.noPairs"_s)));
  QString cancel;
  for (const QVariant& block : Flattened(window->Blocks())) {
    const QVariantMap map = block.toMap();
    if (map.value(u"text"_s) == strings.get_Item(u"translation.languages.cancel"_s)) cancel = map.value(u"action"_s).toString();
  }
  // The loop keeps the last action found; an empty one means the page offered no cancel at all.
  ASSERT_FALSE(cancel.isEmpty()) << "only the downloading pair offers cancel";
  // The downloading pair's row holds its status, small and in the hint colour, and the cancel.
  QVariantList line;
  for (const QVariant& block : Flattened(window->Blocks())) {
    if (block.toMap().value(u"label"_s) == english + u" → "_s + ukrainian) {
      line = block.toMap().value(u"control"_s).toMap().value(u"items"_s).toList();
    }
  }
  // Asserted before the entries are taken by index: the status comes first, the cancel after it.
  ASSERT_EQ(line.size(), 2);
  EXPECT_EQ(line[0].toMap().value(u"text"_s), strings.get_Item(u"translation.languages.downloading"_s));
  EXPECT_EQ(line[0].toMap().value(u"size"_s), 12);
  EXPECT_EQ(line[0].toMap().value(u"brush"_s), u"HintBrush"_s);
  EXPECT_EQ(line[1].toMap().value(u"action"_s), cancel);
  window->act(cancel, true);
  // Cancelling is asked of the model by language and not by direction: a single call for uk, and
  // none for en.
  EXPECT_EQ(languages->calls, (QStringList{u"cancel uk"_s}));
  EXPECT_EQ(window->SubTab(u"dictionaries"_s), u"translation"_s) << "cancelling keeps the tab";

  // A single language has no pair to show, only the hint.
  languages->snapshot.Languages = {u"en"_s};
  // The model was edited without telling of it, so the section is shown again to read it anew.
  window->Show(u"dictionaries"_s);
  EXPECT_EQ(PairRows(*window), "");
  EXPECT_TRUE(WindowTexts(*window).contains(strings.get_Item(u"translation.details.noPairs"_s)));
}

// While the tab is shown the pairs card follows the languages model, so a download that starts
// elsewhere offers its cancel at once; checking again reads the catalogue, then judges the languages.
TEST_F(SettingsWindowTest, ThePairsCardFollowsTheLanguagesAndChecksThemAgain) {
  // A pair that only needs its files has nothing to cancel yet, which gives the check below its
  // starting point.
  languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"needs"_s}};
  auto window = Open(u"dictionaries"_s);
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  const Strings& strings = window->Texts();
  const QString cancel = strings.get_Item(u"translation.languages.cancel"_s);
  EXPECT_FALSE(WindowTexts(*window).contains(cancel));
  languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"downloading"_s}};
  // The snapshot has to be changed before the signal, since the page reads the model in answer to
  // it; the events processed next let a queued redraw happen.
  Q_EMIT languages->Changed();
  QCoreApplication::processEvents();
  EXPECT_TRUE(WindowTexts(*window).contains(strings.get_Item(u"translation.languages.downloading"_s)));
  EXPECT_TRUE(WindowTexts(*window).contains(cancel));
  EXPECT_EQ(window->SubTab(u"dictionaries"_s), u"translation"_s);

  QString checkAgain;
  for (const QVariant& block : Flattened(window->Blocks())) {
    const QVariantMap map = block.toMap();
    if (map.value(u"text"_s) == strings.get_Item(u"settings.translation.readiness.checkAgain"_s)) {
      checkAgain = map.value(u"action"_s).toString();
    }
  }
  ASSERT_FALSE(checkAgain.isEmpty());
  window->act(checkAgain, true);
  // The count starts at 0 in each test, so this one read covers both the opening of the page and
  // the check.
  EXPECT_EQ(catalogReads, 1);
  EXPECT_EQ(languages->calls, QStringList{u"refresh"_s});
}

// A download's progress changes nothing the pairs card shows, so the page is not built again: it
// keeps its items and tells the shell nothing (no stored section, no model-update check); the end
// of the download changes the pair's kind, and its status follows.
TEST_F(SettingsWindowTest, ADownloadsProgressLeavesThePairsPageAsItIs) {
  languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"downloading"_s}, {{u"en"_s, u"uk"_s}, u"downloading"_s}};
  // The third value is the progress, the part the loop below changes while the kind stays the
  // same.
  languages->snapshot.Rows[u"uk"_s].Readiness = {u"downloading"_s, std::nullopt, 0.1, {}};
  auto window = Open(u"dictionaries"_s);
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  const Strings& strings = window->Texts();
  // Held in a std::function so that it can call itself by name. It wants a visible item, because
  // an old status that is merely hidden must not count as shown.
  const std::function<QQuickItem*(QQuickItem*, const QString&)> showing = [&](QQuickItem* item, const QString& text) {
    if (item->property("text").toString() == text && item->isVisible()) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = showing(child, text)) return found;
    }
    // The lambda's return type is deduced from its first return, a QQuickItem pointer. A bare
    // nullptr has a type of its own and would not compile beside it.
    return static_cast<QQuickItem*>(nullptr);
  };
  const QPointer<QQuickItem> status = showing(&window->View(), strings.get_Item(u"translation.languages.downloading"_s));
  ASSERT_NE(status, nullptr);
  // What was told up to here, opening the page included; the list has to be the same after all the
  // progress steps.
  const QStringList told = events;

  for (const double progress : {0.4, 0.8}) {
    languages->snapshot.Rows[u"uk"_s].Readiness.Progress = progress;
    languages->snapshot.Summary = languages->snapshot.Rows[u"uk"_s];
    Q_EMIT languages->Changed();
    QCoreApplication::processEvents();
    // processEvents does not carry out deletions put off with deleteLater here. Without this line
    // an item already replaced would still exist, and the check for a page built again would pass
    // wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(status.isNull()) << "the page was built again at " << progress;
    // Not just an item with the same text but the same object as before.
    EXPECT_EQ(showing(&window->View(), strings.get_Item(u"translation.languages.downloading"_s)), status.data());
  }
  EXPECT_EQ(events.join(u", "_s).toStdString(), told.join(u", "_s).toStdString());

  // The end of the download is a change of kind, and that does reach the page, unlike the progress
  // before it.
  languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"direct"_s}, {{u"en"_s, u"uk"_s}, u"direct"_s}};
  Q_EMIT languages->Changed();
  QCoreApplication::processEvents();
  const QString ready = strings.get_Item(u"translation.details.direct"_s) + u" · "_s + strings.get_Item(u"translation.languages.ready"_s);
  EXPECT_NE(showing(&window->View(), ready), nullptr);
  EXPECT_EQ(showing(&window->View(), strings.get_Item(u"translation.languages.downloading"_s)), nullptr);
}

// A pair that needs files downloads the models that serve it, then the languages are judged again;
// a pair no model serves does nothing at all.
TEST_F(SettingsWindowTest, APairThatNeedsFilesDownloadsTheModelsServingIt) {
  languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"needs"_s}, {{u"en"_s, u"uk"_s}, u"failed"_s}};
  // The first model serves uk to en, the pair that needs files. The second serves only de to uk,
  // so no model is listed for en to uk.
  languages->snapshot.ModelUsers = {{u"zle-en"_s, {{u"uk"_s, u"en"_s}}}, {u"en-zle"_s, {{u"de"_s, u"uk"_s}}}};
  auto window = Open(u"dictionaries"_s);
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  const QString caption = window->Texts().get_Item(u"translation.languages.downloadPair"_s);
  QStringList downloads;
  for (const QVariant& block : Flattened(window->Blocks())) {
    // Collected in page order, which follows the directions above: index 0 is uk to en, index 1 en
    // to uk.
    if (block.toMap().value(u"text"_s) == caption) downloads << block.toMap().value(u"action"_s).toString();
  }
  ASSERT_EQ(downloads.size(), 2) << "both the pair that needs files and the failed one offer it";
  window->act(downloads[0], true);
  // The order counts: judging the languages before the files were fetched would find the pair
  // still lacking them.
  EXPECT_EQ(languages->calls, (QStringList{u"prepare zle-en"_s, u"refresh"_s}));
  // Emptied so that the last check speaks of the second download alone.
  languages->calls.clear();
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  for (const QVariant& block : Flattened(window->Blocks())) {
    // Found anew because choosing the tab rebuilt the page. Each match overwrites the one before,
    // so the last remains, the one for en to uk.
    if (block.toMap().value(u"text"_s) == caption) downloads[1] = block.toMap().value(u"action"_s).toString();
  }
  window->act(downloads[1], true);
  EXPECT_EQ(languages->calls, QStringList()) << "no model serves en → uk";
}

// The hover delay's value is a quiet figure beside its slider, as the other small values of the window.
TEST_F(SettingsWindowTest, TheHoverDelayShowsItsValueQuietly) {
  auto window = Open(u"translation"_s);
  window->RememberHover(u"isEnabled"_s, true);
  window->Show(u"translation"_s);
  // Searched in two steps, because the name of the figure is general: the outer one finds the
  // delay's own control, the inner one looks only inside it.
  QQuickItem* value = Drawn(Drawn(&window->View(), u"Number_settleMilliseconds"_s), u"NumberValue"_s);
  ASSERT_NE(value, nullptr);
  QVariant version;
  // The expected colour is asked of the page itself, so the check holds whatever colour the brush
  // has at the time.
  QMetaObject::invokeMethod(&window->View(), "brush", Q_RETURN_ARG(QVariant, version), Q_ARG(QVariant, u"VersionBrush"_s));
  EXPECT_EQ(value->property("font").value<QFont>().pixelSize(), 12);
  EXPECT_EQ(value->property("color").value<QColor>(), version.value<QColor>());
  EXPECT_EQ(value->property("horizontalAlignment").toInt(), Qt::AlignRight);
  EXPECT_GE(value->width(), 70);
}

// The built-in translation model in the data folder while it lives.
struct InstalledBuiltInModel {
  // This path comes from the program's folders and not from the fixture's temporary one, so it
  // does not disappear with the test and has to be removed by hand.
  QString folder = AppFolders::get_TranslationModels() + u"/tc-big"_s;
  // An empty folder is enough to have the model listed. Its path ends in tc-big/zle-en@1, the id
  // under which the fixture's model keeps its two directions.
  InstalledBuiltInModel() { QDir().mkpath(folder + u"/zle-en@1"_s); }
  // Takes away the whole tc-big folder, not just the one model, so nothing else may rely on files
  // there while this object is in use.
  ~InstalledBuiltInModel() { QDir(folder).removeRecursively(); }
};

// A model file's row holds the pairs that use the model under its id, at the left of its size.
TEST_F(SettingsWindowTest, AModelFilesPairsStandUnderItsIdInsideItsRow) {
  // Created before the window, so the model is there when the page lists the files and stays until
  // the window is gone.
  const InstalledBuiltInModel installed;
  auto window = Open(u"dictionaries"_s);
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  const Strings& strings = window->Texts();
  // Both directions in the order in which the model lists them, Ukrainian to English first, joined
  // by a comma.
  const QString pairs = strings.get_Item(u"settings.translation.language.uk"_s) + u" → "_s +
                        strings.get_Item(u"settings.translation.language.en"_s) + u", "_s +
                        strings.get_Item(u"settings.translation.language.en"_s) + u" → "_s +
                        strings.get_Item(u"settings.translation.language.uk"_s);
  QQuickItem* detail = nullptr;
  for (QQuickItem* line : AllDrawnNamed(&window->View(), u"RowDetail"_s)) {
    // Other rows may have a detail line of the same name, so the right one is told by its text.
    if (line->isVisible() && line->property("text") == pairs) detail = line;
  }
  ASSERT_NE(detail, nullptr);
  // Climbs from the text to the row around it, stopping at the first parent of that name.
  // Searching for the size side inside this row alone proves that both stand in the same one.
  QQuickItem* row = detail;
  while (row != nullptr && row->objectName() != u"Row"_s) row = row->parentItem();
  ASSERT_NE(row, nullptr);
  const QQuickItem* bundled = nullptr;
  for (QQuickItem* shown : AllDrawnNamed(row, u"Shown"_s)) {
    if (shown->property("text") == strings.get_Item(u"translation.files.bundled"_s)) bundled = shown;
  }
  ASSERT_NE(bundled, nullptr) << "the size side of the same row";
  // Brings the line into the row's own coordinates, where the row reaches from 0 to its height.
  // Half a pixel is allowed for fractional positions.
  const QRectF line = detail->mapRectToItem(row, QRectF(0, 0, detail->width(), detail->height()));
  EXPECT_LE(line.bottom(), row->height() + 0.5) << "inside the row, not under it";
  // The right end of the pairs must not pass the left edge of the size side, or the two would
  // overlap.
  EXPECT_LE(line.right(), bundled->mapToItem(row, QPointF(0, 0)).x()) << "in the left column";
  EXPECT_EQ(detail->property("font").value<QFont>().pixelSize(), 12);
}

// The clean-up offers the models no pair uses and, once confirmed, deletes those still unused.
TEST_F(SettingsWindowTest, TheModelFilesCardCleansUpUnusedModelsAfterAsking) {
  auto window = Open(u"dictionaries"_s);
  window->ChooseTab(u"dictionaries"_s, u"translation"_s);
  const Strings& strings = window->Texts();
  const auto cleanUp = [&window, &strings] {
    for (const QVariant& block : Flattened(window->Blocks())) {
      // The caption holds a place for the size, marked by a percent sign. Only the part before it
      // is compared, so the button is found whatever size it shows.
      if (block.toMap().value(u"text"_s).toString().startsWith(strings.get_Item(u"translation.files.cleanup"_s).section(u'%', 0, 0))) {
        return block.toMap().value(u"action"_s).toString();
      }
    }
    return QString();
  };
  // Also shows that the lookup gives an empty string when there is no such button, which the calls
  // to act below must not be given.
  EXPECT_EQ(cleanUp(), QString()) << "nothing unused, nothing offered";
  languages->unused = {u"opus/de-en"_s};
  window->Show(u"dictionaries"_s);
  // The unused model has no files on disk, so the size to be freed is 0, in the spelling used for
  // the caption and the question alike.
  const QString size = ByteSize::Spell(0);
  EXPECT_TRUE(WindowTexts(*window).contains(strings.get_Item(u"translation.files.cleanup"_s).arg(size)));
  window->act(cleanUp(), true);
  // Compared after the first click alone, so exactly one question was asked, and it named the
  // size.
  EXPECT_EQ(asked, QStringList{strings.get_Item(u"translation.languages.cleanupTitle"_s) + u": "_s +
                               strings.get_Item(u"translation.files.cleanupMessage"_s).arg(size)});
  EXPECT_EQ(languages->calls, QStringList()) << "declined";
  // The same window is used again: the answer is read only when the question is put.
  confirms = true;
  window->act(cleanUp(), true);
  EXPECT_EQ(languages->calls, QStringList{u"delete opus/de-en"_s});
}

TEST_F(SettingsWindowTest, EverySectionDrawsInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  // The press combinations as the program's first start seeds them from the dictation defaults.
  const json defaults = json::parse(DictationSettingsStore::Defaults(false).toStdString());
  // Written before the first window opens, so every language draws the recorders with these
  // combinations.
  PressActionComboStore(data.filePath(u"press-actions.json"_s))
      .MigrateFrom(defaults.at("comboForPlainDictation"), defaults.at("comboForTranslatedDictation"));
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    auto window = Open(u"general"_s, language);
    for (const char* name : {"TitleText", "Sidebar", "Body", "Brand", "Owner"}) {
      // These are fixed parts of the window, so a search by QObject parents reaches them; items
      // made by repeaters are looked up with Drawn instead.
      EXPECT_NE(window->View().findChild<QQuickItem*>(QString::fromLatin1(name)), nullptr) << name;
    }
    // Every sidebar caption keeps its entry's padding of 12 on the right.
    int captions = 0;
    for (QQuickItem* row : window->View().findChild<QQuickItem*>(u"Sidebar"_s)->childItems()) {
      // An entry is the last child of its row, so whatever stands before it in the row is not
      // taken for the entry.
      QQuickItem* entry = row->childItems().isEmpty() ? nullptr : row->childItems().back();
      const QQuickItem* caption = entry != nullptr ? Drawn(entry, u"SidebarCaption"_s) : nullptr;
      // Some children of the sidebar are no entries and have no caption. The count made after this
      // line is checked below, so that skipping them all cannot pass for success.
      if (caption == nullptr) continue;
      ++captions;
      // Measured by the width of the written text, not of its item, and from the entry's left
      // edge. In an entry 200 wide, the text may end at 188, with half a pixel to spare.
      const qreal right = caption->mapToItem(entry, QPointF(caption->property("contentWidth").toReal(), 0)).x();
      EXPECT_LE(right, entry->width() - 12 + 0.5) << caption->property("text").toString().toStdString() << " in " << language.toStdString();
    }
    EXPECT_GT(captions, 0);
    // The smart keyboard is not offered here: its section draws in its own test.
    for (const auto& section : window->VisibleSections()) {
      window->Show(section.Section);
      // Asserted because an unknown section falls back to the first one, whose picture would then
      // be saved under the wrong name.
      ASSERT_EQ(window->CurrentSection(), section.Section);
      const QImage image = window->Window().grabWindow();
      ASSERT_FALSE(image.isNull());
      EXPECT_TRUE(image.save(folder + u'/' + section.Section + u'-' + language + u".png"_s));
      // The rest of the loop is about the languages card and applies to this section alone.
      if (section.Section != u"translation"_s) continue;
      // The total line of the languages card carries its value after the label.
      const QQuickItem* total = Drawn(&window->View(), u"Total"_s);
      ASSERT_NE(total, nullptr);
      EXPECT_EQ(total->property("text").toString().toStdString(),
                Strings::For(language).get_Item(u"translation.languages.ready"_s).toStdString());
    }
    // One pair offers its download, the other its cancel, beside their statuses; the built-in model
    // lists the pairs it serves.
    languages->snapshot.DirectionKinds = {{{u"uk"_s, u"en"_s}, u"needs"_s}, {{u"en"_s, u"uk"_s}, u"downloading"_s}};
    // Made after the sections were drawn and removed at the end of each round, so the next
    // language starts without the model folder. The edited directions, in contrast, stay in the
    // shared model for the following rounds.
    const InstalledBuiltInModel installed;
    window->ChooseTab(u"dictionaries"_s, u"translation"_s);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/dictionaries-translation-"_s + language + u".png"_s));
  }
}

}  // namespace

#include "settings_window_test.moc"
