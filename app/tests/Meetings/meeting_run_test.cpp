// The meeting run over a scripted participants' session and own channel: lines cut from the
// confirmed text and timed on the meeting clock, the owner's phrases, the kept sound and its
// origin, and writes that reach the record in order.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <atomic>
#include <future>
#include <mutex>

#include "Meetings/MeetingRun.h"
#include "await_task.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;

// Stands in for the live session: a test sets the fields and the next Pump or HeardSpan reads
// them. Positions are counted in samples, and the expectations below take 16000 of them as one
// second.
class ScriptedParticipants : public MeetingParticipants {
 public:
  QString confirmed;
  // A value of -1 means no fresh start is waiting. TakeFreshStart hands a value out once and puts
  // -1 back, so a second reader gets nothing.
  std::int64_t fresh = -1;
  // A higher number tells the run that the capture began again and that its samples and text count
  // from zero.
  std::int64_t runs = 1;
  std::int64_t received = 0;
  std::int64_t heardEnd = 0;
  // Set by the run when it keeps sound and cleared when the sound is closed. Tests call it to
  // deliver buffers.
  SampleTap tap;

  QString Confirmed() const override { return confirmed; }
  std::int64_t TakeFreshStart() override { return std::exchange(fresh, -1); }
  std::int64_t RunsStarted() const override { return runs; }
  std::int64_t ReceivedSamples() const override { return received; }
  std::int64_t HeardEnd() const override { return heardEnd; }
  double ParseEnd() const override { return 0; }
  double ParseSound() const override { return 0; }
  void SetSampleTap(SampleTap given) override { tap = std::move(given); }
};

// The owner's channel with phrases given by the test. Each phrase carries its text, start and end
// in seconds.
class ScriptedOwnVoice : public MeetingOwnChannel {
 public:
  std::vector<Phrase> ready;
  SampleTap tap;
  bool started = false;
  bool stopped = false;
  bool disposed = false;

  void SetSampleTap(SampleTap given) override { tap = std::move(given); }
  void Start() override { started = true; }
  // One more phrase appears during the stop, as speech still being recognised would. A run that
  // collected phrases only before stopping would lose it.
  void Stop(std::chrono::milliseconds) override {
    stopped = true;
    ready.push_back({u"последнее"_s, 9, 10});
  }
  void Dispose() override { disposed = true; }
  std::vector<Phrase> TakeReady() override { return std::exchange(ready, {}); }
  bool Listening() const override { return started && !stopped; }
  bool Overloaded() const override { return false; }
  std::optional<QString> MicrophoneId() const override { return u"mic-1"_s; }
  QCoro::Task<bool> SwitchTo(std::optional<QString>) override { co_return true; }
};

class StatusRecorder : public MeetingStatusView {
 public:
  std::vector<bool> recording;
  void ShowMeetingStatus(bool isRecording, std::int32_t, bool, bool) override { recording.push_back(isRecording); }
};

class MeetingRunTest : public InTemporaryFolder {
 protected:
  MeetingStore Store() const { return MeetingStore(Path("recordings")); }

  // Lines are written in the background, so a test has to wait here before it reads the record or
  // what a failure callback collected. The callback runs after the writes queued before it.
  // Capturing the promise by reference is sound because the function does not return until it is
  // set.
  static void WaitForWrites(MeetingRun& run) {
    std::promise<void> done;
    run.AfterPendingWrites([&] { done.set_value(); });
    done.get_future().wait();
  }
  // Reads through a new store over the same folder, so it sees what is on disk and not what the
  // run holds in memory. A record that cannot be loaded reads as an empty list.
  Json Lines(const MeetingRun& run) const { return Store().Load(run.MeetingId()).value_or(Json::object()).value("lines", Json::array()); }

  // The run keeps reading this object after construction. As a fixture member it outlives the run
  // made in a test's body.
  ScriptedParticipants participants;
};

TEST_F(MeetingRunTest, ConfirmedTextBecomesParticipantsLinesOnlyWhenItGrows) {
  MeetingRun run(participants, Store(), u"Планёрка"_s, u"Конференции"_s, u""_s);
  ASSERT_FALSE(run.MeetingId().isEmpty());
  StatusRecorder status;
  run.StatusWindow = &status;

  participants.confirmed = u"Добрый день."_s;
  run.Pump();  // before any sample: ends now, starts where the channel's last line ended (0)
  participants.confirmed += u"   "_s;
  run.Pump();
  EXPECT_EQ(run.ParticipantsText(), participants.confirmed) << "white space advances the text";
  run.Pump();
  WaitForWrites(run);
  Json lines = Lines(run);
  ASSERT_EQ(lines.size(), 1) << "white space and an unchanged text write nothing";
  EXPECT_EQ(lines[0]["channel"], "participants");
  EXPECT_EQ(lines[0]["originalText"], "Добрый день.");
  EXPECT_EQ(lines[0]["startOffset"], 0.0);

  // With the clock stopped, the offsets below can be compared exactly instead of within a
  // tolerance.
  run.Finishing();  // the clock stands still from here
  const double now = run.ClockSeconds();
  // 32000 samples are 2 s, so the session began at now - 2. Sound heard up to 48000 would end at
  // now + 1 and is cut to now. The fresh start at 64000 would be now + 2 and is cut to the line's
  // end, which leaves a line of no length at now.
  participants.received = 32000;
  participants.heardEnd = 48000;  // beyond the present
  participants.fresh = 64000;     // beyond the end
  participants.confirmed += u"Начнём."_s;
  run.Pump();
  ASSERT_TRUE(run.StreamOrigin());
  EXPECT_DOUBLE_EQ(*run.StreamOrigin(), now - 2) << "without kept sound, estimated from the session's run";
  WaitForWrites(run);
  lines = Lines(run);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_DOUBLE_EQ(lines[1]["endOffset"].get<double>(), now);
  EXPECT_DOUBLE_EQ(lines[1]["startOffset"].get<double>(), now);

  // Within bounds nothing is cut: 16000 samples give now - 2 + 1 = now - 1, and 8000 give now - 2
  // + 0.5 = now - 1.5.
  participants.heardEnd = 16000;
  participants.fresh = 8000;
  const MeetingRun::Span span = run.HeardSpan();
  EXPECT_DOUBLE_EQ(span.End, now - 1);
  EXPECT_DOUBLE_EQ(span.Start.value_or(-1), now - 1.5);
  EXPECT_FALSE(run.HeardSpan().Start) << "the fresh start was taken";

  // A text shorter than what was already taken gives back the taken text, while a longer one is
  // returned as it is, so the shown text does not shrink.
  EXPECT_EQ(run.Whole(u"Добрый"_s), run.ParticipantsText());
  EXPECT_EQ(run.Whole(run.ParticipantsText() + u" ещё"_s), run.ParticipantsText() + u" ещё"_s);
  // Each of the four pumps reports true, and Finishing reports the single false between the third
  // and the fourth.
  EXPECT_EQ(status.recording, (std::vector<bool>{true, true, true, false, true}));
}

// Both the cut position in the text and the origin of the stream belong to one run of the capture
// and must start over with the next.
TEST_F(MeetingRunTest, ARunStartedAgainIsCutAndTimedFromItsOwnStart) {
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, Path("audio"));
  participants.tap(std::vector<float>(16000, 0.1f));
  participants.received = participants.heardEnd = 16000;
  participants.fresh = 0;
  // Deliberately longer than the second run's text: if the old cut position were kept, "Потом."
  // would lie wholly before it and no line would be written.
  participants.confirmed = u"Сначала долго говорили о планах."_s;
  run.Pump();
  // The capture died and was revived: the new run counts its samples and its text from nothing.
  QThread::msleep(300);
  // The counter goes up before the new buffer arrives, so that buffer is taken as the start of the
  // second run.
  ++participants.runs;
  participants.tap(std::vector<float>(1600, 0.1f));
  participants.received = participants.heardEnd = 1600;
  participants.fresh = 0;
  participants.confirmed = u"Потом."_s;
  run.Pump();
  WaitForWrites(run);
  const Json lines = Lines(run);
  ASSERT_EQ(lines.size(), 2) << lines.dump();
  EXPECT_EQ(lines[1]["originalText"], "Потом.");
  // The second run starts about 0.3 s after the first, less the 0.1 s its buffer holds, so near
  // 0.2 s. The first line ended almost at once, because its end is cut to the clock. Timed from
  // the old origin, the new line would start at about 0 and fail here.
  EXPECT_GT(lines[1]["startOffset"].get<double>(), lines[0]["endOffset"].get<double>() + 0.1) << lines.dump();
  EXPECT_EQ(run.ParticipantsText(), u"Потом."_s);
}

TEST_F(MeetingRunTest, TheOwnersPhrasesAreWrittenAsMeLinesUpToTheLastOne) {
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, u""_s);
  EXPECT_FALSE(Await(run.SwitchMicrophone(u"mic-2"_s))) << "no own voice yet";
  EXPECT_EQ(run.MicrophoneId(), std::nullopt);

  auto own = std::make_shared<ScriptedOwnVoice>();
  // The run starts the channel and takes its samples too, even though this meeting keeps no sound.
  run.ListenToOwner(own);
  EXPECT_TRUE(own->started);
  EXPECT_TRUE(own->tap);
  EXPECT_EQ(run.MicrophoneId(), u"mic-1"_s);
  EXPECT_TRUE(Await(run.SwitchMicrophone(u"mic-2"_s)));
  // These times go into the record as given. They lie well past the clock of a meeting that has
  // just begun and are not cut to it, unlike the participants' lines.
  own->ready = {{u"Привет"_s, 1, 2}, {u"всем"_s, 2.5, 3}};
  run.Pump();
  // The order inside matters: the channel is stopped, the phrase that stopping brought out is
  // collected, and the channel is let go. The third line below exists only if the collecting comes
  // after the stop.
  run.StopOwnVoice();
  EXPECT_TRUE(own->disposed);
  EXPECT_EQ(run.OwnText(), u"Привет всем последнее"_s);
  EXPECT_EQ(run.MicrophoneId(), std::nullopt);
  WaitForWrites(run);
  const Json lines = Lines(run);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0]["channel"], "me");
  EXPECT_EQ(lines[1]["startOffset"], 2.5);
  EXPECT_EQ(lines[2]["originalText"], "последнее");
  EXPECT_EQ(lines[2]["endOffset"], 10.0);
}

// The origin of kept sound is the moment its first buffer arrived less that buffer's length, and
// it stays unknown until then.
TEST_F(MeetingRunTest, KeptSoundStartsAtTheFirstParticipantsBufferAndIsClosedWhole) {
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, Path("audio"));
  const QString wav = run.AudioPath();
  EXPECT_EQ(QFileInfo(wav).fileName(), run.MeetingId() + u".wav"_s);
  // The path is in the record from the start of the meeting, so the sound can be found even if the
  // meeting is cut short.
  EXPECT_EQ(Store().AudioPath(run.MeetingId()), wav);
  ASSERT_TRUE(participants.tap);
  EXPECT_FALSE(run.StreamOrigin());

  // 160000 samples are 10 s, so the start would come out near -10 s and is raised to 0.
  participants.tap(std::vector<float>(160000, 0.25f));  // ten seconds, longer than the meeting so far
  EXPECT_EQ(run.StreamOrigin(), 0.0) << "never negative";
  // The session's estimate would now be about now - 10, below zero, so an origin still at 0 shows
  // that it was not used.
  participants.received = 160000;
  run.Pump();
  EXPECT_EQ(run.StreamOrigin(), 0.0) << "the sound's origin wins over the session's estimate";

  run.CloseAudio();
  // The tap has to be gone once the file is closed, or later buffers would be sent to a closed
  // recording.
  EXPECT_FALSE(participants.tap);
  EXPECT_EQ(run.AudioPath(), u""_s);
  // A WAV header takes 44 bytes and each 16-bit sample 2, so the file must hold at least 44 +
  // 320000 = 320044 bytes.
  EXPECT_GT(QFileInfo(wav).size(), 44 + 2 * 160000 - 1) << "everything heard is in the file";
}

// The kept sound of a capture revived after a gap longer than the mix waits for late sound: the
// second run is timed from its own start, so none of it is too late for the file.
TEST_F(MeetingRunTest, KeptSoundHoldsTheParticipantsOfARevivedRun) {
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, Path("audio"));
  const QString wav = run.AudioPath();
  participants.tap(std::vector<float>(16000, 0.5f));
  while (run.ClockSeconds() < 2.2) QThread::msleep(20);
  // The first run brought one second of sound while the clock has passed 2.2 s. Counted on from
  // the first run, these buffers would belong near second 1, which the mix has already left
  // behind.
  ++participants.runs;
  participants.tap(std::vector<float>(8000, 0.5f));
  participants.tap(std::vector<float>(8000, 0.5f));
  run.CloseAudio();

  const QByteArray bytes = ReadBytes(wav);
  ASSERT_GT(bytes.size(), 44);
  std::int64_t loud = 0;
  // The samples start after the 44-byte header. The test on at + 1 keeps the loop from reading
  // past the end if the length is odd.
  for (qsizetype at = 44; at + 1 < bytes.size(); at += 2) {
    // WAV samples are little-endian. The bytes are made unsigned first, since a negative char
    // would spread its sign over the high byte. For example, 0x00 and 0x40 give 0x4000 = 16384.
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
    // A level of 0.5 is stored as roughly 16384 and the silence of the gap as 0, so 8000 separates
    // the two clearly.
    if (sample > 8000) ++loud;
  }
  // 16000 samples from the first run and twice 8000 from the second make 32000. Any late buffer
  // dropped would lower the count.
  EXPECT_EQ(loud, 32000) << "both runs are in the file";
}

// Lines heard while the record cannot be written wait in memory, the failure is told once with the
// folder and the reason, and they reach the file in order once it can be written again.
TEST_F(MeetingRunTest, LinesHeardWhileTheRecordCannotBeWrittenReachItLater) {
  // The failure may be told from the thread that writes, so the list is guarded while it is
  // filled.
  std::mutex told;
  std::vector<std::pair<QString, QString>> failures;
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, u""_s,
                 [&](const QString& folder, const QString& reason, const QString& reasonKey) {
                   const std::lock_guard guard(told);
                   failures.emplace_back(folder, reason);
                   EXPECT_EQ(reasonKey, u"store.failure.disk"_s);
                 });
  const QString temporary = Store().PathFor(run.MeetingId()) + u".tmp"_s;
  {
    // The limit ends with this block, so the wait for the writes must stay inside it. Otherwise
    // they could run after the limit is gone and succeed.
    const FileSizeLimit full(16);  // the record cannot be written whole
    participants.confirmed = u"Первое."_s;
    run.Pump();
    participants.confirmed += u" Второе."_s;
    run.Pump();
    WaitForWrites(run);
  }
  // The record itself was made before the limit, so what is missing here is just its lines.
  EXPECT_TRUE(Lines(run).empty());
  ASSERT_EQ(failures.size(), 1u) << "told once while it fails";
  EXPECT_EQ(failures[0].first, QFileInfo(Path("recordings")).absoluteFilePath());
  // The reason names the temporary file because a record is first written there and then put in
  // place of the old one.
  EXPECT_TRUE(failures[0].second.contains(temporary)) << failures[0].second.toStdString();

  // The confirmed text has not changed, so this pump brings no line of its own. What reaches the
  // file are the two lines held back.
  run.Pump();
  WaitForWrites(run);
  const Json lines = Lines(run);
  ASSERT_EQ(lines.size(), 2u) << lines.dump();
  EXPECT_EQ(lines[0]["originalText"], "Первое.");
  // The piece cut from the confirmed text was " Второе.", so the run trims a line before storing
  // it.
  EXPECT_EQ(lines[1]["originalText"], "Второе.");
}

// A record that cannot be made at the start is told too, and made once the folder takes it.
TEST_F(MeetingRunTest, ARecordThatCouldNotBeginIsMadeOnceTheFolderTakesIt) {
  WriteBytes(Path("recordings"), "a file, not a folder");
  std::atomic<int> told{0};
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, u""_s, [&](const QString&, const QString&, const QString&) { ++told; });
  // No wait is needed: the record is attempted in the constructor, and the failure is told before
  // it returns.
  EXPECT_EQ(told.load(), 1);
  participants.confirmed = u"Слышно?"_s;
  // The folder is still blocked, so this line is held in memory. The count at the end shows that
  // the repeated failure is not told again.
  run.Pump();
  WaitForWrites(run);
  QFile::remove(Path("recordings"));
  // No pump comes before this, so asking to be called after the pending writes is itself enough to
  // try them again. It makes the record first and then adds the line.
  WaitForWrites(run);
  EXPECT_EQ(Lines(run).size(), 1u);
  EXPECT_EQ(told.load(), 1);
}

TEST_F(MeetingRunTest, AFolderThatCannotHoldTheSoundKeepsNoneAndTheMeetingRuns) {
  WriteBytes(Path("occupied"), "a file, not a folder");
  // Sound is optional for a meeting: if its file cannot be made, the path is empty and no tap is
  // set, while the lines are written as usual.
  MeetingRun run(participants, Store(), u"t"_s, u"a"_s, Path("occupied"));
  EXPECT_EQ(run.AudioPath(), u""_s);
  EXPECT_FALSE(participants.tap);
  participants.confirmed = u"Слышно?"_s;
  run.Pump();
  WaitForWrites(run);
  EXPECT_EQ(Lines(run).size(), 1);
}

}  // namespace
