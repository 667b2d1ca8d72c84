// The settings window's about section: the version, the self-update row's states, the reset of
// every setting with the events that follow it, and the program log behind report consent.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>
#include <QtCore/QStringListModel>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Windows/MachineFacts.h"
#include "Settings/settings_blocks.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// The program log is written only with the program's consent: given for the scope's life, on a
// fresh log.
class LogWritten {
 public:
  // The consent in force is read into before_ first, because the Save(true) below overwrites it.
  // The log is started fresh after the consent is given, so lines from an earlier test don't
  // count.
  LogWritten() : before_(ReportConsentStore().Load()) {
    ReportConsentStore().Save(true);
    AppLog::StartFresh();
  }
  // Puts back the consent found at the start, so a program whose consent was off is off again
  // after the scope. An early return from a failed ASSERT comes through here too.
  ~LogWritten() { ReportConsentStore().Save(before_); }
  // A copy would restore the consent a second time, possibly in the middle of another scope.
  LogWritten(const LogWritten&) = delete;
  LogWritten& operator=(const LogWritten&) = delete;

 private:
  bool before_;
};

// Opens the window over a temporary folder and writes down what it asks and tells, in order, in
// one list. The tests compare that whole list, so a missing, extra or swapped event fails them.
class SettingsAboutTest : public ::testing::Test {
 protected:
  // Runs after the test body, where the windows are locals, so QML warnings from their destruction
  // are counted too.
  void TearDown() override { EXPECT_EQ(warnings.Text().toStdString(), std::string()); }

  // The callbacks and connections hold the fixture's address, so the window must die before the
  // fixture does. Events are recorded from here on; what the constructor itself emits comes before
  // the connections.
  std::unique_ptr<SettingsWindow> Open() {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    places.Updater = &updater;
    // The event is noted before the throw, so a failed reset still leaves "reset" in the list.
    // Both flags are read at the time of the call, so a test may change them while the window is
    // open.
    places.ResetSettings = [this] {
      events << u"reset"_s;
      if (resetFails) throw StoreException(StoreFailure::Io, "disk gone");
      return loginOff;
    };
    // Says yes to every question. With no co_await inside, the task is finished when the call
    // returns, which lets the tests read the events right after act() without running the event
    // loop.
    places.Confirm = [this](QString title, QString, QString) -> QCoro::Task<bool> {
      events << u"asked "_s + title;
      co_return true;
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(u"en"_s), u"about"_s, std::move(places));
    QObject::connect(window.get(), &ShellSettingsWindow::ComboChanged, [this](const QString& role) { events << role; });
    // Makes a slot that appends a fixed name. It captures the pointer, not the text, so it must be
    // given string literals, which live as long as the program.
    const auto note = [this](const char* what) { return [this, what] { events << QString::fromLatin1(what); }; };
    QObject::connect(window.get(), &ShellSettingsWindow::StartStopChanged, note("start/stop"));
    QObject::connect(window.get(), &ShellSettingsWindow::MeetingHotkeyChanged, note("meeting"));
    QObject::connect(window.get(), &ShellSettingsWindow::HoverChanged, note("hover"));
    QObject::connect(window.get(), &ShellSettingsWindow::RecognitionThreadsChanged, note("threads"));
    // The quotes make an empty code visible: it is recorded as language "".
    QObject::connect(window.get(), &ShellSettingsWindow::InterfaceLanguageChanged,
                     [this](const QString& code) { events << u"language \""_s + code + u"\""_s; });
    QObject::connect(window.get(), &ShellSettingsWindow::AutoKeyboardEnabledChanged,
                     [this](bool on) { events << (on ? u"keyboard on"_s : u"keyboard off"_s); });
    QObject::connect(window.get(), &ShellSettingsWindow::Trouble, [this](const QString&, const QString& message) { events << u"trouble "_s + message; });
    return window;
  }

  // The view's logLines property must hold a QStringListModel, since the cast's result is used
  // directly.
  static QStringList ShownLogLines(SettingsWindow& window) {
    return qobject_cast<QStringListModel*>(window.View().property("logLines").value<QObject*>())->stringList();
  }

  // Gives the first block, in page order, whose member equals the value. With no match the map is
  // empty, and reading an action from it gives an empty string.
  static QVariantMap Find(const SettingsWindow& window, const QString& key, const QVariant& value) {
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      if (block.toMap().value(key) == value) return block.toMap();
    }
    return {};
  }

  // Runs the waiting events before reading, so a repaint that Publish() left in the queue is
  // already in the result.
  static QVariantMap SelfUpdate(SettingsWindow& window) {
    QCoreApplication::processEvents();
    return window.View().property("selfUpdate").toMap();
  }

  QmlWarnings warnings;
  QTemporaryDir data;
  // The options take their path from data, so data must stay declared above this member. The first
  // test opens a second store on the same app-update.json to see what the window wrote.
  AppUpdater updater{[this] {
    AppUpdater::Options options;
    options.Settings = AppUpdateSettingsStore(data.filePath(u"app-update.json"_s));
    return options;
  }()};
  QStringList events;
  // The answer of ResetSettings. False is what brings up the closing question that start at login
  // stays on.
  bool loginOff = true;
  // Makes ResetSettings throw a StoreException, whose text "disk gone" is then expected in the
  // Trouble event.
  bool resetFails = false;
};

// Walks one window through the updater's phases, then leaves the section and comes back, so the
// row is tested both while it is shown and while it is not.
TEST_F(SettingsAboutTest, TheVersionAndTheSelfUpdateRowFollowTheUpdater) {
  auto window = Open();
  const QVariantMap version = Find(*window, u"label"_s, window->Texts().get_Item(u"window.settings.title"_s));
  // Without a version the text is empty, not a bare "v ".
  const QString expected = MachineFacts::AppVersion().isEmpty() ? QString() : u"v "_s + MachineFacts::AppVersion();
  EXPECT_EQ(version.value(u"control"_s).toMap().value(u"text"_s).toString(), expected);
  // An empty version passes. "v 2.1.0" passes, while "v 2.1.0+abc" would fail, as the part from
  // the plus sign must not be shown.
  EXPECT_FALSE(expected.startsWith(u"v "_s) && expected.contains(u'+')) << "build metadata is cut";

  const auto say = [&window](const char* key) { return window->Texts().get_Item(QString::fromLatin1(key)); };
  // The button is disabled while a check or an install runs, and it turns into the install button
  // for Available. An Available without an offer has no version to name, so its status is empty.
  // Failed shows the text of the given key, or the general failure text when the key is empty.
  const struct {
    UpdatePhase phase;
    std::optional<UpdateOffer> offer;
    QString key;
    QString caption;
    bool enabled;
    QString status;
  } cases[] = {
      {UpdatePhase::Idle, std::nullopt, QString(), say("settings.about.checkForUpdates"), true, QString()},
      {UpdatePhase::Checking, std::nullopt, QString(), say("settings.about.checkForUpdates"), false, say("settings.about.checking")},
      {UpdatePhase::UpToDate, std::nullopt, QString(), say("settings.about.checkForUpdates"), true, say("settings.about.upToDate")},
      {UpdatePhase::Available, UpdateOffer{u"2.1.0"_s}, QString(), say("settings.about.install"), true, u"Version 2.1.0 is available"_s},
      {UpdatePhase::Available, std::nullopt, QString(), say("settings.about.install"), true, QString()},
      {UpdatePhase::Installing, std::nullopt, QString(), say("settings.about.checkForUpdates"), false, say("settings.about.installing")},
      {UpdatePhase::Failed, std::nullopt, QString(), say("settings.about.checkForUpdates"), true, say("settings.about.checkFailed")},
      {UpdatePhase::Failed, std::nullopt, u"downloads.failure.network"_s, say("settings.about.checkForUpdates"), true,
       say("downloads.failure.network")},
  };
  // The cases run on one window, so each also proves that the state before it is cleared:
  // Available without an offer comes right after the 2.1.0 one and must lose its version text.
  for (const auto& c : cases) {
    updater.Publish(c.phase, c.offer, c.key);
    const QVariantMap row = SelfUpdate(*window);
    // The phase is printed as a number on failure. Available and Failed stand in the table twice,
    // so for them the compared texts tell which case it was.
    EXPECT_EQ(row.value(u"caption"_s).toString(), c.caption) << static_cast<int>(c.phase);
    EXPECT_EQ(row.value(u"enabled"_s).toBool(), c.enabled) << static_cast<int>(c.phase);
    EXPECT_EQ(row.value(u"status"_s).toString(), c.status) << static_cast<int>(c.phase);
  }

  // Another section stops the repaints.
  window->Show(u"general"_s);
  // The last case was Failed, with the button enabled. Checking would disable it, so a button
  // still enabled below shows that the hidden row was left alone.
  updater.Publish(UpdatePhase::Checking, std::nullopt, QString());
  EXPECT_TRUE(SelfUpdate(*window).value(u"enabled"_s).toBool());

  window->Show(u"about"_s);
  const QVariantMap automatic = Find(*window, u"name"_s, say("settings.about.autoCheck"));
  // The switch is found by its name and turned off through its action. The check reads a new store
  // on the same path, so the choice has to have reached the file.
  window->act(automatic.value(u"action"_s).toString(), false);
  EXPECT_FALSE(AppUpdateSettingsStore(data.filePath(u"app-update.json"_s)).AutomaticallyChecks());
}

// Covers the order of the whole reset: the question, the reset itself, the five combination roles,
// the other change signals, and the notice about start at login at the very end.
TEST_F(SettingsAboutTest, TheResetTellsTheShellEverythingAndSaysWhenStartAtLoginStayedOn) {
  loginOff = false;
  auto window = Open();
  window->act(Find(*window, u"text"_s, window->Texts().get_Item(u"settings.maintenance.reset"_s)).value(u"action"_s).toString(), true);
  // The roles come from ComboChanged and the rest from the signals connected in Open(). The empty
  // language code stands in the list as language "". The last question is there because loginOff
  // is false.
  EXPECT_EQ(events, (QStringList{u"asked Reset all settings?"_s, u"reset"_s, u"plainDictation"_s, u"translatedDictation"_s,
                                 u"reportLastDictation"_s, u"copyLastDictation"_s, u"promptDictation"_s, u"start/stop"_s,
                                 u"meeting"_s, u"hover"_s, u"threads"_s, u"language \"\""_s, u"keyboard on"_s,
                                 u"asked Start at login stays on"_s}));

  // A failed reset tells only of the failure.
  events.clear();
  // loginOff is still false here, yet the second question must not come: after the exception the
  // window tells its message and stops, with no change signal sent.
  resetFails = true;
  window->act(Find(*window, u"text"_s, window->Texts().get_Item(u"settings.maintenance.reset"_s)).value(u"action"_s).toString(), true);
  EXPECT_EQ(events, (QStringList{u"asked Reset all settings?"_s, u"reset"_s, u"trouble disk gone"_s}));
}

// The window is opened before the consent is stored, so OpenLog() has to notice a consent given
// while the window is open.
TEST_F(SettingsAboutTest, TheLogShowsItsNewestPageOnlyWithReportConsent) {
  auto window = Open();
  // The data folder is new and holds no consent file yet, so the section has no log block.
  EXPECT_TRUE(Find(*window, u"kind"_s, u"log"_s).isEmpty());
  ReportConsentStore(data.filePath(u"report-consent.txt"_s), false).Save(true);
  window->OpenLog();
  EXPECT_EQ(window->CurrentSection(), u"about"_s);
  ASSERT_FALSE(Find(*window, u"kind"_s, u"log"_s).isEmpty());
  const QVariantMap log = window->View().property("log").toMap();
  EXPECT_TRUE(log.value(u"open"_s).toBool());
  QStringList expected;
  // The expected lines come from the core's own first page of the same log. A page without "lines"
  // counts as empty, so the comparison also holds for an empty log.
  for (const auto& line : CoreBridge::DebugLogPage(AppLog::Snapshot(), 0).value("lines", nlohmann::json::array())) {
    expected << QString::fromStdString(line.get<std::string>());
  }
  EXPECT_EQ(ShownLogLines(*window), expected);
  // A page holds at most 100 lines, the size the paging test below relies on.
  EXPECT_LE(expected.size(), 100);
}

// Two consents are at work: the one in the data folder makes the window show the log, and
// LogWritten gives the program's own, without which the notes below would not be written.
TEST_F(SettingsAboutTest, TheLogLoadsItsNextPageInPlaceFoldsAndStartsFoldedOnTheNextVisit) {
  ReportConsentStore(data.filePath(u"report-consent.txt"_s), false).Save(true);
  const LogWritten written;
  // 250 lines are more than two pages of 100, so the second load brings exactly 200 and is not cut
  // short by the end of the log.
  for (int line = 0; line < 250; ++line) AppLog::Note(u"настройки: строка "_s + QString::number(line));
  auto window = Open();
  // The scroll end is reckoned from the list's height, so the window gets a fixed size before the
  // log is laid out.
  window->Window().resize(980, 900);
  window->OpenLog();
  QCoreApplication::processEvents();
  QQuickItem* list = DrawnNamed(&window->View(), u"LogLines"_s);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ShownLogLines(*window).size(), 100);
  // Scrolled to its end, the list loads the next page and stays where it was scrolled to.
  const double end = list->property("contentHeight").toDouble() - list->height();
  // The end is the content's height less the list's own: 2000 of content in a list 600 high would
  // give 1400.
  list->setProperty("contentY", end);
  QCoreApplication::processEvents();
  EXPECT_EQ(ShownLogLines(*window).size(), 200);
  // The added page makes the content longer, so the old end is now in the middle. The position
  // must not jump to the new end or back to the top.
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), end);

  // The header folds the section and opens it again on the same lines.
  const auto toggle = [&window] {
    // The name "open" has two meanings: in the log block it is the action that folds or unfolds,
    // in the view's log map it is the present state.
    window->act(Find(*window, u"kind"_s, u"log"_s).value(u"open"_s).toString(), true);
    return window->View().property("log").toMap().value(u"open"_s).toBool();
  };
  const QStringList shown = ShownLogLines(*window);
  EXPECT_FALSE(toggle());
  EXPECT_TRUE(toggle());
  // Compares just the lines seen before folding, so lines that follow them would not fail the
  // test.
  EXPECT_EQ(ShownLogLines(*window).mid(0, shown.size()), shown) << "the view kept its lines";

  // The log is open at this point, after the second toggle, so the folded state found below comes
  // from leaving and returning.
  window->Show(u"general"_s);
  window->Show(u"about"_s);
  EXPECT_FALSE(window->View().property("log").toMap().value(u"open"_s).toBool()) << "a new visit starts folded";
}

// Builds its windows itself, as Open() knows only English. Data folder and updater are shared by
// the three rounds.
TEST_F(SettingsAboutTest, AnOfferAndTheOpenLogDrawInEachLanguage) {
  ReportConsentStore(data.filePath(u"report-consent.txt"_s), false).Save(true);
  const LogWritten written;
  AppLog::Note(u"настройки: снимок журнала"_s);
  // Published before a window exists, so each window must pick up the updater's present state when
  // it opens.
  updater.Publish(UpdatePhase::Available, UpdateOffer{u"2.1.0"_s}, QString());
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    places.Updater = &updater;
    SettingsWindow window(Strings::For(language), u"about"_s, std::move(places));
    window.Window().resize(980, 900);
    // Shown, as the user's window is: its page is laid out before the log is scrolled into view.
    window.Window().show();
    QCoreApplication::processEvents();
    window.OpenLog();
    QCoreApplication::processEvents();
    EXPECT_EQ(SelfUpdate(window).value(u"caption"_s).toString(), window.Texts().get_Item(u"settings.about.install"_s));
    EXPECT_TRUE(window.Window().grabWindow().save(folder + u"/about-offerAndLog-"_s + language + u".png"_s));
    QQuickItem* lines = DrawnNamed(&window.View(), u"LogLines"_s);
    // A missing list ends the whole test here, and the languages after it are not drawn.
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(ShownLogLines(window).isEmpty());
    // The list's rectangle is carried over to window coordinates, so the scroll position of the
    // page counts: a list drawn below the fold has its bottom beyond 900 and fails.
    EXPECT_LE(lines->mapRectToScene(lines->boundingRect()).bottom(), window.Window().height()) << "the log's lines are in view";
  }
}

}  // namespace
