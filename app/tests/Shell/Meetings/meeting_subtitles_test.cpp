// A meeting and the subtitles joined as the program joins them, over the program's dictation
// without a recognition model: the meeting opens the subtitles window in meeting mode and shows its
// lines and status there, the window's stop ends the meeting, the lines are translated into the
// target the subtitles' popover chooses, the view follows the subtitles' look, and the status line
// tells when a line failed to translate.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Dictation/DictationSession.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Hud/fake_languages_model.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Meetings/MeetingRun.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Meetings/MeetingSubtitles.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// Both controls run on the one dictation session, and a test drives them in three ways: it writes
// lines straight into the meeting store, pumps the meeting so that it reads them, and looks at the
// properties of the subtitles window. Results written on pool threads are awaited with
// EventsUntil, since the record changes after the call that caused it has returned.
class MeetingSubtitlesTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The look is kept in a store that outlives a test, so it is put to its default here and again
    // in TearDown; a target or mode left by one test would change the rows of the next.
    SubtitleAppearanceStore().Save(CoreBridge::SubtitleAppearanceDefault());
    // The tests count transcript entries from zero, so earlier ones must be gone before the
    // subtitles exist.
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    dictation = std::make_unique<ProgramDictation>();
    SubtitleControl::Wiring showing;
    showing.Session = &dictation->Session();
    // The translation is the text, an arrow and the target: "Guten Tag" into "fr" gives "Guten Tag
    // → fr", so a test can see from the record which target was used. The text "Untranslatable"
    // gives a null string and a reason, which is the failing case.
    showing.Translate = [](const QString& text, const QString& target, QString& reason) {
      if (text == u"Untranslatable"_s) {
        reason = u"no route"_s;
        return QString();
      }
      return text + u" → "_s + target;
    };
    // An empty fallback leaves the target to the look alone, so the expected translations do not
    // depend on the machine's languages.
    showing.FallbackTarget = [] { return QString(); };
    subtitles = std::make_shared<SubtitleControl>(strings, std::move(showing));
    MeetingControl::Wiring recording;
    recording.Session = &dictation->Session();
    recording.VoiceDetectorFile = ProgramFolder() + u"/silero_vad.onnx"_s;
    // This fills the translation part of the wiring, ShownTarget included, so it has to come
    // before the lines below that wrap that function.
    MeetingSubtitles::ShareTranslation(recording, subtitles);
    // The look always names a target; the subtitles name none only when no target can be had.
    recording.ShownTarget = [this, shown = recording.ShownTarget]() -> std::optional<QString> {
      const std::optional<QString> target = shown();
      // Three results are kept apart: no value means that translation is not shown, an empty
      // string means that it is shown but has no target, and anything else is the target. With
      // "fr" shown, noTarget turns it into the empty string; a missing value stays missing
      // whatever the flag says.
      return target && noTarget ? QString() : target;
    };
    meetings = std::make_unique<MeetingControl>(strings, std::move(recording));
    // Joined last, when both controls exist; from here the meeting opens the window and the
    // window's stop reaches the meeting.
    MeetingSubtitles::Join(*meetings, *subtitles);
  }
  void TearDown() override {
    // Some tests end the meeting themselves, so it is ended here only if it still runs.
    if (meetings->Running()) meetings->EndMeeting();
    // Stopped subtitles finish their work later through the event loop, so the controls must live
    // until none is pending.
    ASSERT_TRUE(EventsUntil([&] { return subtitles->PendingStops() == 0; }));
    // Pool work is finished first and the events it posted are delivered next, while the objects
    // they may reach are still alive.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The meeting goes before the subtitles it is joined to, and the session goes last because
    // both controls hold a plain pointer to it.
    meetings.reset();
    subtitles.reset();
    dictation.reset();
    SubtitleAppearanceStore().Save(CoreBridge::SubtitleAppearanceDefault());
    // Checked after the windows are gone, so warnings raised while they are torn down count too.
    EXPECT_EQ(warnings.Text(), QString());
    FieldTest::TearDown();
  }

  // A record that cannot be loaded reads as an empty object, so a polled condition simply stays
  // false instead of throwing.
  Json Record(const QString& id) const { return MeetingStore().Load(id).value_or(Json::object()); }
  QVariant Shown(const char* name) const { return subtitles->Window()->Element(u"Root"_s)->property(name); }
  QString Text(const char* key) const { return strings.get_Item(QString::fromLatin1(key)); }
  // The texts of each row the subtitles window shows.
  QStringList Rows() const {
    QStringList rows;
    for (const QVariant& row : Shown("rows").toList()) {
      QStringList texts;
      // The pieces of a row are joined with " | ", so a label, an original and its translation
      // read as "label | Guten Tag | Guten Tag → fr".
      for (const QVariant& piece : row.toList()) texts.append(piece.toMap().value(u"text"_s).toString());
      rows.append(texts.join(u" | "_s));
    }
    return rows;
  }
  QString Start() {
    meetings->ToggleMeeting();
    // EXPECT is used because ASSERT needs a function that returns void, and this one returns the
    // record's id.
    EXPECT_TRUE(meetings->Running());
    return meetings->MeetingRecordId();
  }

  QmlWarnings warnings;
  Strings strings = AppShell::InterfaceStrings();
  std::unique_ptr<ProgramDictation> dictation;
  std::shared_ptr<SubtitleControl> subtitles;
  std::unique_ptr<MeetingControl> meetings;
  // Read by the wrapped ShownTarget at each call, so a test can set it in the middle of a meeting.
  bool noTarget = false;
};

TEST_F(MeetingSubtitlesTest, AStartedMeetingShowsItselfInTheSubtitlesWindowWhoseStopEndsIt) {
  const QString id = Start();
  ASSERT_TRUE(subtitles->Exists());
  // The meeting's record already holds the text, so subtitles shown for a meeting must not save a
  // transcript as well.
  EXPECT_FALSE(subtitles->KeepsOwnHistory());
  EXPECT_TRUE(Shown("meetingVisible").toBool());
  EXPECT_EQ(Shown("meetingBadge").toString(), Text("overlay.meeting.badge"));
  EXPECT_TRUE(dictation->Session().TranscriptOnlyFinished) << "the session's final text is the participants' channel";

  meetings->Pump();
  EXPECT_EQ(Shown("meetingStatus").toString(), Text("overlay.meeting.warnParticipants"));
  // Lines go directly into the record, without sound or recognition; the meeting finds them there
  // when it next presents itself.
  MeetingStore().AddLine(id, u"participants"_s, u"Shall we start?"_s, 2, {}, {}, {}, 0.5);
  MeetingStore().AddLine(id, u"me"_s, u"Yes, please."_s, 3, {}, {}, {}, 2.5);
  // The presentation comes at most every 200 ms.
  ASSERT_TRUE(EventsUntil([&] {
    meetings->PumpPresentation();
    return !Rows().isEmpty();
  }));
  // Each line after its channel's label, in time order (its translation may follow by now).
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 2) << rows.join(u"\n"_s).toStdString();
  // Only the start of the row is compared, because a translation may or may not have been appended
  // yet.
  EXPECT_TRUE(rows[0].startsWith(Text("overlay.meeting.participants") + u" | Shall we start?"_s)) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].startsWith(Text("overlay.meeting.me") + u" | Yes, please."_s)) << rows[1].toStdString();

  Click(subtitles->Window()->Element(u"Stop"_s));
  EXPECT_FALSE(meetings->Running());
  EXPECT_FALSE(subtitles->Exists()) << "the meeting's end stops its subtitles";
  // The meeting stops at once, but its record is completed later, so the state is polled from the
  // store.
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
  EXPECT_TRUE(TranscriptStore().Load().isEmpty()) << "the meeting's subtitles keep no history of their own";
}

// While the timeline records, a meeting shown anew marks the update and the frame that drew it.
TEST_F(MeetingSubtitlesTest, AMeetingShownAnewMarksItsUpdateAndItsFrame) {
  std::mutex guard;
  QStringList marks;
  TranscriptTimeline::SetSink([&](const QString& line) {
    // The sink may be called from another thread than the test's, so the list is written and read
    // under one mutex.
    const std::lock_guard lock(guard);
    marks.append(line);
  });
  const auto marked = [&](const QString& label) {
    // A writer is made and destroyed before the lock is taken: the sink locks the same mutex,
    // which is not recursive, so a line delivered here while it was held would block this thread
    // for good.
    std::optional<TranscriptTimeline::Writer> writer(std::in_place);
    writer.reset();
    const std::lock_guard lock(guard);
    return !marks.filter(label).isEmpty();
  };
  const QString id = Start();
  MeetingStore().AddLine(id, u"participants"_s, u"Shall we start?"_s, 2, {}, {}, {}, 0.5);
  ASSERT_TRUE(EventsUntil([&] {
    meetings->PumpPresentation();
    return !Rows().isEmpty();
  }));
  // The label is matched as a part of the line and stops before the reading time, which differs
  // from run to run; it does pin one line and an empty draft.
  EXPECT_TRUE(marked(u"встреча: окно обновлено: 1 реплик, черновик 0 знаков; чтение записи "_s)) << marks.join(u'\n').toStdString();
  // The frame is drawn after the update, once the event loop has run, so this mark is awaited
  // while the first is expected at once.
  EXPECT_TRUE(EventsUntil([&] { return marked(u"кадр нарисован (встреча): "_s); })) << marks.join(u'\n').toStdString();
  // The sink refers to this test's local list and mutex, so it is removed before they go out of
  // scope; TearDown still ends the meeting after that.
  TranscriptTimeline::SetSink(nullptr);
}

TEST_F(MeetingSubtitlesTest, ClosingTheWindowEndsTheMeetingAndSubtitlesBeforeItKeepTheirOwnEntry) {
  subtitles->Toggle();
  // Gives the subtitles' own run a final text before any meeting exists, so there is something to
  // save when the meeting takes the window over.
  subtitles->Run()->AcceptFinal(u"Before the call."_s);
  const QString id = Start();
  // Starting the meeting has stored the earlier subtitles as their own entry; SetUp cleared the
  // file, so one is the exact count.
  ASSERT_EQ(TranscriptStore().Load().size(), 1);
  subtitles->Window()->Close();
  EXPECT_FALSE(meetings->Running());
  EXPECT_FALSE(subtitles->Exists());
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
  // Still one: the meeting's end added no entry and did not remove the earlier one.
  EXPECT_EQ(TranscriptStore().Load().size(), 1);
}

TEST_F(MeetingSubtitlesTest, MeetingLinesFollowTheTargetChosenInThePopoverWhileTranslationIsShown) {
  const QString id = Start();
  const QString line = MeetingStore().AddLine(id, u"participants"_s, u"Guten Tag"_s, 2, {}, {}, {}, 0.5);
  // Finds the line by its id and gives its translation, or a null string while the record has
  // none, so it can be polled before the translation arrives.
  const auto translated = [&] {
    for (const Json& each : Record(id).value("lines", Json::array())) {
      if (each.value("id", "") == line.toStdString() && each.value("translatedText", Json()).is_string()) {
        return QString::fromStdString(each["translatedText"].get<std::string>());
      }
    }
    return QString();
  };

  // A language among the chosen ones can be the target.
  TranslationLanguagesStore().Add(u"fr"_s);
  // The language controls are asked for after the gear has opened the popover.
  Click(subtitles->Window()->Element(u"Gear"_s));
  SubtitleLanguageControls* controls = subtitles->LanguageControls();
  ASSERT_NE(controls, nullptr);
  controls->SetTranslationTarget(u"fr"_s);
  ASSERT_EQ(subtitles->ShownTarget(), u"fr"_s);
  // The line was in the record before the target was chosen, so this shows that the change reaches
  // lines already said and not just later ones.
  ASSERT_TRUE(EventsUntil([&] { return translated() == u"Guten Tag → fr"_s; })) << Record(id).dump();

  const QStringList without = CoreBridge::SubtitleModesWithoutTranslation();
  ASSERT_FALSE(without.isEmpty());
  // The mode is chosen by its place in the list of modes, so its name is looked up first.
  controls->ChooseMode(static_cast<int>(controls->Modes().indexOf(without.front())));
  controls->SetTranslationTarget(u"de"_s);
  // No value, rather than an empty target: the mode hides translation, although "de" has just been
  // set.
  EXPECT_EQ(subtitles->ShownTarget(), std::nullopt);
  // Nothing is expected to change, so there is no condition to wait for; letting the pool and the
  // events run dry gives an unwanted translation into "de" the time to show itself.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(translated(), u"Guten Tag → fr"_s) << "a mode without translation leaves the lines as they were";
  // The list of chosen languages is a store too, and the lines of this class's SetUp do not
  // restore it.
  TranslationLanguagesStore().Remove(u"fr"_s);
}

TEST_F(MeetingSubtitlesTest, TheSourceMenuInAMeetingOffersNoSystemSoundAndAMicrophoneChoiceLeavesTheParticipantsAndTheSubtitlesSource) {
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  const desk::App player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
  // The player must be sounding before the menu is built, for the menu to offer it as a source.
  driver.PlayFromApp(player.pid, speakers);
  driver.AddMicrophone(u"Desk mic");
  std::optional<QString> deskMic;
  QStringList systemSound;
  for (const AudioSource& each : WasapiSourceListing::InputDevices()) {
    if (each.Name() == u"Desk mic"_s) deskMic = each.AsInputDevice()->Id;
    // The system's sound is listed among the input devices under a reserved id; its names are
    // collected here to check below that the meeting's menu leaves them out.
    if (each.AsInputDevice() != nullptr && each.AsInputDevice()->Id == WasapiSourceListing::kSystemOutputId) {
      systemSound.append(each.Name());
    }
  }
  ASSERT_TRUE(deskMic);
  Start();
  // Taken before the choice, to be compared with the source after it.
  const std::optional<AudioSource> participants = meetings->CaptureSource();

  QMenu* menu = subtitles->ShowSourceMenu(nullptr);
  QAction* microphone = nullptr;
  bool playerOffered = false;
  for (QAction* action : menu->actions()) {
    for (const QString& name : systemSound) EXPECT_FALSE(action->text().startsWith(name)) << action->text().toStdString();
    if (action->text().startsWith(u"Desk mic"_s)) microphone = action;
    playerOffered = playerOffered || action->text().startsWith(u"Player"_s);
  }
  EXPECT_TRUE(playerOffered);
  ASSERT_NE(microphone, nullptr);
  microphone->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(meetings->CaptureSource(), participants) << "the participants are heard as before";
  // In a meeting the microphone choice belongs to the meeting, so neither the subtitles' source
  // nor their stored look may take it.
  EXPECT_FALSE(subtitles->Source) << "the subtitles' own source stays unchosen";
  EXPECT_TRUE(SubtitleAppearanceStore().Load().indexOf(u"Desk mic"_s) < 0) << "nothing is remembered for later subtitles";
}

TEST_F(MeetingSubtitlesTest, AnApplicationThatCannotBeHeardAnyMoreIsLoggedOnce) {
  // Consent comes before the fresh log because nothing is logged without it; the count of failures
  // then starts from zero.
  ReportConsentStore().Save(true);
  AppLog::StartFresh();
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  const desk::App player = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
  driver.PlayFromApp(player.pid, speakers);
  Start();
  QMenu* menu = subtitles->ShowSourceMenu(nullptr);
  QAction* application = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(u"Player"_s)) application = action;
  }
  ASSERT_NE(application, nullptr);
  // The application ends after the menu was built, so the action still points at it and the switch
  // to it has to fail.
  driver.StopApp(player.pid);
  application->trigger();
  const auto failures = [] { return AppLog::Snapshot().filter(u"источник встречи не сменился"_s).size(); };
  ASSERT_TRUE(EventsUntil([&] { return failures() > 0; }));
  // The first failure has been seen; the remaining work is let finish before counting, otherwise a
  // second report could come after the check.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(failures(), 1) << AppLog::Snapshot().join(u'\n').toStdString();
  ReportConsentStore().Save(false);
}

TEST_F(MeetingSubtitlesTest, TheMeetingViewFollowsTheLookAndAnEmptyTargetClearsTheLinesTranslations) {
  const QString id = Start();
  const QString line = MeetingStore().AddLine(id, u"participants"_s, u"Guten Tag"_s, 2, {}, {}, {}, 0.5);
  TranslationLanguagesStore().Add(u"fr"_s);
  Click(subtitles->Window()->Element(u"Gear"_s));
  SubtitleLanguageControls* controls = subtitles->LanguageControls();
  ASSERT_NE(controls, nullptr);
  controls->SetTranslationTarget(u"fr"_s);
  const auto choose = [controls](const QString& mode) { controls->ChooseMode(static_cast<int>(controls->Modes().indexOf(mode))); };
  choose(u"both"_s);
  const QString label = Text("overlay.meeting.participants");
  // Presents the meeting again at each poll and compares the whole list, so an extra row or a
  // leftover translation keeps it false.
  const auto shows = [&](const QString& row) {
    return EventsUntil([&] {
      meetings->PumpPresentation();
      return Rows() == QStringList{row};
    });
  };
  ASSERT_TRUE(shows(label + u" | Guten Tag | Guten Tag → fr"_s)) << Rows().join(u"\n"_s).toStdString();

  // The record stays as it is; only the look says to show the originals alone.
  const QStringList without = CoreBridge::SubtitleModesWithoutTranslation();
  ASSERT_FALSE(without.isEmpty());
  choose(without.front());
  EXPECT_TRUE(shows(label + u" | Guten Tag"_s)) << Rows().join(u"\n"_s).toStdString();

  // Translation shown again, but into no target: the line's translation is cleared.
  choose(u"both"_s);
  noTarget = true;
  // The flag alone notifies nobody, so the meeting is told to read the target again; it now gets
  // an empty string where it had "fr".
  meetings->RefreshMeetingTranslation();
  // The record is written off the UI thread.
  ASSERT_TRUE(EventsUntil([&] { return Record(id).value("lines", Json::array()).at(0).value("translatedText", Json()).is_null(); }))
      << Record(id).dump();
  const auto lines = Record(id).value("lines", Json::array());
  ASSERT_EQ(lines.size(), 1u);
  // The same id shows that the line was changed in place and not removed and added again.
  EXPECT_EQ(lines[0].value("id", ""), line.toStdString());
  TranslationLanguagesStore().Remove(u"fr"_s);
}

TEST_F(MeetingSubtitlesTest, TheStatusLineTellsWhenAMeetingLineFailedToTranslate) {
  auto languages = std::make_shared<FakeLanguagesModel>();
  CoreBridge::TranslationLanguageSummary ready;
  ready.Readiness.Kind = u"ready"_s;
  languages->snapshot.Languages = {u"fr"_s};
  languages->snapshot.Rows = {{u"fr"_s, ready}};
  // The model reports "fr" as ready, so a status seen later can come only from the failed line and
  // not from a language that is missing.
  subtitles->Languages = languages;
  // The target and mode are written into the stored look before the meeting starts, so its first
  // line is already translated with them; the other settings of the look are kept.
  Json look = Json::parse(SubtitleAppearanceStore().Load().toStdString());
  look["translationTarget"] = "fr";
  look["languageMode"] = "both";
  SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
  const QString id = Start();
  // The status is worked out anew at each call, and a hidden one reads as empty whatever text it
  // still holds.
  const auto status = [&] {
    subtitles->ShowStatus();
    return Shown("statusVisible").toBool() ? Shown("statusText").toString() : QString();
  };
  EXPECT_EQ(status(), QString()) << "a ready target without a failure shows no status";

  MeetingStore().AddLine(id, u"participants"_s, u"Untranslatable"_s, 2, {}, {}, {}, 0.5);
  ASSERT_TRUE(EventsUntil([&] {
    meetings->PumpPresentation();
    return meetings->TranslationFailed();
  }));
  // The failure belongs to the meeting's translation; the status line has to take it from there,
  // as the subtitles' own run knows of none.
  EXPECT_FALSE(subtitles->Run()->LastFailure().Failed) << "the subtitles themselves translated nothing";
  EXPECT_EQ(status(), Text("subtitle.translation.notReady"));

  // The failed line stays in the record; it is the success of this later one that takes the
  // failure back.
  MeetingStore().AddLine(id, u"participants"_s, u"Guten Tag"_s, 4, {}, {}, {}, 2.5);
  ASSERT_TRUE(EventsUntil([&] {
    meetings->PumpPresentation();
    return !meetings->TranslationFailed();
  }));
  EXPECT_EQ(status(), QString()) << "a line translated since clears the failure";
}

}  // namespace
