// The shell's summary flow after a meeting without a local language model: the question is never
// asked, the lines and names handed to the summariser come from the record, and the last choices
// round-trip through "meetings.json".
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <future>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/MeetingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/LanguageModel.h"
#include "await_task.h"
#include "test_files.h"
#include "qml_warnings.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// The flow works on a store and a settings file in a temporary folder and on a model folder that
// starts empty, so a summary fails unless a test installs a model's files or supplies its own
// summariser. What the flow would open or place in the history is written down in members instead.
class MeetingSummaryFlowTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    flow = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), Wiring());
  }
  // Gives a fresh wiring over the same store and settings, so a test can change one function and
  // build its own flow while its records stay valid. Summarize and Notify are left unset here.
  MeetingSummaryFlow::Wiring Wiring() {
    MeetingSummaryFlow::Wiring wiring;
    wiring.Store = store;
    wiring.Settings = settings;
    wiring.Model = std::make_shared<LanguageModel>();
    wiring.IntelligenceModels = models.path();
    // Noted as "id#part", so one string tells both the meeting and the part of the history that
    // was asked for.
    wiring.OpenHistory = [this](const QString& id, const QString& part) { opened.append(id + u"#"_s + part); };
    wiring.PlaceHistoryBeside = [this](const QRect& beside) { placedBeside = beside; };
    return wiring;
  }
  // A record holding these lines and speaker names.
  QString Recorded(const Json& lines, const Json& names = Json::object()) {
    const QString id = store.Begin(u"Call"_s, u"Zoom"_s);
    // The begun record is loaded and only its lines and names are replaced, so the remaining
    // fields are those the store itself wrote.
    Json record = *store.Load(id);
    record["lines"] = lines;
    record["speakerNames"] = names;
    store.Write(id, record);
    return id;
  }

  QTemporaryDir folder;
  QTemporaryDir models;
  // Members are built in the order of declaration, so the folder has to stand above the store and
  // the settings that take their paths from it.
  MeetingStore store{folder.filePath(u"recordings"_s)};
  MeetingSettingsStore settings{folder.filePath(u"meetings.json"_s)};
  std::unique_ptr<MeetingSummaryFlow> flow;
  QStringList opened;
  QRect placedBeside;
};

// The summary route's model as installed: its weights' bytes do not matter until a summary runs.
void InstallRouteModel(const QString& root) {
  const QString id = u"qwen3.5-4b-q6_k"_s;
  QDir().mkpath(root + u"/"_s + id);
  QFile weights(root + u"/"_s + id + u"/model.gguf"_s);
  ASSERT_TRUE(weights.open(QIODevice::WriteOnly));
  // Four bytes, the same size the manifest below gives for the file.
  weights.write("GGUF");
  weights.close();
  IntelligenceModelStore(root).KeepManifest(
      id, uR"({"files":[{"name":"model.gguf","bytes":4,"url":"https://models.example/model.gguf","sha256":"%1"}]})"_s.arg(
              QString(64, u'0')));
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_TRUE(IntelligenceModelStore(root).IsInstalled(id));
}

// The open modal window over `owner`; none when there is none.
QQuickWindow* DialogOver(QWindow& owner) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    // The naming dialog is recognised by its transient parent; hidden windows are passed over
    // because a closed one may still be listed.
    if (window->transientParent() == &owner && window->isVisible()) return qobject_cast<QQuickWindow*>(window);
  }
  return nullptr;
}

TEST(MeetingSummaryFacts, OnlyANonEmptyJsonArrayCountsAsFacts) {
  // Besides the good case: an empty array, no text at all, JSON that breaks off, and an object
  // where an array is needed.
  const std::vector<std::pair<QString, bool>> cases{
      {u"[{\"text\":\"a\"}]"_s, true}, {u"[]"_s, false}, {u""_s, false}, {u"[1,"_s, false}, {u"{\"a\":1}"_s, false}};
  for (const auto& [text, facts] : cases) EXPECT_EQ(MeetingSummaryFlow::Facts(text), facts) << text.toStdString();
}

TEST_F(MeetingSummaryFlowTest, WithoutAnInstalledModelTheRouteRefusesAndNoQuestionIsAsked) {
  flow->AskAboutSummary(u"we agreed on Friday"_s, 60, Recorded(Json::array()));
  EXPECT_EQ(flow->Confirmation(), nullptr);
  // The refusal is kept for the caller to read, since no window is there to show it.
  EXPECT_FALSE(flow->LastRefusal().isEmpty());
  // Spaces alone count as nothing heard, so this is turned down whether or not there is a record.
  flow->AskAboutSummary(u"   "_s, 60, {});
  EXPECT_EQ(flow->Confirmation(), nullptr);
}

TEST_F(MeetingSummaryFlowTest, TheSummariserGetsTheRecordsTextLinesOrOneLineOfWhatWasHeard) {
  const QString id = Recorded(Json::array({
      {{"id", "11111111-1111-1111-1111-111111111111"}, {"channel", "me"}, {"originalText", "mine"}, {"endOffset", 3}},
      {{"channel", "participants"}, {"originalText", ""}, {"endOffset", 4}},
      {{"channel", "participants"}, {"originalText", "theirs"}, {"endOffset", 7}, {"speaker", 2}},
  }));
  const QList<MeetingTranscriptLine> lines = flow->TranscriptLines(id, u"heard"_s, 60);
  // The line with an empty text is dropped, so the third line of the record comes second here,
  // with its own end offset and speaker.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].Channel, u"me"_s);
  EXPECT_EQ(lines[0].Text, u"mine"_s);
  EXPECT_EQ(lines[1].Text, u"theirs"_s);
  EXPECT_EQ(lines[1].EndOffset, 7);
  EXPECT_EQ(lines[1].Speaker, 2);

  // A record without lines falls back on the text that was heard: one participants' line that ends
  // at the meeting's length, 60, with speaker 0 for nobody in particular.
  const QList<MeetingTranscriptLine> heard = flow->TranscriptLines(Recorded(Json::array()), u"heard"_s, 60);
  ASSERT_EQ(heard.size(), 1);
  EXPECT_EQ(heard[0].Channel, u"participants"_s);
  EXPECT_EQ(heard[0].Text, u"heard"_s);
  EXPECT_EQ(heard[0].EndOffset, 60);
  EXPECT_EQ(heard[0].Speaker, 0);
}

TEST_F(MeetingSummaryFlowTest, SpeakerNamesAreTheOwnerAndTheRecordsNamedNumbersAboveZero) {
  settings.SetOwnerName(u"Anna"_s);
  // Number 0 is the owner, so the settings win over the record's name for it; the empty name and
  // the key that is no number are left out, and of four entries one remains beside the owner.
  const QString id = Recorded(Json::array(), {{"0", "Not the owner"}, {"1", "Boris"}, {"2", ""}, {"x", "Nobody"}});
  const QMap<std::int32_t, QString> names = flow->SpeakerNamesFor(id);
  EXPECT_EQ(names, (QMap<std::int32_t, QString>{{0, u"Anna"_s}, {1, u"Boris"_s}}));
}

TEST_F(MeetingSummaryFlowTest, TheLastChoicesAreRememberedAndFallBackWhenNoneWereMade) {
  // Nothing has been saved yet, so the caller's own fallback comes back.
  EXPECT_EQ(flow->LastSummaryPreset(u"standard"_s), u"standard"_s);
  EXPECT_EQ(flow->LastSummaryLanguage(), flow->InterfaceSummaryLanguage());
  flow->RememberSummaryChoice(u"brief"_s, u"detailed"_s, u"en"_s);
  EXPECT_EQ(flow->LastSummaryPreset(u"standard"_s), u"brief"_s);
  EXPECT_EQ(flow->LastSummaryChoice("lastSummaryDetail", u"normal"_s), u"detailed"_s);
  EXPECT_EQ(flow->LastSummaryLanguage(), u"en"_s);
}

TEST_F(MeetingSummaryFlowTest, AStoredMeetingThatCannotBeSummarisedIsMarkedFailedAndItsRetryIsOffered) {
  QmlWarnings warnings;
  // The record has a line, but its text is empty; that counts as no words, so not even a progress
  // window is made.
  flow->SummarizeRecord(Recorded(Json::array({{{"channel", "me"}, {"originalText", ""}, {"endOffset", 3}}})), u"ru"_s);
  EXPECT_EQ(flow->Progress(), nullptr) << "a meeting without words is not summarised";

  // This one has words, so the run starts, and then fails because the model folder is empty.
  const QString id = Recorded(Json::array({{{"channel", "me"}, {"originalText", "I send the report"}, {"endOffset", 3}}}));
  std::optional<bool> succeeded;
  QObject::connect(flow.get(), &MeetingSummaryFlow::Summarized,
                   [&](const QString& meeting, bool done) { succeeded = meeting == id && done; });
  flow->SummarizeRecord(id, u"ru"_s);
  ASSERT_NE(flow->Progress(), nullptr);
  ASSERT_TRUE(EventsUntil([&] { return succeeded.has_value(); }));
  EXPECT_FALSE(*succeeded);
  EXPECT_FALSE(flow->LastRefusal().isEmpty());
  EXPECT_EQ(store.Load(id)->value("summaryState", ""), "failed");
  const Strings strings = AppShell::InterfaceStrings();
  EXPECT_EQ(flow->Progress()->Said(), strings.get_Item(u"meeting.summary.progress.failed"_s));
  EXPECT_EQ(flow->Progress()->Offered(), QStringList{strings.get_Item(u"meeting.summary.progress.retry"_s)});
  // The fallback passed here is "none", so "standard" can have come only from the saved choices,
  // which a failed run keeps as well.
  EXPECT_EQ(flow->LastSummaryPreset(u"none"_s), u"standard"_s) << "the choices of the run are remembered";
  EXPECT_EQ(flow->LastSummaryLanguage(), u"ru"_s);
  EXPECT_EQ(warnings.Text(), QString());
}

// Summaries of two meetings overlap: each end reaches its own job's window, never the newer one's;
// a summary that stores nothing still ends its window's work.
TEST_F(MeetingSummaryFlowTest, EachSummaryEndsInItsOwnWindow) {
  QmlWarnings warnings;
  std::array<std::promise<QString>, 3> answers;
  // Each run waits on its own future until the test sets the answer, so the test decides which
  // summary ends first.
  std::array<std::shared_future<QString>, 3> held;
  for (std::size_t i = 0; i < answers.size(); ++i) held[i] = answers[i].get_future().share();
  // Atomic because the summariser runs on another thread than the test: SummarizeRecord returns
  // while the run is still waiting for its answer.
  std::atomic<int> entered = 0;
  MeetingSummaryFlow::Wiring wiring = Wiring();
  // The order of entry picks the answer: the first run takes answers[0], the second answers[1]; a
  // fourth run would throw.
  wiring.Summarize = [&](MeetingSummary&, const MeetingSummary::Progress&) { return held.at(entered++).get(); };
  flow = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), std::move(wiring));
  QStringList ended;
  QObject::connect(flow.get(), &MeetingSummaryFlow::Summarized, [&](const QString& id, bool) { ended.append(id); });
  const Strings strings = AppShell::InterfaceStrings();
  const QString completed = strings.get_Item(u"meeting.summary.progress.completed"_s);
  const QString facts = uR"([{"text":"We ship on Friday"}])"_s;
  const Json said = Json::array({{{"channel", "me"}, {"originalText", "We ship on Friday"}, {"endOffset", 3}}});

  const QString first = Recorded(said);
  flow->SummarizeRecord(first, u"en"_s);
  // The first run must have taken its answer's place before the second starts, or the two could
  // swap answers.
  ASSERT_TRUE(EventsUntil([&] { return entered == 1; }));
  const QString second = Recorded(said);
  flow->SummarizeRecord(second, u"en"_s);
  ASSERT_TRUE(EventsUntil([&] { return entered == 2; }));
  // The newer job's window is the current one from here on; the pointer is kept to show that the
  // first job's end leaves it alone.
  SummaryProgressWindow* secondWindow = flow->Progress();
  ASSERT_NE(secondWindow, nullptr);

  answers[0].set_value(facts);
  ASSERT_TRUE(EventsUntil([&] { return ended == QStringList{first}; }));
  // The first summary has ended, yet the current window is still the second's and still says that
  // it is queued.
  EXPECT_EQ(flow->Progress(), secondWindow);
  EXPECT_EQ(secondWindow->Said(), strings.get_Item(u"meeting.summary.progress.queued"_s)) << "the second still works";
  EXPECT_EQ(secondWindow->Offered(), QStringList{strings.get_Item(u"meeting.summary.progress.hide"_s)});

  answers[1].set_value(facts);
  ASSERT_TRUE(EventsUntil([&] { return ended.size() == 2; }));
  EXPECT_EQ(secondWindow->Said(), completed);
  EXPECT_EQ(secondWindow->Offered(), QStringList{strings.get_Item(u"meeting.summary.progress.openHistory"_s)});

  // No record is named, so there is nowhere to store the summary; Summarized must be raised all
  // the same, or the window would go on working for ever.
  flow->SummarizeMeeting(u"We ship on Friday"_s, 60, u"normal"_s, QString(), u"en"_s, QString(), u"first"_s);
  answers[2].set_value(facts);
  ASSERT_TRUE(EventsUntil([&] { return ended.size() == 3; }));
  ASSERT_NE(flow->Progress(), nullptr);
  EXPECT_EQ(flow->Progress()->Said(), completed) << "a meeting without a record";
  EXPECT_EQ(warnings.Text(), QString());
}

// The disk fills, or the meeting is deleted, while the summary is written: the window says in its
// own words why it was not stored (no path, no system text), offers no road to the history, and
// the text is on the clipboard; while another program holds the clipboard, the window says the
// text is not there either, and the clipboard keeps what it had.
TEST_F(MeetingSummaryFlowTest, ASummaryTheRecordCannotTakeIsSaidNotStoredAndKeptOnTheClipboardWhenItTakesIt) {
  // Each case says what happens during the summary and which two texts the window must then
  // combine: the message, and the reason put into it.
  const struct {
    const char* name;
    bool deleted;
    bool held;
    const char16_t* message;
    const char16_t* reason;
  } cases[] = {
      {"full disk, free clipboard", false, false, u"meeting.summary.progress.notStored", u"store.failure.disk"},
      {"full disk, held clipboard", false, true, u"meeting.summary.progress.notStoredNorCopied", u"store.failure.disk"},
      {"meeting deleted meanwhile", true, false, u"meeting.summary.progress.notStored", u"store.failure.gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QmlWarnings warnings;
    std::unique_ptr<FileSizeLimit> disk;
    MeetingSummaryFlow::Wiring wiring = Wiring();
    QStringList notified;
    wiring.Notify = [&](const QString& title, const QString&) { notified.append(title); };
    // Declared before the summariser that refers to it and filled in before the run starts, so the
    // function sees the id of this case's record.
    QString id;
    wiring.Summarize = [&](MeetingSummary&, const MeetingSummary::Progress&) {
      // The harm is done inside the summariser, after the record was read and before the summary
      // is stored, which is the moment under test; done earlier, the record could not be made at
      // all.
      if (c.deleted) QFile::remove(store.PathFor(id));
      else disk = std::make_unique<FileSizeLimit>(16);
      return uR"([{"text":"We ship on Friday"}])"_s;
    };
    flow = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), std::move(wiring));
    std::optional<bool> succeeded;
    QObject::connect(flow.get(), &MeetingSummaryFlow::Summarized, [&](const QString&, bool done) { succeeded = done; });
    // A known text, so that an untouched clipboard can be told from one that took the summary.
    driver.SetClipboardText(u"before");
    if (c.held) driver.HoldClipboard(60000);
    id = Recorded(Json::array({{{"channel", "me"}, {"originalText", "We ship on Friday"}, {"endOffset", 3}}}));
    flow->SummarizeRecord(id, u"en"_s);
    ASSERT_TRUE(EventsUntil([&] { return succeeded.has_value(); }));
    // The limit and the hold are both lifted once the run has ended, before the store and the
    // clipboard are read and before the next case writes its record.
    disk.reset();
    driver.HoldClipboard(0);

    EXPECT_FALSE(*succeeded);
    if (c.deleted) {
      EXPECT_FALSE(store.Has(id)) << "no record made again";
    } else {
      // The write that failed must not leave a state behind: the record still reads as if no
      // summary had been asked for.
      EXPECT_EQ(store.Load(id)->value("summaryState", ""), "notRequested") << "the record is as it was";
    }
    const Strings strings = AppShell::InterfaceStrings();
    ASSERT_NE(flow->Progress(), nullptr);
    EXPECT_EQ(flow->Progress()->Said(),
              strings.get_Item(QString::fromUtf16(c.message)).arg(strings.get_Item(QString::fromUtf16(c.reason))));
    EXPECT_EQ(flow->Progress()->Offered(), QStringList{strings.get_Item(u"meeting.summary.progress.hide"_s)});
    // The window tells the user already, so no notification is sent on top of it.
    EXPECT_TRUE(notified.isEmpty());
    const QString kept = QString::fromStdU16String(driver.ClipboardText().value_or(u""));
    if (c.held) {
      EXPECT_EQ(kept, u"before"_s);
    } else {
      // An empty clipboard and the old text both mean that nothing was copied.
      EXPECT_FALSE(kept.isEmpty() || kept == u"before"_s) << "the summary as the record would have shown it";
    }
    EXPECT_EQ(warnings.Text(), QString());
  }
}

TEST_F(MeetingSummaryFlowTest, AfterTheStopButtonNothingStartsBeforeTheUserAnswers) {
  QmlWarnings warnings;
  // With the route's model in place the flow can ask its question; without it the confirmation
  // would be refused.
  InstallRouteModel(models.path());
  const QString id = Recorded(Json::array({{{"channel", "participants"}, {"originalText", "one"}, {"endOffset", 2}}}));
  flow->AskAboutSummary(u"one"_s, 60, id);
  SummaryConfirmationWindow* confirmation = flow->Confirmation();
  ASSERT_NE(confirmation, nullptr) << flow->LastRefusal().toStdString();
  confirmation->Window().show();
  Click(confirmation->Element(u"StopCountdown"_s));
  // Ticks by hand instead of waiting for real seconds, and once more than the countdown is long,
  // so a countdown that was not stopped would have run out and started the summary.
  for (int second = 0; second <= MeetingSummaryFlow::CountdownSeconds; ++second) flow->TickConfirmation();
  EXPECT_EQ(flow->Confirmation(), confirmation);
  EXPECT_TRUE(confirmation->Window().isVisible());
  EXPECT_EQ(flow->Progress(), nullptr);
  EXPECT_EQ(warnings.Text(), QString());
}

TEST_F(MeetingSummaryFlowTest, SpeakersNamedFromTheConfirmationAreSavedOnTheRecordAndTheMeetingsAudioIsOpened) {
  QmlWarnings warnings;
  InstallRouteModel(models.path());
  // Three lines but two speakers, as number 2 speaks twice; the naming dialog must therefore show
  // two rows, and just number 2 has a saved name.
  const QString id = Recorded(Json::array({
                                  {{"channel", "participants"}, {"originalText", "one"}, {"endOffset", 2}, {"speaker", 1}},
                                  {{"channel", "participants"}, {"originalText", "two"}, {"endOffset", 4}, {"speaker", 2}},
                                  {{"channel", "participants"}, {"originalText", "three"}, {"endOffset", 6}, {"speaker", 2}},
                              }),
                              {{"2", "Boris"}});
  flow->AskAboutSummary(u"one two three"_s, 60, id);
  SummaryConfirmationWindow* confirmation = flow->Confirmation();
  ASSERT_NE(confirmation, nullptr) << flow->LastRefusal().toStdString();
  confirmation->Window().show();

  flow->NameSpeakersFromConfirmation(id);
  QQuickWindow* dialog = DialogOver(confirmation->Window());
  ASSERT_NE(dialog, nullptr);
  // Rows are sorted by the speaker's number, because the order in which child items are found says
  // nothing about who they are.
  std::map<int, QQuickItem*> names;
  for (QQuickItem* row : dialog->findChildren<QQuickItem*>(u"Row"_s)) {
    names[row->property("number").toInt()] = row->findChild<QQuickItem*>(u"Name"_s);
  }
  ASSERT_EQ(names.size(), 2u);
  // The size is checked first, since reading a missing number from the map would add an empty
  // entry to it.
  ASSERT_TRUE(names[1] && names[2]);
  EXPECT_EQ(names[2]->property("text").toString(), u"Boris"_s) << "the saved name is offered";
  // The spaces around the name are there on purpose: the record must hold it trimmed.
  names[1]->setProperty("text", u"  Olena "_s);
  Click(dialog->findChild<QQuickItem*>(u"Confirm"_s));

  ASSERT_TRUE(EventsUntil([&] {
    return store.Load(id).value_or(Json::object()).value("speakerNames", Json::object()).value("1", "") == "Olena";
  })) << store.Load(id)->dump();
  // Naming speaker 1 leaves the name of speaker 2 in the record as it was.
  EXPECT_EQ(store.Load(id)->at("speakerNames").value("2", ""), "Boris");
  // Exactly one request, for this meeting's audio, so the speakers can be heard while they are
  // being named.
  EXPECT_EQ(opened, QStringList{id + u"#audio"_s});
  EXPECT_FALSE(placedBeside.isEmpty()) << "the history is placed beside the naming dialog";
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
