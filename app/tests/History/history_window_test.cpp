// The history window's list: the merge of dictations, subtitles and meetings, the filter chips,
// the entry's lines, copying and deleting through the stores, damaged files, the text size and
// the placement; drawn offscreen in each interface language ("history-snapshots").
#include "History/history_fixture.h"

#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/HistoryFilterStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Entry/Program.h"
#include "Shell/AppShell.h"
#include "Shell/History/HistoryFeature.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// These tests build the window over the fixture's own stores: entries go in through Transcripts()
// and Meetings(), and most checks read properties of the window's root, which is what the user
// would see.
class HistoryList : public HistoryTest {
 protected:
  // Two dictations, a subtitle session and a meeting; the meeting and the older dictation share
  // their start time.
  void AddEntries() {
    Transcripts().Add(u"100"_s, u"history.source.dictation"_s, u"the older dictation"_s, std::nullopt, std::nullopt, std::nullopt);
    // Subtitles carry their lines as JSON, with the original under "text" and the translation
    // under "translated"; the row is titled by the latter, which is why the lists below name this
    // session in Russian.
    Transcripts().AddSubtitles(200, u"history.source.subtitles"_s,
                               Json::array({{{"text", "Good evening"}, {"translated", "Добрый вечер"},
                                             {"language", "en"}, {"translatedLanguage", "ru"}}}));
    Transcripts().Add(u"300"_s, u"history.source.dictation"_s, u"the newest dictation"_s, std::nullopt, std::nullopt, std::nullopt);
    meeting = AddMeeting(u"Budget review"_s, 100);
  }
  // The id of the meeting AddEntries made, empty until it has run.
  QString meeting;
};

TEST_F(HistoryList, MergesTheStoresNewestFirstWithDictationsBeforeMeetingsOfTheSameTime) {
  AddEntries();
  Open();
  // By start time the order is 300, 200, then two entries at 100; that tie is settled by kind, so
  // the dictation comes before the meeting.
  EXPECT_EQ(RowTitles(), (QStringList{u"the newest dictation"_s, u"Добрый вечер"_s, u"the older dictation"_s, u"Budget review"_s}));
  const QVariantMap meetingRow = Rows().back().toMap();
  // The detail is a count and a label that follows it: the meeting's two phrases take the general
  // form, while the dictation's single one takes the form for one.
  EXPECT_EQ(meetingRow.value(u"detail"_s).toString(), u"2 "_s + Tr("history.phraseCountLabel"));
  EXPECT_EQ(Rows().front().toMap().value(u"detail"_s).toString(), u"1 "_s + Tr("history.phraseCountLabel.one"));
  EXPECT_EQ(meetingRow.value(u"tag"_s).toString(), meeting);
  // The first entry is shown with its lines; the copy and delete buttons are there.
  EXPECT_TRUE(Property("linesVisible").toBool());
  EXPECT_TRUE(Property("copyVisible").toBool());
  EXPECT_TRUE(Property("deleteVisible").toBool());
  EXPECT_FALSE(Property("placeholderVisible").toBool());
  EXPECT_EQ(Property("selectedRow").toInt(), 0);
}

// A meeting's record is read off the interface thread: the window opens saying so, and an entry
// the user picks before the read is back is the one that stays shown.
TEST_F(HistoryList, AMeetingIsShownOnceReadAndAnEntryPickedMeanwhileWins) {
  Transcripts().Add(u"100"_s, u"history.source.dictation"_s, u"the older dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  const QString newest = AddMeeting(u"Budget review"_s, 500);
  // The window is made here directly and nothing settles before the first checks, so they see it
  // while the meeting's record is still being read.
  window = std::make_unique<HistoryWindow>(Strings::For(language), Transcripts(), std::nullopt, Meetings());
  EXPECT_EQ(window->ShownMeeting(), QString());
  EXPECT_TRUE(Property("placeholderVisible").toBool());
  EXPECT_EQ(Property("placeholderText").toString(), Tr("history.loading"));
  Settle();
  EXPECT_EQ(window->ShownMeeting(), newest);
  EXPECT_FALSE(Property("placeholderVisible").toBool());

  // Row 0 is the meeting at 500 and row 1 the dictation at 100. Both presses come before Settle,
  // so the meeting's read ends when the dictation is already picked and must not take the pane
  // back.
  window->PressRow(0);  // the meeting asked again,
  window->PressRow(1);  // and the dictation picked before its read is back
  Settle();
  EXPECT_EQ(window->ShownMeeting(), QString());
  EXPECT_EQ(Property("selectedRow").toInt(), 1);
  EXPECT_FALSE(Property("tabsVisible").toBool());

  // A redraw of the shown meeting while another one picked is still read leaves that one to come.
  const QString older = AddMeeting(u"Planning"_s, 50);
  window->Refresh();
  PressRow(0);
  ASSERT_EQ(window->ShownMeeting(), newest);
  // Planning, at 50, is listed last, after 500 and 100, so it is row 2. The Refresh that follows
  // redraws the Budget review meeting still on show; it must not cancel the read of Planning that
  // is under way.
  window->PressRow(2);
  window->Refresh();
  Settle();
  EXPECT_EQ(window->ShownMeeting(), older);
}

TEST_F(HistoryList, AChipFiltersSavesItsKindAndTheChosenChipDoesNothing) {
  AddEntries();
  Open();
  QStringList labels;
  for (const QVariant& chip : Property("chips").toList()) labels.append(chip.toMap().value(u"label"_s).toString());
  EXPECT_EQ(labels, (QStringList{Tr("history.kind.all"), Tr("history.kind.meeting"), Tr("history.kind.dictation"),
                                 Tr("history.kind.subtitles")}));
  window->PressChip(u"subtitles"_s);
  EXPECT_EQ(RowTitles(), QStringList{u"Добрый вечер"_s}) << "a subtitle session is titled by its translation";
  // Load is handed the kinds it may answer with, so a saved kind outside that list is not taken as
  // a filter.
  EXPECT_EQ(HistoryFilterStore().Load({u"meeting"_s, u"dictation"_s, u"subtitles"_s}), u"subtitles"_s);
  // With the file gone, a second save would bring it back; its absence after the same chip is
  // pressed again proves that nothing was written.
  QFile::remove(AppFolders::InRoot(u"history-filter.json"_s));
  window->PressChip(u"subtitles"_s);
  EXPECT_FALSE(QFile::exists(AppFolders::InRoot(u"history-filter.json"_s))) << "the chosen chip saves nothing";

  window->PressChip(u"meeting"_s);
  // Filtering to meetings puts a meeting on top, and its record is shown only after it was read
  // off the interface thread.
  Settle();
  EXPECT_EQ(RowTitles(), QStringList{u"Budget review"_s});
  EXPECT_EQ(window->ShownMeeting(), meeting);
  OpenMeeting(meeting, {});
  EXPECT_EQ(window->Filter(), u"meeting"_s) << "opening a meeting keeps the meeting filter";
  window->PressChip(u"dictation"_s);
  // The meeting would not be among the dictations listed, so the filter is dropped to have its row
  // in the list. The change is saved too, as the store's answer below shows.
  OpenMeeting(meeting, {});
  EXPECT_EQ(window->Filter(), QString()) << "opening a meeting under another filter lists everything";
  EXPECT_EQ(HistoryFilterStore().Load({u"meeting"_s, u"dictation"_s, u"subtitles"_s}), QString());
}

TEST_F(HistoryList, AnEmptyHistoryShowsTheEmptyStateAndHidesTheButtons) {
  for (const bool filtered : {false, true}) {
    // The saved filter is written before Open because the window takes it up when it is made. The
    // first pass saves a kind nobody knows and gets the general description; the second saves
    // "meeting" and gets the text for a filtered list.
    WriteBytes(AppFolders::InRoot(u"history-filter.json"_s), filtered ? R"({"kind":"meeting"})" : R"({"kind":"nonsense"})");
    Open();
    EXPECT_EQ(window->Filter(), filtered ? u"meeting"_s : QString()) << "an unknown saved kind reads as all";
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Property("emptyTitle").toString(), Tr("history.empty.title"));
    EXPECT_EQ(Property("emptyDetail").toString(), filtered ? Tr("history.empty.filtered") : Tr("history.empty.description"));
    for (const char* button : {"copyVisible", "deleteVisible", "clearAllVisible"}) EXPECT_FALSE(Property(button).toBool()) << button;
    EXPECT_TRUE(Property("placeholderVisible").toBool());
    EXPECT_EQ(Property("placeholderText").toString(), Tr("history.selectRecord"));
  }
}

TEST_F(HistoryList, TheLineModeChoosesTheLanguagesOfALine) {
  // Two lines, the second without a translation, tell the modes apart: both languages give 2 + 1 =
  // 3 rows, the translation alone 1, the original alone 2.
  Transcripts().AddSubtitles(200, u"history.source.subtitles"_s,
                             Json::array({{{"text", "Good evening"}, {"translated", "Добрый вечер"}, {"language", "en"},
                                           {"translatedLanguage", "ru"}},
                                          {{"text", "untranslated"}, {"language", "en"}}}));
  Open();
  // Flattens the window's lines into the texts of their rows, in order, so a line that gives no
  // row simply adds nothing to the list.
  const auto shown = [this] {
    QStringList texts;
    for (const QVariant& line : window->LineItems()) {
      for (const QVariant& row : line.toMap().value(u"rows"_s).toList()) texts.append(row.toMap().value(u"text"_s).toString());
    }
    return texts;
  };
  // Before any mode is chosen both languages show, the original above its translation.
  EXPECT_EQ(shown(), (QStringList{u"Good evening"_s, u"Добрый вечер"_s, u"untranslated"_s}));
  Click(Item("ModeTranslated"));
  EXPECT_EQ(window->Mode(), u"translated"_s);
  EXPECT_EQ(shown(), QStringList{u"Добрый вечер"_s}) << "a line without a translation gives no row";
  window->SetMode(u"original"_s);
  EXPECT_EQ(shown(), (QStringList{u"Good evening"_s, u"untranslated"_s}));
}

TEST_F(HistoryList, CopyPutsTheEntryOnTheClipboardAndSaysSoForAWhile) {
  Transcripts().AddSubtitles(200, u"history.source.subtitles"_s,
                             Json::array({{{"text", "Good evening"}, {"translated", "Добрый вечер"}, {"language", "en"},
                                           {"translatedLanguage", "ru"}}}));
  Open();
  // Copied is sent for the attempt and its flag tells whether the clipboard took the text, so the
  // vector records successes and failures in the order they came.
  std::vector<bool> copied;
  QObject::connect(window.get(), &HistoryWindow::Copied, [&copied](bool taken) { copied.push_back(taken); });
  // With both languages in the entry, the original mode shows that Copy follows the line mode:
  // only the English text may reach the clipboard.
  window->SetMode(u"original"_s);
  Click(Item("CopyButton"));
  EXPECT_EQ(copied, std::vector<bool>{true});
  EXPECT_EQ(QString::fromStdU16String(driver.ClipboardText().value_or(u"")), u"Good evening"_s);
  EXPECT_EQ(Property("copyText").toString(), Tr("history.copied"));
  // The button's label returns to its usual text by itself after a time, so this waits for it
  // instead of checking at once. The next copy then starts from the usual label.
  EXPECT_TRUE(WaitUntil([this] { return Property("copyText").toString() == Tr("history.copy"); }));

  driver.HoldClipboard(3000);
  window->OnCopy();
  EXPECT_EQ(copied, (std::vector<bool>{true, false})) << "a busy clipboard is told";
  EXPECT_EQ(Property("copyText").toString(), Tr("history.copyFailed"));
  EXPECT_TRUE(WaitUntil([this] { return Property("copyText").toString() == Tr("history.copy"); }));
}

TEST_F(HistoryList, DeleteRemovesTheEntryFromTheStoreAndListsTheRest) {
  AddEntries();
  Open();
  std::vector<QString> deleted;
  QObject::connect(window.get(), &HistoryWindow::Deleted, [&deleted](const QString& id) { deleted.push_back(id); });
  // Each listed string is the entry's JSON. The id is read before the click, since afterwards the
  // front of the list is another entry.
  const QString id = QString::fromStdString(Json::parse(window->Listed().front().toStdString())["id"].get<std::string>());
  // Open shows row 0, so the button deletes the newest dictation without a row being pressed
  // first.
  Click(Item("DeleteButton"));
  EXPECT_EQ(deleted, std::vector<QString>{id});
  // Three transcripts less one leave 2; the meeting is kept in its own store and does not count
  // here. The file's bytes are checked as well, so the text is known to be gone from the disk and
  // not merely from the list.
  EXPECT_EQ(Transcripts().Load().size(), 2);
  EXPECT_FALSE(ReadBytes(TranscriptsPath()).contains("the newest dictation"));
  EXPECT_FALSE(QFile::exists(TranscriptsPath() + u".new"_s)) << "written through a temporary file that went over the old one";
  EXPECT_EQ(RowTitles(), (QStringList{u"Добрый вечер"_s, u"the older dictation"_s, u"Budget review"_s}));
}

TEST_F(HistoryList, DamagedFilesAreSetAsideAndTheRestIsListed) {
  AddEntries();
  // The file is named by a fresh id like any meeting's, so it is the content alone that makes it
  // unreadable.
  const QString broken = MeetingStore::NewId();
  WriteBytes(MeetingsFolder() + u"/"_s + broken + u".json"_s, "{ not json");
  Open();
  // The three transcripts and the one good meeting make 4; the damaged file gives no row.
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_FALSE(QFile::exists(MeetingsFolder() + u"/"_s + broken + u".json"_s));
  // The pattern ends in a wildcard because the file lives on under its old name with something
  // added to it.
  EXPECT_FALSE(QDir(MeetingsFolder()).entryList({broken + u".json*"_s}).isEmpty()) << "kept aside for a look";

  // This cuts the transcripts' JSON short while the window is open, so it is Refresh, and not the
  // opening, that meets the damage.
  WriteBytes(TranscriptsPath(), "[{\"id\": ");
  window->Refresh();
  EXPECT_EQ(RowTitles(), QStringList{u"Budget review"_s}) << "the meetings stay when the dictation history is damaged";
  EXPECT_FALSE(QDir(profile.path()).entryList({u"transcripts.json.*"_s}).isEmpty());
}

TEST_F(HistoryList, RefreshKeepsTheRowsWhenNothingChangedAndTakesInNewEntries) {
  AddEntries();
  Open();
  // Row 1 is the subtitle session at 200. A row other than the first is picked so that a selection
  // falling back to the top would be noticed.
  PressRow(1);
  const QStringList listed = window->Listed();
  window->Refresh();
  EXPECT_EQ(window->Listed(), listed);
  EXPECT_EQ(Property("selectedRow").toInt(), 1) << "the selection stays";
  Transcripts().Add(u"400"_s, u"history.source.secretary"_s, u"a secretary note"_s, std::nullopt, std::nullopt, std::nullopt);
  window->Refresh();
  EXPECT_EQ(RowTitles().front(), u"a secretary note"_s);
  // The note at 400 goes on top and pushes the subtitles from row 1 to row 2: the selection
  // follows the entry and not the row number.
  EXPECT_EQ(Property("selectedRow").toInt(), 2) << "the selected subtitles are still shown";
}

TEST_F(HistoryList, TheTextSizeStepsWithinTheLimitsAndIsKept) {
  // The size is written one step under the upper limit before the window is made: a single click
  // takes 35 to 36, where growing ends and shrinking is still allowed.
  WriteBytes(AppFolders::InRoot(u"history-font.json"_s), R"({"size": 35})");
  AddEntries();
  Open();
  EXPECT_EQ(window->TextSize(), 35);
  Click(Item("FontLarger"));
  EXPECT_EQ(window->TextSize(), 36);
  EXPECT_FALSE(Property("canGrow").toBool());
  EXPECT_TRUE(Property("canShrink").toBool());
  EXPECT_EQ(Property("fontSize").toDouble(), 36);
  // The first window is destroyed before the next is made, so the 36 can only come from what was
  // stored.
  window.reset();
  Open();
  EXPECT_EQ(window->TextSize(), 36) << "kept across windows";
  // At 9, the lower limit, the smaller button is off.
  WriteBytes(AppFolders::InRoot(u"history-font.json"_s), R"({"size": 9})");
  Open();
  EXPECT_FALSE(Property("canShrink").toBool());
}

TEST_F(HistoryList, PlacedLeftOfTheOtherWindowAndInsideTheScreen) {
  Open();
  // A known width makes the sums exact: the window ends 12 short of the other one, so its left
  // edge is at 700 - 12 - 300 = 388 from the area's left, with the tops level. For the other
  // window at 10 the sum is 10 - 12 - 300 = -302, which is held at the area's edge.
  window->Window().resize(300, 200);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  window->PlaceBeside(QRect(area.x() + 700, area.y() + 40, 50, 50));
  EXPECT_EQ(window->Window().position(), QPoint(area.x() + 700 - 12 - 300, area.y() + 40));
  window->PlaceBeside(QRect(area.x() + 10, area.y() + 40, 300, 200));
  EXPECT_EQ(window->Window().x(), area.x()) << "near the left edge it overlaps the other window";
}

TEST_F(HistoryList, MarkupInWhatWasDictatedIsShownAsTextAndNothingIsFetched) {
  const QString dictated = u"<img src=\"https://tracker.example.org/p.png\"> <b>bold</b>"_s;
  Transcripts().Add(u"100"_s, u"history.source.dictation"_s, dictated, std::nullopt, std::nullopt, std::nullopt);
  Open();
  // The list makes its rows once the window is shown and events have run; without these two lines
  // there may be no title to find.
  window->Window().show();
  QCoreApplication::processEvents();
  // The list's rows belong to it as items, not as objects.
  const std::function<QQuickItem*(QQuickItem*)> find = [&find](QQuickItem* item) -> QQuickItem* {
    if (item->objectName() == u"RowTitle"_s) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = find(child)) return found;
    }
    return nullptr;
  };
  QQuickItem* title = find(Item("Records"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->property("text").toString(), dictated);
  // In Qt the value 0 is plain text. A Text item left at its default guesses the format from the
  // content and could draw these tags as markup.
  EXPECT_EQ(title->property("textFormat").toInt(), 0) << "plain text: no image is loaded, no mark is drawn";
}

TEST_F(HistoryList, DrawsEachStateInEachLanguage) {
  for (const QString& code : {u"en"_s, u"ru"_s, u"uk"_s}) {
    language = code;
    // The pass before left its entries and a saved subtitles filter behind. Both must go before
    // Open, or the next language would not start from an empty, unfiltered list.
    ForgetWindowFiles();
    QFile::remove(TranscriptsPath());
    QDir(MeetingsFolder()).removeRecursively();
    Open();
    Snapshot(u"empty"_s);
    // The filter chips keep to one row in every language.
    const QList<QQuickItem*> chips = Item("Filters")->childItems();
    // At least four chips: all, meetings, dictations and subtitles. In a wrapping row a chip that
    // does not fit moves down, so a y of 0 for every one means that none wrapped.
    ASSERT_GE(chips.size(), 4);
    for (const QQuickItem* chip : chips) EXPECT_EQ(chip->y(), 0.0) << chip->objectName().toStdString() << " in " << code.toStdString();
    AddEntries();
    // The window is already open when the entries are stored, so it has to be told to read the
    // stores again.
    window->Refresh();
    Snapshot(u"dictation"_s);
    window->PressChip(u"subtitles"_s);
    Snapshot(u"filtered"_s);
  }
}

}  // namespace

namespace {

using namespace Qt::StringLiterals;

// The shell's side: one window at a time, opened again at a meeting, forgotten when closed.
class HistoryShell : public HistoryTest {
 protected:
  // The tests below write to the program's own stores under the application's root, not to the
  // fixture's, so the recordings folder and the transcripts file are removed here by hand.
  void TearDown() override {
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    HistoryTest::TearDown();
  }
};

// A visible window of the history's title among the application's windows.
bool HistoryShown(const QString& title) {
  // A closed window can stay in this list until its deferred delete has run, so the title alone is
  // not enough and it must be visible too.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->title() == title) return true;
  }
  return false;
}

TEST_F(HistoryShell, TheShellOpensOneWindowAndBringsItBackAtAMeeting) {
  const MeetingStore store;
  store.Begin(u"First"_s, u"Zoom"_s);
  const QString second = store.Begin(u"Second"_s, u"Zoom"_s);
  ShellFeatures features;
  // WireInto fills in features.Windows, through which the rest of the shell opens and closes the
  // history; the calls below would have nothing to go through before it.
  HistoryFeature::WireInto(features);
  features.Windows->OpenHistory({}, {});
  EXPECT_TRUE(HistoryShown(AppShell::InterfaceStrings().get_Item(u"window.history.title"_s)));
  features.Windows->CloseForExit();
  // Deletes put off with deleteLater wait for an event loop to come back to them. No loop runs
  // between these lines, so they are sent by hand; otherwise the window could still exist at the
  // next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(HistoryShown(AppShell::InterfaceStrings().get_Item(u"window.history.title"_s)));

  HistoryFeature feature;
  feature.Open();
  HistoryWindow* opened = feature.Window();
  ASSERT_NE(opened, nullptr);
  // Opening again with a meeting's id and a tab must move the same window there: the pointer taken
  // before is compared with the one after, once the meeting's read has settled.
  feature.Open(second, u"raw"_s);
  Settle();
  EXPECT_EQ(feature.Window(), opened) << "the open window is brought back";
  EXPECT_EQ(opened->ShownMeeting(), second);
  opened->Window().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(feature.Window(), nullptr) << "forgotten once closed";
}

TEST_F(HistoryShell, ARenamedMeetingIsLoggedByItsIdWithoutItsTitle) {
  // The user's stored consent is remembered here and put back at the end, since the test has to
  // switch it on.
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  HistoryFeature feature;
  feature.Open();
  ASSERT_NE(feature.Window(), nullptr);
  // The signal is sent directly and no meeting is renamed: what is tested is the line the feature
  // logs on hearing it.
  Q_EMIT feature.Window()->Renamed(u"m-42"_s, u"Тайный план"_s);
  const QStringList lines = AppLog::Snapshot().filter(u"m-42"_s);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_FALSE(lines[0].contains(u"Тайный"_s)) << lines[0].toStdString();
  // The log gives the title's length in place of its text: 6 letters, a space and 4 letters make
  // 11. The blanks around the number keep it from matching inside a longer one.
  EXPECT_TRUE(lines[0].contains(u" 11 "_s)) << lines[0].toStdString();
  feature.Window()->Window().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ReportConsentStore().Save(consent);
}

// A title being typed outlives every redraw of its meeting: the tray's History asked again (the
// refresh a meeting's end makes too), the text size and the line mode; saved, it is stored.
TEST_F(HistoryShell, ATitleBeingTypedOutlivesTheRedrawsOfItsMeeting) {
  const QString id = MeetingStore().Begin(u"Weekly"_s, u"Zoom"_s);
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  features.Windows->OpenHistory(id, {});
  Settle();
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->ShownMeeting(), id);
  Click(history->Element(u"RenameMeeting"_s));
  const QString typed = u"Weekly sync with the design team"_s;
  // The text is set in the field as typing would leave it; nothing is stored until
  // renameSaveClicked.
  history->Element(u"MeetingTitle"_s)->setProperty("text", typed);
  features.Windows->OpenHistory({}, {});
  // invokeMethod gives false when the root has no such method, so the assertion keeps a misspelt
  // name from passing as a redraw that did no harm.
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "fontLargerClicked"));
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "modeClicked", Q_ARG(QString, u"original"_s)));
  // The redraws may still be waiting for the meeting's record, so the field is checked only after
  // they have all come in.
  Settle();
  EXPECT_TRUE(history->Root()->property("editingTitle").toBool());
  EXPECT_EQ(history->Element(u"MeetingTitle"_s)->property("text").toString(), typed);
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "renameSaveClicked"));
  Settle();
  // The title is read back through a new store, so it comes from the file and not from the window.
  EXPECT_EQ(HistoryJson::TextOf(*MeetingStore().Load(id), "title"), typed);
  shell->Dispose();
}

// The window is made in one language: a change of the interface's makes it again in the new one,
// at the meeting and tab it showed.
TEST_F(HistoryShell, AnOpenWindowComesBackInTheNewInterfaceLanguageAtItsMeeting) {
  // The language is a stored setting that outlives the test, so the old one is kept here and saved
  // again on the last line.
  const QString language = InterfaceLanguageStore().Load();
  InterfaceLanguageStore().Save(u"en"_s);
  const QString id = MeetingStore().Begin(u"Weekly"_s, u"Zoom"_s);
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  // The tab is named outright, so that coming back at "raw" shows the tab was carried over along
  // with the meeting.
  features.Windows->OpenHistory(id, u"raw"_s);
  Settle();
  ASSERT_TRUE(HistoryShown(Strings::For(u"en"_s).get_Item(u"window.history.title"_s)));

  InterfaceLanguageStore().Save(u"ru"_s);
  // Saving the language changes only the setting; this call has the shell make its open windows
  // again from it.
  shell->RelanguageEverything();
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(HistoryShown(Strings::For(u"en"_s).get_Item(u"window.history.title"_s)));
  EXPECT_TRUE(HistoryShown(Strings::For(u"ru"_s).get_Item(u"window.history.title"_s)));
  // The window is asked for anew because the one opened before has been replaced, and a pointer to
  // it would no longer hold.
  HistoryWindow* again = features.Looks.History();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ShownMeeting(), id);
  EXPECT_EQ(again->Tab(), u"raw"_s);
  shell->Dispose();
  InterfaceLanguageStore().Save(language);
}

TEST_F(HistoryShell, AFailedExportIsToldToTheUser) {
  std::vector<QString> told;
  ShellFeatures features;
  // The third argument is how the feature tells the user something; here it writes title and text
  // to a list, so no real message is shown. The feature is kept as well, to reach its window.
  const auto feature = HistoryFeature::WireInto(features, {}, [&told](const QString& title, const QString& text) {
    told.push_back(title + u" | "_s + text);
  });
  features.Windows->OpenHistory({}, {});
  ASSERT_NE(feature->Window(), nullptr);
  // The flag picks the text under the shared title: true gives the general body, false the one for
  // a text export. The list keeps the order in which they were sent.
  Q_EMIT feature->Window()->ExportFailed(true);
  Q_EMIT feature->Window()->ExportFailed(false);
  const Strings strings = AppShell::InterfaceStrings();
  const QString title = strings.get_Item(u"meeting.save.failed.title"_s) + u" | "_s;
  EXPECT_EQ(told, (std::vector<QString>{title + strings.get_Item(u"meeting.save.failed.body"_s),
                                        title + strings.get_Item(u"meeting.save.failed.textBody"_s)}));
  features.Windows->CloseForExit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's history window while another program holds the clipboard: both copy buttons say
// nothing was copied, and the clipboard keeps what it had.
TEST_F(HistoryShell, TheProgramsCopyButtonsSayWhenTheClipboardIsBusy) {
  TranscriptStore().Add(u"100"_s, u"history.source.dictation"_s, u"a dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  const MeetingStore store;
  const QString meeting = store.Begin(u"Call"_s, u"Zoom"_s);
  store.AddLine(meeting, u"me"_s, u"Let us start"_s, 2.5, u"en"_s, {}, {}, 0.0);
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  features.Windows->OpenHistory({}, {});
  Settle();
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  const Strings strings = AppShell::InterfaceStrings();
  const auto text = [&](const char* name) { return history->Root()->property(name).toString(); };
  // The clipboard is given its text before it is held, so that there is something to find
  // unchanged at the end.
  driver.SetClipboardText(u"before");
  driver.HoldClipboard(60000);

  Click(history->Element(u"CopyButton"_s));
  EXPECT_EQ(text("copyText"), strings.get_Item(u"history.copyFailed"_s));
  // The dictation's pane and the meeting's each have their own copy button and label, copyText and
  // copyContentText, so the meeting is opened to try the second one under the same hold.
  history->OpenMeeting(meeting, u"raw"_s);
  Settle();
  Click(history->Element(u"CopyContent"_s));
  EXPECT_EQ(text("copyContentText"), strings.get_Item(u"history.copyFailed"_s));
  // The hold is ended before the clipboard is read, and the label is then awaited until it returns
  // to its usual text.
  driver.HoldClipboard(0);
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"before"));
  EXPECT_TRUE(WaitUntil([&] { return text("copyContentText") == strings.get_Item(u"meeting.content.copy"_s); }));

  features.Windows->CloseForExit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Meetings are read off the interface thread, so pool work that may still be running is let
  // finish before the shell and then the features are dropped.
  QThreadPool::globalInstance()->waitForDone();
  shell.reset();
  features = {};
}

}  // namespace
