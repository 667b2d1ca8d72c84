// The history window's meeting pane and summary: the lines with their clock, the tabs, the audio
// played by the desk's media engine with the followed line, renaming, deleting and clearing, the summary
// shown as text with only its own links, and the editor's drafts; drawn in each language.
#include "History/history_fixture.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlProperty>

#include "Foundation/CoreBridge/Credits.h"
#include "Foundation/Stores/ShownOnceStore.h"
#include "History/HistoryJson.h"
#include "History/SummaryMarkdownShown.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// Shared ground for the pane's tests. Meetings are stored first and the window is opened
// afterwards, so what a test writes to the store is there when the window first reads it.
class MeetingPane : public HistoryTest {
 protected:
  // Keeps the window's order and gives one entry per line; a line without a header would give an
  // empty string, so comparing the whole list also checks the number of lines.
  QStringList LineHeaders() const {
    QStringList headers;
    for (const QVariant& line : window->LineItems()) headers.append(line.toMap().value(u"header"_s).toString());
    return headers;
  }
  void OpenAudioTab() {
    bool settled = false;
    // Connected before the tab is switched: a settled signal sent from within SwitchTab itself
    // would otherwise be missed and the wait would run out.
    QObject::connect(window.get(), &HistoryWindow::AudioSettled, [&settled] { settled = true; });
    window->SwitchTab(u"audio"_s);
    ASSERT_TRUE(WaitUntil([&settled] { return settled; }));
  }
  // A summary with a heading, a bullet naming a meeting moment, an https link, a link of another
  // kind and marks that must stay text.
  static QString SummaryMarkdown(const QString& id) {
    // The link carries the id of the meeting it stands in, which is why the text is built per
    // meeting. Drawn, it makes four items: the heading, two bullets and the image line.
    return u"## Decisions\n- **Olena** keeps the budget ([00:03](pelkovox-meeting://"_s + id +
           u"/line/L?t=3.0))\n- Notes at [the wiki](https://wiki.example.org/budget) and [a script](javascript:alert(1))\n"
           u"<img src=\"https://tracker.example.org/p.png\"> ![logo](https://tracker.example.org/logo.png)\n"_s;
  }
  // Empty until AddSummarised has run; tests pass it to Load, OpenMeeting and Write after that.
  QString summarised;
  void AddSummarised() {
    // The last argument gives the meeting a recording, so its audio tab is there too. The id must
    // exist before the next step, because both the attachment and the markdown's own link need it.
    summarised = AddMeeting(u"Budget review"_s, 100, true);
    Meetings().AttachSummary(summarised, u"[]"_s, u"standard"_s, u"en"_s, SummaryMarkdown(summarised), QString());
  }
};

TEST_F(MeetingPane, AMeetingShowsItsLinesWithClockAndChannelOnTheRawTab) {
  const QString id = AddMeeting(u"Budget review"_s, 100);
  Open();
  EXPECT_EQ(window->ShownMeeting(), id);
  EXPECT_EQ(window->Tab(), u"raw"_s);
  EXPECT_TRUE(Property("meetingHeaderVisible").toBool());
  EXPECT_FALSE(Property("deleteVisible").toBool()) << "a meeting is deleted from its pane";
  EXPECT_FALSE(Property("tabAudioVisible").toBool()) << "no recording, no audio tab";
  EXPECT_FALSE(Property("tabSummaryVisible").toBool()) << "the core does not offer the summary tab";
  EXPECT_EQ(Property("meetingTitleText").toString(), u"Budget review"_s);
  // Each header is the line's clock, a middle dot with two spaces on either side, and the
  // translated channel name. The second line starts at three seconds, which other tests rely on
  // when they seek.
  EXPECT_EQ(LineHeaders(), (QStringList{u"0:00  \u00B7  "_s + Tr("overlay.meeting.me"),
                                        u"0:03  \u00B7  "_s + Tr("overlay.meeting.participants")}));
  // A tab that is not offered cannot be switched to: the call leaves the current tab as it was.
  window->SwitchTab(u"summary"_s);
  EXPECT_EQ(window->Tab(), u"raw"_s);
  window->SwitchTab(u"audio"_s);
  window->ShowMeeting(id);
  EXPECT_EQ(window->Tab(), u"raw"_s) << "a chosen audio tab without a recording shows the lines";
}

TEST_F(MeetingPane, ClockTexts) {
  // Seconds are cut, not rounded: 59.9 stays 0:59. Minutes get a leading zero once there is an
  // hour, so 3725 = 3600 + 2 × 60 + 5 reads 1:02:05, while 65.4 reads 1:05. A negative time is
  // held at zero.
  const std::vector<std::pair<double, QString>> cases{{0, u"0:00"_s},     {59.9, u"0:59"_s},      {65.4, u"1:05"_s},
                                                      {3600, u"1:00:00"_s}, {3725, u"1:02:05"_s}, {-3, u"0:00"_s}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(HistoryWindow::Clocked(seconds), text) << seconds;
  // A whole rate drops its decimals, a fractional one keeps them.
  EXPECT_EQ(HistoryWindow::FormatRate(2.0), u"2\u00D7"_s);
  EXPECT_EQ(HistoryWindow::FormatRate(0.75), u"0.75\u00D7"_s);
}

TEST_F(MeetingPane, TheAudioTabPlaysThroughTheDeskAndFollowsTheLine) {
  const QString id = AddMeeting(u"Budget review"_s, 100, true);
  // With the manual clock, playback moves by the calls to Advance below, so positions can be
  // checked against exact amounts instead of real time.
  driver.UseManualClock();
  Open();
  EXPECT_TRUE(Property("tabAudioVisible").toBool());
  OpenAudioTab();
  EXPECT_TRUE(Property("playEnabled").toBool());
  EXPECT_TRUE(Property("rateEnabled").toBool());
  EXPECT_EQ(Property("rateIndex").toInt(), 1);
  EXPECT_EQ(Property("clockText").toString(), u"0:00 / 0:05"_s);
  Click(Item("PlayPause"));
  // The pause sign is the window's own icon: fonts commonly lack its glyph.
  const QQuickItem* icon = Item("PlayPause")->findChild<QQuickItem*>(u"Icon"_s);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_TRUE(icon->property("source").toUrl().toString().endsWith(u"icons/pause.svg"_s));
  // For a Qt Quick image, status 1 is Ready. Visibility and source alone would also hold for an
  // icon whose file failed to load.
  EXPECT_EQ(icon->property("status").toInt(), 1) << "the icon loads";
  // 500 milliseconds at normal speed put the player at half a second.
  driver.Advance(500);
  EXPECT_NEAR(window->Player().Position(), 0.5, 0.02) << "the desk's media engine plays the recording";
  driver.Advance(1000);
  // 1.5 seconds have been played by now: the clock cuts that to 0:01, and the first line is still
  // the current one because the second begins at 3. The wait leaves the window time to catch up
  // with the player.
  EXPECT_TRUE(WaitUntil([this] {
    return Property("clockText").toString() == u"0:01 / 0:05"_s && Property("highlighted").toInt() == 0;
  })) << "the clock ticks and the line being played is followed";

  // 3.2 lies just past the start of the second line, so index 1 is followed. This is checked
  // without a wait: a seek has to move the highlight itself, not leave it to the next tick.
  window->SeekTo(3.2);
  EXPECT_EQ(Property("highlighted").toInt(), 1);
  // Pressing a line seeks to its start and takes the highlight back with it.
  window->PressLine(0);
  EXPECT_NEAR(window->Player().Position(), 0.0, 0.05);
  EXPECT_EQ(Property("highlighted").toInt(), 0);
  // The argument is an index into the list of rates, not a rate: entry 4 is double speed. The rate
  // belongs to the player class and not to one player.
  window->ChooseRate(4);
  EXPECT_EQ(MeetingAudioPlayer::Rate, 2.0);
  window->TogglePlayback();
  EXPECT_FALSE(window->Player().IsPlaying());

  window->SwitchTab(u"raw"_s);
  EXPECT_EQ(window->Player().Length(), 0.0) << "leaving the audio tab lets the file go";
  (void)id;
}

TEST_F(MeetingPane, RenamingStoresTheTrimmedTitleOnlyWhenItChanged) {
  const QString id = AddMeeting(u"Budget review"_s, 100);
  Open();
  std::vector<QString> renamed;
  QObject::connect(window.get(), &HistoryWindow::Renamed,
                   [&renamed](const QString&, const QString& title) { renamed.push_back(title); });
  Click(Item("RenameMeeting"));
  EXPECT_TRUE(Property("editingTitle").toBool());
  // Trimmed, this is the title already stored, so saving closes the box and announces nothing.
  Item("MeetingTitle")->setProperty("text", u"  Budget review "_s);
  Click(Item("RenameSave"));
  // The click starts the rename without handing back a task to await; checking the empty list
  // before things settle would prove nothing.
  Settle();
  EXPECT_TRUE(renamed.empty());
  EXPECT_FALSE(Property("editingTitle").toBool());
  window->EditTitle(true);
  // Only spaces trim to an empty title, which does differ from the stored one. It is saved and
  // announced as empty, and the list row falls back to the name of the meeting's kind.
  Item("MeetingTitle")->setProperty("text", u"   "_s);
  Await(window->RenameAsync());
  EXPECT_EQ(renamed, std::vector<QString>{QString()});
  EXPECT_EQ(HistoryJson::TextOf(*Meetings().Load(id), "title"), QString());
  EXPECT_EQ(RowTitles(), QStringList{Tr("history.kind.meeting")});
  // A title the disk does not take stays in its box, said under it, for another try.
  window->EditTitle(true);
  Item("MeetingTitle")->setProperty("text", u"Quarterly plan"_s);
  {
    // The limit lasts as long as this block, so the failed write is confined to the rename and the
    // snapshot further down can be written again.
    const FileSizeLimit full(0);
    EXPECT_FALSE(Await(window->RenameAsync()));
  }
  EXPECT_TRUE(Property("editingTitle").toBool());
  EXPECT_EQ(Property("renameFailedText").toString(), Tr("meeting.detail.renameFailed"));
  // The row still shows the fallback name: the list follows what was stored, not what is typed in
  // the box.
  EXPECT_EQ(RowTitles(), QStringList{Tr("history.kind.meeting")});
  ASSERT_NO_FATAL_FAILURE(Snapshot(u"rename-failed"_s));
  // Characters that do not belong in a file name each become one underscore while spaces stay, so
  // the colon and the slash are replaced and the space after the colon is kept.
  EXPECT_EQ(window->SuggestedName(Json{{"title", "Plan: Q3/Q4"}}), u"Plan_ Q3_Q4"_s);
}

TEST_F(MeetingPane, DeletingAsksFirstAndTakesTheManagedRecordingAlong) {
  const QString id = AddMeeting(u"Budget review"_s, 100, true);
  // Taken while the record still exists, as the path is needed after the deletion to see that the
  // file went too.
  const QString audio = Meetings().AudioPath(id);
  Open();
  std::vector<QString> asked;
  bool answer = false;
  // The stub reads the answer at the moment it is asked, so changing the variable is enough to
  // turn a refusal into consent for the next call.
  window->SetQuestion([&](QString title, QString, QString) -> QCoro::Task<bool> {
    asked.push_back(title);
    co_return answer;
  });
  Await(window->OnDeleteMeeting());
  // A meeting with a recording is asked about under the title that speaks of the audio.
  EXPECT_EQ(asked, std::vector<QString>{Tr("meeting.detail.delete.audioConfirmTitle")});
  EXPECT_TRUE(Meetings().Load(id).has_value()) << "declined: nothing changes";
  answer = true;
  Await(window->OnDeleteMeeting());
  EXPECT_FALSE(Meetings().Load(id).has_value());
  EXPECT_FALSE(QFile::exists(audio));
  EXPECT_TRUE(Rows().isEmpty());
}

// The meeting shown before the window is told which one records: its Delete goes once it is told.
TEST_F(MeetingPane, TheShownMeetingOffersNoDeleteOnceTheWindowLearnsItRecords) {
  const QString id = AddMeeting(u"Budget review"_s, 100, true);
  Open();
  OpenMeeting(id);
  ASSERT_TRUE(Item("DeleteMeeting")->property("visible").toBool());
  // Nothing reopens or selects the meeting after this call, so setting the callback has to refresh
  // the pane already on show.
  window->SetRecordingMeeting([id] { return id; });
  EXPECT_FALSE(Item("DeleteMeeting")->property("visible").toBool());
}

TEST_F(MeetingPane, ClearAllAsksFirstThenEmptiesBothStores) {
  AddMeeting(u"Budget review"_s, 100);
  // One entry in each store, so that a clear reaching just one of them would be noticed.
  Transcripts().Add(u"300"_s, u"history.source.dictation"_s, u"a dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  Open();
  std::vector<QString> asked;
  bool answer = false;
  window->SetQuestion([&](QString title, QString, QString) -> QCoro::Task<bool> {
    asked.push_back(title);
    co_return answer;
  });
  std::vector<QString> deleted;
  QObject::connect(window.get(), &HistoryWindow::Deleted, [&deleted](const QString& id) { deleted.push_back(id); });
  Click(Item("ClearAll"));
  EXPECT_EQ(asked, std::vector<QString>{Tr("history.clearAll.confirmTitle")});
  EXPECT_TRUE(deleted.empty()) << "declined: nothing changes";
  EXPECT_EQ(Transcripts().Load().size(), 1);
  EXPECT_EQ(Meetings().Index().size(), 1);
  answer = true;
  Click(Item("ClearAll"));
  // A full clear is announced once, with an asterisk in place of an id. Listeners must take it as
  // everything, since no signal follows for the single records.
  EXPECT_EQ(deleted, std::vector<QString>{u"*"_s});
  EXPECT_TRUE(Transcripts().Load().isEmpty());
  EXPECT_TRUE(Meetings().Index().isEmpty());
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(MeetingPane, CopyAndDownloadWriteTheTranscript) {
  AddMeeting(u"Plan: Q3/Q4"_s, 100);
  Open();
  window->OnCopyContent();
  // An empty clipboard turns into an empty string here, so the check below fails with a message
  // instead of throwing.
  const QString copied = QString::fromStdU16String(driver.ClipboardText().value_or(u""));
  EXPECT_TRUE(copied.contains(u"Let us start with the budget"_s)) << copied.toStdString();
  QString suggested;
  // The upper-case extension is deliberate input: the form of the export follows the chosen name
  // whatever its case.
  const QString target = profile.path() + u"/out.TXT"_s;
  window->SetSavePathChooser([&](HistoryWindow::SaveQuestion question) -> QCoro::Task<QString> {
    suggested = question.Suggested;
    EXPECT_EQ(question.Kinds.size(), 2u);
    EXPECT_EQ(question.DefaultExtension, u"md"_s);
    EXPECT_EQ(question.Owner, &window->Window()) << "the dialog stands over the history window";
    co_return QString(target);
  });
  Await(window->OnDownloadContent());
  // The suggestion is the title made fit for a file name, followed by the default extension.
  EXPECT_EQ(suggested, u"Plan_ Q3_Q4.md"_s);
  const QString written = QString::fromUtf8(ReadBytes(target));
  EXPECT_TRUE(written.contains(u"Agreed"_s));
  // The Markdown form would carry heading marks; their absence tells the two forms apart.
  EXPECT_FALSE(written.contains(u"# "_s)) << "a .txt name gets the plain text";
}

TEST_F(MeetingPane, AudioIsSavedInAKnownFormOnlyAndNeverOverItsOwnFile) {
  const QString id = AddMeeting(u"Budget review"_s, 100, true);
  const QString source = Meetings().AudioPath(id);
  Open();
  // What a download saves follows the open tab, so the audio tab has to be settled before the
  // first one.
  OpenAudioTab();
  std::vector<QString> troubles;
  QObject::connect(window.get(), &HistoryWindow::Trouble,
                   [&troubles](const QString&, const QString& message) { troubles.push_back(message); });
  int failed = 0;
  QObject::connect(window.get(), &HistoryWindow::ExportFailed, [&failed] { ++failed; });
  // The chooser reads this when it is called, so each step below sets a new path without
  // installing another chooser.
  QString target;
  std::vector<QString> offered;
  QString extension;
  window->SetSavePathChooser([&](HistoryWindow::SaveQuestion question) -> QCoro::Task<QString> {
    // The chooser runs three times; without clearing, the kinds would pile up over the calls.
    offered.clear();
    extension = question.DefaultExtension;
    for (const HistoryWindow::FileKind& kind : question.Kinds) offered.push_back(kind.Pattern);
    co_return QString(target);  // a copy: GCC 12 moves a named result out of co_return
  });
  target = profile.path() + u"/copy.wav"_s;
  Await(window->OnDownloadContent());
  EXPECT_EQ(offered, (std::vector<QString>{u"*.wav"_s, u"*.m4a"_s})) << "the recording's own kind first";
  EXPECT_EQ(extension, u"wav"_s) << "a name without an extension gets the recording's";
  EXPECT_EQ(ReadBytes(target), ReadBytes(source));
  // The extension is neither of the offered kinds, so the save is refused: one trouble, one
  // failure signal and no file left behind.
  target = profile.path() + u"/copy.mp3"_s;
  Await(window->OnDownloadContent());
  ASSERT_EQ(troubles.size(), 1u);
  EXPECT_EQ(failed, 1) << "the user is told, not only the log";
  EXPECT_FALSE(QFile::exists(target));
  // Source and target are now the same path. Both counts stay at one, so this is neither a failure
  // nor a copy, and the recording is still there afterwards.
  target = source;
  Await(window->OnDownloadContent());
  EXPECT_EQ(troubles.size(), 1u) << "saving onto the recording itself does nothing";
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(QFile::exists(source));
}

TEST(SummaryMarkdownShownReadable, BoldMarksGoAndMeetingLinksShowTheirLabels) {
  const struct {
    const char* name;
    QString line;
    QString readable;
  } cases[] = {
      {"bold marks go", u"**Anna** decides"_s, u"Anna decides"_s},
      {"a meeting link shows its label", u"see [00:05](pelkovox-meeting://M/line/L?t=5.0) now"_s, u"see 00:05 now"_s},
      {"two meeting links", u"[a](pelkovox-meeting://M?t=1) and [b](pelkovox-meeting://M?t=2)"_s, u"a and b"_s},
      {"a meeting link without its opening stays as written", u"00:05](pelkovox-meeting://M) x"_s,
       u"00:05](pelkovox-meeting://M) x"_s},
      {"other links stay as written", u"[wiki](https://example.org/a) [x](javascript:alert(1))"_s,
       u"[wiki](https://example.org/a) [x](javascript:alert(1))"_s},
      {"a link inside a link's label is cleaned first, then the outer one",
       u"[a [b](pelkovox-meeting://x) c](pelkovox-meeting://y) d"_s, u"a b c d"_s},
      {"links after a nested one keep their places",
       u"[x [y](pelkovox-meeting://1)](pelkovox-meeting://2) [z](pelkovox-meeting://3)"_s, u"x y z"_s},
  };
  // The nested case runs from the inside out: the inner link leaves "[a b c](…) d", and the outer
  // one then leaves "a b c d". Labels of links with another scheme keep their brackets and
  // address.
  for (const auto& c : cases) EXPECT_EQ(SummaryMarkdownShown::Readable(c.line), c.readable) << c.name;
  // White space around the JSON array does not keep it from being recognised; ordinary Markdown is
  // not taken for one.
  EXPECT_TRUE(SummaryMarkdownShown::IsFactLayer(u"  [{\"text\":1}] \n"_s));
  EXPECT_FALSE(SummaryMarkdownShown::IsFactLayer(u"## Decisions"_s));
}

// The summary is drawn as text: no link of any kind is offered, and speaker names are semibold.
TEST_F(MeetingPane, TheSummaryIsTextWithoutLinksAndItsSpeakerNamesInSemibold) {
  // Set before Open, because the window decides on its tabs while it shows the first meeting. The
  // flag belongs to the class, not to one window.
  HistoryWindow::SummaryOffered = true;
  AddSummarised();
  // The names are added to the loaded record and the whole record is written back, so the attached
  // summary stays. They matter to the drawing: bold text naming a known speaker becomes semibold,
  // other bold text just loses its marks.
  std::optional<nlohmann::json> record = Meetings().Load(summarised);
  (*record)["speakerNames"] = {{"1", "Olena"}};
  Meetings().Write(summarised, *record);
  Open();
  // A meeting that has a summary opens on it when the tab is offered, rather than on its lines.
  EXPECT_EQ(window->Tab(), u"summary"_s);
  QStringList texts;
  for (const QVariant& item : Property("summaryItems").toList()) texts.append(item.toMap().value(u"text"_s).toString());
  ASSERT_EQ(texts.size(), 4) << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts[0], u"Decisions"_s);
  // The list dash becomes a bullet sign, and the meeting link shrinks to its label inside the
  // round brackets that were already in the text.
  EXPECT_EQ(texts[1], u"\u2022 <span style=\"font-weight:600\">Olena</span> keeps the budget (00:03)"_s) << texts[1].toStdString();
  EXPECT_TRUE(texts[2].contains(u"[the wiki](https://wiki.example.org/budget)"_s)) << texts[2].toStdString();
  EXPECT_TRUE(texts[3].startsWith(u"&lt;img src="_s)) << "an image is text, never fetched";
  EXPECT_FALSE(texts.join(QString()).contains(u"<a "_s));
}

// An exported summary carries the disclosure line in its language only once it is long enough.
TEST_F(MeetingPane, AnExportedSummaryIsMarkedAsGeneratedOnceItIsLong) {
  HistoryWindow::SummaryOffered = true;
  AddSummarised();
  QString longer = u"## Decisions\n"_s;
  // Forty lines of 30 characters and the 13 of the heading give 1213 characters, well above the
  // few lines of the other summary.
  for (int point = 0; point < 40; ++point) longer += u"- the budget stays as planned\n"_s;
  const QString large = AddMeeting(u"Long review"_s, 200, true);
  Meetings().AttachSummary(large, u"[]"_s, u"standard"_s, u"en"_s, longer, QString());
  const QString disclosure = CoreBridge::AiDisclosureText(u"en"_s);
  // Both cases write to the same file. Each is read back before the next begins, so the second
  // export must also replace the first completely.
  const QString target = profile.path() + u"/summary.md"_s;
  Open();
  window->SetSavePathChooser([&](HistoryWindow::SaveQuestion) -> QCoro::Task<QString> {
    co_return QString(target);
  });
  struct Case {
    QString id;
    bool marked;
  };
  for (const Case& each : {Case{summarised, false}, Case{large, true}}) {
    SCOPED_TRACE(each.marked);
    OpenMeeting(each.id, u"summary"_s);
    Await(window->OnDownloadContent());
    const QString written = QString::fromUtf8(ReadBytes(target));
    EXPECT_FALSE(written.isEmpty());
    // The disclosure is expected as a paragraph of its own at the very end, after an empty line;
    // for the short summary the same comparison has to come out false.
    EXPECT_EQ(written.endsWith(u"\n\n"_s + disclosure), each.marked) << written.right(200).toStdString();
  }
}

TEST_F(MeetingPane, EditingStoresOneDraftAfterABurstAndCancelPutsTheEditBack) {
  HistoryWindow::SummaryOffered = true;
  // Shortens the pause after which typing is stored, so the wait below ends quickly.
  HistoryWindow::DraftDelayMilliseconds = 100;
  AddSummarised();
  Open();
  QStringList actions;
  for (const QVariant& button : Property("summaryButtons").toList()) actions.append(button.toMap().value(u"action"_s).toString());
  EXPECT_EQ(actions, (QStringList{u"edit"_s, u"regenerate"_s}));
  Await(window->OnSummaryAction(u"edit"_s));
  ASSERT_TRUE(window->Editing());
  EXPECT_TRUE(Property("sourceVisible").toBool());
  QQuickItem* source = Item("SummarySource");
  // The editor starts from the stored Markdown with its links and marks intact, not from the
  // cleaned text the pane draws.
  EXPECT_EQ(source->property("text").toString(), SummaryMarkdown(summarised));
  // Three changes without returning to the event loop count as one burst: each has to restart the
  // pause, and what is stored later is the last text.
  for (const QString& text : {u"## One"_s, u"## One\n- two"_s, u"## One\n- two\n- three"_s}) source->setProperty("text", text);
  EXPECT_FALSE(Meetings().Load(summarised)->contains("editedMarkdown")) << "no draft before the pause";
  EXPECT_TRUE(WaitUntil([this] { return Meetings().Load(summarised)->contains("editedMarkdown"); }));
  EXPECT_EQ(HistoryJson::TextOf(*Meetings().Load(summarised), "editedMarkdown"), u"## One\n- two\n- three"_s);

  // Positions 0 to 6 cover exactly "## One", so bold wraps the heading marks as well.
  QMetaObject::invokeMethod(source, "select", Q_ARG(int, 0), Q_ARG(int, 6));
  Await(window->OnSummaryAction(u"bold"_s));
  EXPECT_EQ(source->property("text").toString(), u"**## One**\n- two\n- three"_s);
  // By now a draft has reached the disk. Cancelling must remove that key again, not merely leave
  // edit mode.
  window->CancelSummaryEdit();
  EXPECT_FALSE(window->Editing());
  EXPECT_FALSE(Meetings().Load(summarised)->contains("editedMarkdown")) << "the record had no edit when editing began";
}

// The user selects in the source and clicks a toolbar control: it acts on that selection.
TEST_F(MeetingPane, AClickOnTheToolbarActsOnTheSelectionInTheSource) {
  HistoryWindow::SummaryOffered = true;
  AddSummarised();
  Open();
  QQuickWindow& shown = window->Window();
  // The click below is sent to a point in the window, so the toolbar and the source need room to
  // be laid out within it.
  shown.resize(900, 1400);
  shown.show();
  shown.requestActivate();
  Await(window->OnSummaryAction(u"edit"_s));
  QCoreApplication::processEvents();
  QQuickItem* source = Item("SummarySource");
  source->setProperty("text", u"## One\n- two"_s);
  source->forceActiveFocus();
  // "## One" and its line break take positions 0 to 6, so 7 to 12 is "- two".
  QMetaObject::invokeMethod(source, "select", Q_ARG(int, 7), Q_ARG(int, 12));
  QCoreApplication::processEvents();
  ASSERT_TRUE(source->hasActiveFocus());

  // A repeater's buttons belong to the toolbar as items, not as objects.
  QQuickItem* bold = nullptr;
  for (QQuickItem* control : Item("EditorToolbar")->childItems()) {
    if (control->objectName() == u"Toolbar_bold"_s) bold = control;
  }
  ASSERT_NE(bold, nullptr);
  // Mouse events sent to a window use its scene coordinates, so the button's middle is mapped from
  // the button's own.
  const QPointF centre = bold->mapToScene(QPointF(bold->width() / 2, bold->height() / 2));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The buttons argument is the state after the event: left is held after the press, and none
    // after the release.
    QMouseEvent event(type, centre, shown.mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown, &event);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(source->property("text").toString(), u"## One\n**- two**"_s);
  // The two asterisks in front push the text along, so the selection has to move from 7–12 to 9–14
  // to cover the same words.
  EXPECT_EQ(source->property("selectedText").toString(), u"- two"_s) << "the selection stays on the text";

  QQuickItem* style = Item("ParagraphStyle");
  // The tooltip is an attached property. QQmlProperty can resolve its name only with the item's
  // QML context, where the Controls import is known.
  EXPECT_EQ(QQmlProperty(style, u"Controls.ToolTip.text"_s, qmlContext(style)).read().toString(),
            Tr("meeting.summary.edit.toolbar.paragraphStyle"));
  window->CancelSummaryEdit();
}

TEST_F(MeetingPane, ClosingTheWindowStoresTheWaitingDraftAtOnce) {
  HistoryWindow::SummaryOffered = true;
  AddSummarised();
  Open();
  window->BeginSummaryEdit(*Meetings().Load(summarised));
  Item("SummarySource")->setProperty("text", u"## Typed just before closing"_s);
  // Nothing waits between the typing and the close, so the draft is still pending here and closing
  // has to write it instead of dropping it with its timer.
  window->Close();
  EXPECT_EQ(HistoryJson::TextOf(*Meetings().Load(summarised), "editedMarkdown"), u"## Typed just before closing"_s);
}

TEST_F(MeetingPane, MarkdownLinesAreSortedAndCutOnTheirCleanText) {
  HistoryWindow::SummaryOffered = true;
  const QString id = AddMeeting(u"Budget review"_s, 100, true);
  // Bold marks stand around a heading and a bullet, as the toolbar leaves them when a whole line
  // is selected. The marks must go before the line is sorted, or both would be drawn as plain
  // paragraphs with their signs showing.
  Meetings().AttachSummary(id, u"[]"_s, u"standard"_s, u"en"_s,
                           u"**## Plan**\n**- first point**\n- [00:03](pelkovox-meeting://"_s + id + u"/line/L?t=3.0) second"_s,
                           QString());
  Open();
  QStringList texts;
  for (const QVariant& item : Property("summaryItems").toList()) texts.append(item.toMap().value(u"text"_s).toString());
  ASSERT_EQ(texts.size(), 3) << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts[0], u"Plan"_s);
  EXPECT_EQ(texts[1], u"\u2022 first point"_s);
  EXPECT_EQ(texts[2], u"\u2022 00:03 second"_s);
}

TEST_F(MeetingPane, DoneStoresTheEditAndRegenerateAsksBeforeAskingForASummary) {
  HistoryWindow::SummaryOffered = true;
  AddSummarised();
  Open();
  window->BeginSummaryEdit(*Meetings().Load(summarised));
  Item("SummarySource")->setProperty("text", u"## Mine\n- edited by hand"_s);
  // Finishing stores the text directly; the next line reads the record without waiting for the
  // draft pause.
  window->FinishSummaryEdit();
  EXPECT_EQ(HistoryJson::TextOf(*Meetings().Load(summarised), "editedMarkdown"), u"## Mine\n- edited by hand"_s);
  std::vector<QString> asked;
  QObject::connect(window.get(), &HistoryWindow::SummaryAsked,
                   [&asked](const QString&, const QString& language) { asked.push_back(language); });
  bool answer = false;
  window->SetQuestion([&answer](QString, QString, QString) -> QCoro::Task<bool> { co_return answer; });
  Await(window->OnSummaryAction(u"regenerate"_s));
  EXPECT_TRUE(asked.empty());
  answer = true;
  Await(window->OnSummaryAction(u"regenerate"_s));
  // Just one request goes out, for the confirmed call, in the language the summary was attached
  // with.
  EXPECT_EQ(asked, std::vector<QString>{u"en"_s});
}

TEST_F(MeetingPane, AnEditLeftForAnotherMeetingIsKeptInItsOwnMeeting) {
  HistoryWindow::SummaryOffered = true;
  AddSummarised();
  const QString other = AddMeeting(u"Weekly sync"_s, 50);
  // The other meeting has a summary of its own, so a draft written to the wrong record would show
  // up there.
  Meetings().AttachSummary(other, u"[]"_s, u"standard"_s, u"en"_s, u"## Other\n- untouched"_s, QString());
  Open();
  OpenMeeting(summarised, u"summary"_s);
  window->BeginSummaryEdit(*Meetings().Load(summarised));
  Item("SummarySource")->setProperty("text", u"## Changed here"_s);
  // Leaving is what triggers the save. The draft must go to the meeting where editing began, even
  // though the window is already turning to another one.
  OpenMeeting(other, u"summary"_s);
  EXPECT_FALSE(window->Editing());
  EXPECT_EQ(HistoryJson::TextOf(*Meetings().Load(summarised), "editedMarkdown"), u"## Changed here"_s);
  EXPECT_FALSE(Meetings().Load(other)->contains("editedMarkdown"));
}

TEST_F(MeetingPane, NamingTheSpeakersFirstTellsOnceWhereTheNamesStayDrawnInEachLanguage) {
  // The open question or dialog over the window.
  const auto over = [this]() -> QQuickWindow* {
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
      // The transient parent tells a dialog of this window from other top-level windows; without
      // one the lambda returns null, which the checks below use as "nothing open".
      if (shown->isVisible() && shown->transientParent() == &window->Window()) return qobject_cast<QQuickWindow*>(shown);
    }
    return nullptr;
  };
  for (const QString& code : {u"en"_s, u"ru"_s, u"uk"_s}) {
    language = code;
    // The notice is remembered on disk. Without removing that memory, the second and third
    // language would never show it.
    QFile::remove(AppFolders::InRoot(u"shown-once.json"_s));
    AddMeeting(u"Budget review"_s, 100);
    Open();
    for (const bool first : {true, false}) {
      // Kept and not awaited here: the task ends when its dialog is closed, and the test has to
      // close that dialog itself.
      QCoro::Task<void> naming = window->OnSpeakers();
      QQuickWindow* shown = nullptr;
      ASSERT_TRUE(WaitUntil([&] { return (shown = over()) != nullptr; }));
      if (first) {
        EXPECT_EQ(shown->title(), Tr("meeting.speakers.naming.notice.title"));
        const QImage image = shown->grabWindow();
        const QString folder = QCoreApplication::applicationDirPath() + u"/history-snapshots"_s;
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + u"/speaker-naming-notice-"_s + language + u".png"_s));
        // The message wraps in ru and uk: the window grows with its lines, so the buttons keep
        // their margin above the bottom edge as drawn.
        int lowest = image.height() - 1;
        // A row counts as plain when all its pixels equal the bottom left one, taken as the
        // background. The search climbs from the bottom until a row differs, which is the lower
        // edge of the buttons.
        const auto plain = [&image](int row) {
          for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, row) != image.pixel(0, image.height() - 1)) return false;
          }
          return true;
        };
        while (lowest > 0 && plain(lowest)) --lowest;
        // Counts the plain rows under the lowest drawn one: in an image 200 rows high, a last
        // drawn row of 183 leaves 199 - 183 = 16 and just passes.
        EXPECT_GE(image.height() - 1 - lowest, 16) << language.toStdString();
        // Cancelled: remembered all the same, and no roster follows.
        shown->close();
        ASSERT_TRUE(WaitUntil([&] { return naming.isReady(); })) << "the roster opened after a cancelled notice";
        EXPECT_EQ(over(), nullptr);
        continue;
      }
      EXPECT_NE(shown->title(), Tr("meeting.speakers.naming.notice.title")) << "shown once";
      shown->close();  // the roster, cancelled
      Await(std::move(naming));
    }
    EXPECT_TRUE(ShownOnceStore().WasShown(u"speakerNamingNotice"_s));
    // The window goes before the language changes, so the next round builds a new one with its own
    // texts.
    window.reset();
  }
}

TEST_F(MeetingPane, DrawsEachStateInEachLanguage) {
  HistoryWindow::SummaryOffered = true;
  for (const QString& code : {u"en"_s, u"ru"_s, u"uk"_s}) {
    language = code;
    // Meetings of the previous language are cleared away, so each round's pictures show the same
    // two rows.
    QDir(MeetingsFolder()).removeRecursively();
    AddSummarised();
    const QString weekly = AddMeeting(u"Weekly sync"_s, 50);
    Open();
    OpenMeeting(weekly, u"raw"_s);
    Snapshot(u"meeting-raw"_s);
    OpenMeeting(summarised, u"summary"_s);
    Snapshot(u"meeting-summary"_s);
    window->BeginSummaryEdit(*Meetings().Load(summarised));
    Snapshot(u"meeting-summary-editing"_s);
    {
      // Every paragraph style's name shows whole in the list's field.
      QQuickItem* style = Item("ParagraphStyle");
      const QQuickItem* text = style->property("contentItem").value<QQuickItem*>();
      const QStringList names = Property("paragraphStyles").toStringList();
      for (int at = 0; at < names.size(); ++at) {
        style->setProperty("currentIndex", at);
        // Drawing the window brings the field's layout up to date; the truncated flag read next
        // would otherwise still describe the previous name.
        window->Window().grabWindow();
        EXPECT_FALSE(text->property("truncated").toBool()) << code.toStdString() << ' ' << names[at].toStdString();
      }
      style->setProperty("currentIndex", 0);
    }
    // Editing ends before the audio tab is opened, so the last picture shows that tab with no edit
    // under way.
    window->CancelSummaryEdit();
    OpenAudioTab();
    Snapshot(u"meeting-audio"_s);
    window.reset();
  }
}

}  // namespace
