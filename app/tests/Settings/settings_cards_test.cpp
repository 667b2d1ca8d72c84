// The settings window's small cards: the recognition thread count, the local model's keep time and
// the meeting audio card with its folder question; drawn offscreen in each interface language
// ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoro/QCoroSignal>

#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Translation/TermJudgeModelInstaller.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// Holds the term judge's fake download until the test lets it go.
class DownloadGate : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void Opened();
};

// Gives the same record, marked "offline" and false, whatever it is asked, so a PelkoHttp built on
// it is never told that it may go.
class NothingGoesOut : public PelkoHttp::IAdmission {
 public:
  CoreBridge::NetworkAdmissionRecord MayGo(const QString&) override { return {QStringLiteral("offline"), false}; }
};

// Googletest builds this fixture anew for each test, so the folder, the asked questions and the
// counters start empty. The windows are locals of the test bodies. Their callbacks capture the
// fixture, so a window must not outlive it.
class SettingsCardsTest : public ::testing::Test {
 protected:
  // Runs after the test body has returned and its local window is gone, so QML warnings raised
  // while a window closes count as well.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<SettingsWindow> Open(const QString& section, const QString& tab, const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    // Lent, not handed over: the fixture keeps the installer, which therefore outlives the window
    // that points to it.
    places.TermJudge = &judge;
    // The local language models' catalogue is never asked for here.
    places.Http = [] { return std::make_shared<PelkoHttp>(std::make_shared<NothingGoesOut>()); };
    // Answers without suspending, so a press that leads to the question can be checked right after
    // act() returns, with no event loop run. An empty "picked" plays the user who cancels. The
    // titles gathered in "asked" show both that the question came and how it was worded.
    places.AskFolder = [this](QString title) -> QCoro::Task<std::optional<QString>> {
      asked << title;
      co_return std::optional<QString>(picked);
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), section, std::move(places));
    // There is no receiver object here, so the connection lasts as long as the window, its sender.
    QObject::connect(window.get(), &ShellSettingsWindow::RecognitionThreadsChanged, [this] { ++threadChanges; });
    window->ChooseTab(section, tab);
    return window;
  }

  // Returns a copy of the first block of that kind in page order, or an empty map when there is
  // none. The copy does not follow the page: after a press, call this again to see the new state.
  static QVariantMap First(const SettingsWindow& window, const QString& kind) {
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      if (block.toMap().value(u"kind"_s) == kind) return block.toMap();
    }
    return {};
  }

  // Blocks without a text add an empty string, so the list suits contains() and not counting.
  static QStringList Texts(const SettingsWindow& window) {
    QStringList texts;
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) texts << block.toMap().value(u"text"_s).toString();
    return texts;
  }

  // Parses with exceptions turned off: malformed content becomes a discarded value rather than a
  // parse error thrown from here.
  json Stored(const char* name) const {
    return json::parse(ReadBytes(data.filePath(QString::fromLatin1(name))).toStdString(), nullptr, false);
  }

  // Builds a store over the same file at each call, so a check does not lean on an object made
  // before the window wrote.
  MeetingSettingsStore Meetings() const { return MeetingSettingsStore(data.filePath(u"meetings.json"_s)); }

  QmlWarnings warnings;
  QTemporaryDir data;
  QStringList asked;
  // Empty until a test sets it, which stands for a cancelled folder question.
  std::optional<QString> picked;
  int threadChanges = 0;
  DownloadGate gate;
  // Must stay below "data" and "gate": its folder comes from the first and its download waits on
  // the second. Members are destroyed in reverse order, so the installer also goes before both.
  // The last argument takes the place of the real download and writes no file.
  TermJudgeModelInstaller judge{data.filePath(u"term-judge"_s),
                                json{{"id", "term-judge-v1"},
                                     {"files", {{{"name", "judge.gguf"}, {"sha256", std::string(64, 'a')}, {"bytes", 10}}}},
                                     {"originalURL", "https://models.example/Maker/Judge-1B/"},
                                     {"sourceRevision", std::string(40, 'c')},
                                     {"license", "Apache-2.0"},
                                     {"sourceURL", "https://models.example/judge/"}},
                                [this](QString, PinnedModelManifest, ModelDownload::Progress progress,
                                       CancellationToken cancel) -> QCoro::Task<> {
                                  progress(5);
                                  // Suspends until the signal comes. A signal is not remembered,
                                  // so a test has to emit it after the download has got this far;
                                  // an earlier one would leave the coroutine waiting.
                                  co_await qCoro(&gate, &DownloadGate::Opened);
                                  // Turns a cancel asked for during the wait into an exception.
                                  // Without it the coroutine would return normally, like a
                                  // download that ran to its end.
                                  cancel.ThrowIfCancellationRequested();
                                }};
};

TEST_F(SettingsCardsTest, TheThreadListRunsToTheProcessorCountAndSavesTheChoice) {
  WriteBytes(data.filePath(u"recognition-threads.json"_s), R"({"threads":999})");
  auto window = Open(u"dictionaries"_s, u"recognition"_s);
  const QVariantMap choice = First(*window, u"choice"_s);
  // The same lower bound of one keeps the expected list from being empty, whatever the system
  // reports.
  const int processors = std::max(1, QThread::idealThreadCount());
  ASSERT_EQ(choice.value(u"items"_s).toStringList().size(), processors);
  // The index counts from zero while the entries count from one: with 8 processors the stored 999
  // shows as entry 8, at index 7.
  EXPECT_EQ(choice.value(u"selected"_s).toInt(), processors - 1) << "a count above the processors shows as the largest";
  // Index 0 is the entry for one thread, hence the 1 expected in the file and not a 0.
  window->act(choice.value(u"action"_s).toString(), 0);
  EXPECT_EQ(Stored("recognition-threads.json"), json({{"threads", 1}}));
  EXPECT_EQ(threadChanges, 1);
}

TEST_F(SettingsCardsTest, TheKeepTimeSliderWritesEveryWholeMinute) {
  auto window = Open(u"dictionaries"_s, u"localAI"_s);
  const QVariantMap slider = First(*window, u"number"_s);
  EXPECT_EQ(slider.value(u"minimum"_s).toDouble(), 2.0);
  EXPECT_EQ(slider.value(u"maximum"_s).toDouble(), 30.0);
  // The data folder is fresh and nothing was stored, so 15 is the value the window starts from by
  // itself.
  EXPECT_EQ(slider.value(u"value"_s).toDouble(), 15.0);
  window->act(slider.value(u"action"_s).toString(), 7.0);
  // The fallback is a null, which differs from 7, so an absent key fails the check. JSON numbers
  // compare by value: 7 and 7.0 would both pass.
  EXPECT_EQ(Stored("local-model-keep.json").value("localModelKeepMinutes", json()), json(7));
}

TEST_F(SettingsCardsTest, TheTermJudgeCardFollowsItsDownloadAndCancelsIt) {
  auto window = Open(u"dictionaries"_s, u"localAI"_s);
  const Strings& strings = window->Texts();
  const auto card = [&window] {
    // The installer's news arrive posted, some after a step of its own that is posted too.
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    // Read from the view's property at each call, after the events have run, so every check below
    // sees the card's present state and not an earlier copy.
    return window->View().property("termJudge").toMap();
  };
  EXPECT_EQ(card().value(u"status"_s), strings.get_Item(u"downloads.status.notStarted"_s));
  EXPECT_EQ(card().value(u"caption"_s), strings.get_Item(u"downloads.action.download"_s));
  EXPECT_FALSE(card().value(u"downloading"_s).toBool());
  // One action serves both presses: it starts the download when none runs and cancels the one that
  // does. That is why it is looked up once and used twice.
  QString press;
  for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
    if (block.toMap().value(u"kind"_s) == u"termJudge"_s) press = block.toMap().value(u"action"_s).toString();
  }
  ASSERT_FALSE(press.isEmpty());
  EXPECT_TRUE(Texts(*window).contains(strings.get_Item(u"downloads.resource.term-judge.detail"_s)));
  // The credit is drawn as the about section draws credits, and names the judge for what it is.
  for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
    if (block.toMap().value(u"kind"_s) == u"hint"_s) {
      // Two asterisks would be Markdown emphasis left standing in the drawn text.
      EXPECT_FALSE(block.toMap().value(u"text"_s).toString().contains(u"**"_s));
    }
  }
  EXPECT_TRUE(Texts(*window).contains(u"Term judge model"_s)) << Texts(*window).join(u'|').toStdString();

  window->act(press, true);
  EXPECT_TRUE(card().value(u"downloading"_s).toBool());
  EXPECT_EQ(card().value(u"status"_s), strings.get_Item(u"downloads.status.downloading"_s));
  EXPECT_EQ(card().value(u"caption"_s), strings.get_Item(u"downloads.action.cancel"_s));
  // The fake download is still held at the gate here, so this press reaches a running download.
  // The cancelled state is checked only after the gate opens and the coroutine gets to its
  // cancellation check.
  window->act(press, true);
  Q_EMIT gate.Opened();
  EXPECT_EQ(card().value(u"status"_s), strings.get_Item(u"downloads.status.cancelled"_s));
  EXPECT_EQ(card().value(u"caption"_s), strings.get_Item(u"downloads.action.download"_s));
}

TEST_F(SettingsCardsTest, KeepingMeetingAudioNeedsAFolder) {
  auto window = Open(u"recording"_s, u"advanced"_s);
  const Strings& strings = window->Texts();
  // Looks the switch up at each call, since a press can change the page and the action must come
  // from the page as it is now.
  const auto flip = [&window](bool on) { window->act(First(*window, u"switch"_s).value(u"action"_s).toString(), on); };
  flip(true);
  EXPECT_EQ(asked, QStringList{strings.get_Item(u"settings.meeting.audio.chooseMessage"_s)});
  EXPECT_FALSE(Meetings().SavesAudio()) << "a cancelled question keeps audio off";
  EXPECT_FALSE(First(*window, u"switch"_s).value(u"on"_s).toBool());

  // The folder is not created by the test; the checks are about the path being stored and shown.
  picked = data.filePath(u"audio"_s);
  flip(true);
  EXPECT_TRUE(Meetings().SavesAudio());
  EXPECT_EQ(Meetings().ChosenFolder(), *picked);
  EXPECT_TRUE(Texts(*window).contains(*picked));

  flip(false);
  EXPECT_FALSE(Meetings().SavesAudio());
  EXPECT_FALSE(Texts(*window).contains(*picked)) << "no folder row while audio is not kept";

  // Puts the file into a state the switch does not lead to, audio kept with no folder, by writing
  // past the window. Show() then has to bring the page up to date with it.
  Meetings().SetChosenFolder(QString());
  Meetings().SetSavesAudio(true);
  window->Show(u"recording"_s);
  EXPECT_TRUE(Texts(*window).contains(strings.get_Item(u"settings.meeting.audio.folderMissing"_s)));
}

TEST_F(SettingsCardsTest, TheAudioFolderIsASmallCutValueAndTheKeepTimeStandsUnderItsSlider) {
  // Six times 42 characters gives 252 on top of the temporary path, far more than 320 pixels hold
  // at a 12 pixel font.
  picked = data.filePath(u"a-folder-name-long-enough-to-need-cutting/"_s.repeated(6));
  auto window = Open(u"recording"_s, u"advanced"_s);
  window->Window().resize(980, 700);
  window->act(First(*window, u"switch"_s).value(u"action"_s).toString(), true);
  QQuickItem* folder = nullptr;
  // Several items can bear this name, so the folder's is told apart by its full text. The text
  // property keeps the whole path even when the drawn line is cut.
  for (QQuickItem* shown : AllDrawnNamed(&window->View(), u"Shown"_s)) {
    if (shown->property("text") == *picked) folder = shown;
  }
  ASSERT_NE(folder, nullptr);
  QVariant version;
  // Asks the view's own brush function for the colour, so the check follows the palette instead of
  // repeating a colour value.
  QMetaObject::invokeMethod(&window->View(), "brush", Q_RETURN_ARG(QVariant, version), Q_ARG(QVariant, u"VersionBrush"_s));
  EXPECT_EQ(folder->property("font").value<QFont>().pixelSize(), 12);
  EXPECT_EQ(folder->property("color").value<QColor>(), version.value<QColor>());
  EXPECT_EQ(folder->width(), 320);
  EXPECT_TRUE(folder->property("truncated").toBool());
  EXPECT_EQ(folder->property("horizontalAlignment").toInt(), Qt::AlignRight);

  // The new window is built before the assignment destroys the old one, so both exist for a moment
  // over the same data folder. "folder" points into the old window and must not be used from here
  // on.
  window = Open(u"dictionaries"_s, u"localAI"_s);
  QQuickItem* keep = DrawnNamed(&window->View(), u"Number_localModelKeepMinutes"_s);
  ASSERT_NE(keep, nullptr);
  // The slider has two places for its value, and exactly one of the two is to be visible here: the
  // one beneath.
  const QQuickItem* below = DrawnNamed(keep, u"NumberValueBelow"_s);
  EXPECT_TRUE(below->isVisible());
  EXPECT_FALSE(DrawnNamed(keep, u"NumberValue"_s)->isVisible());
  EXPECT_GE(below->y(), DrawnNamed(keep, u"NumberSlider"_s)->height());
  EXPECT_EQ(below->property("text").toString(), u"15 "_s + window->Texts().get_Item(u"settings.secretary.minutesUnit"_s));
}

// These rows explain themselves behind their ⓘ button rather than in a line beneath.
TEST_F(SettingsCardsTest, TheTermUseKeepTimeAndAudioRowsCarryTheirHelpOnTheLabel) {
  const struct {
    const char* section;
    const char* tab;
    const char* label;
    const char* help;
  } cases[] = {
      {"dictation", "plain", "settings.dictation.improve", "settings.dictation.improve.hint"},
      {"dictionaries", "localAI", "localAI.keepTime.section", "localAI.keepTime.hint"},
      {"recording", "advanced", "settings.meeting.audio.save", "settings.meeting.audio.hint"},
  };
  for (const auto& c : cases) {
    auto window = Open(QString::fromLatin1(c.section), QString::fromLatin1(c.tab));
    const Strings& strings = window->Texts();
    const QString label = strings.get_Item(QString::fromLatin1(c.label));
    const QString help = strings.get_Item(QString::fromLatin1(c.help));
    // Stays empty when no row has the label, which the assertion after the loop turns into a
    // failure naming the case.
    QVariantMap row;
    for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
      if (block.toMap().value(u"kind"_s) == u"row"_s && block.toMap().value(u"label"_s) == label) row = block.toMap();
    }
    ASSERT_FALSE(row.isEmpty()) << c.label;
    EXPECT_EQ(row.value(u"help"_s).toString(), help) << c.label;
    EXPECT_EQ(row.value(u"helpName"_s).toString(), strings.get_Item(u"settings.help.moreAbout"_s).arg(label)) << c.label;
    // The help must not appear as a text of its own on the page as well.
    EXPECT_FALSE(Texts(*window).contains(help)) << c.help << " is no hint line";
  }
}

TEST_F(SettingsCardsTest, TheCardsDrawInEachLanguage) {
  MeetingSettingsStore meetings = Meetings();
  // No folder is chosen, so the recording tab is drawn with audio kept and its folder still to be
  // picked.
  meetings.SetSavesAudio(true);
  // The pictures go beside the test program and not into the temporary folder, which is deleted
  // with the fixture, so they can be looked at after the run.
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    // Four tabs in three languages give twelve pictures, with names such as
    // "recording-advanced-ru.png".
    for (const auto& [section, tab] : {std::pair{u"dictionaries"_s, u"recognition"_s}, std::pair{u"dictionaries"_s, u"localAI"_s},
                                       std::pair{u"recording"_s, u"advanced"_s}, std::pair{u"dictation"_s, u"plain"_s}}) {
      auto window = Open(section, tab, language);
      if (section == u"dictation"_s) {
        // The term-use card lies low on the tab.
        const QString name = window->Texts().get_Item(u"settings.help.moreAbout"_s).arg(window->Texts().get_Item(u"settings.dictation.improve"_s));
        QQuickItem* help = nullptr;
        // Held in a std::function because it calls itself for the children. Help buttons share one
        // object name, so the accessible name with the row's label in it picks the right one.
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
          if (item->objectName() == u"HelpButton"_s && item->property("name").toString() == name) help = item;
          for (QQuickItem* child : item->childItems()) visit(child);
        };
        visit(&window->View());
        ASSERT_NE(help, nullptr);
        window->Window().grabWindow();  // lays the tab out first
        QMetaObject::invokeMethod(&window->View(), "bringIntoView", Q_ARG(QVariant, QVariant::fromValue(help)));
      }
      // save() returns false for an empty picture as well as for a file it cannot write, so both
      // fail here.
      EXPECT_TRUE(window->Window().grabWindow().save(folder + u'/' + section + u'-' + tab + u'-' + language + u".png"_s));
    }
  }
}

}  // namespace

#include "settings_cards_test.moc"
