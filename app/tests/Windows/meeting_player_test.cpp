/*
 * Exercises a meeting audio player on a simulated desktop, both with the media engine present and
 * with it removed, where WAV files go through MCI. CheckPlayback runs the same play, pause and
 * seek steps for both, so a difference between them shows as a failure of one. Sound files are
 * generated into the test's profile folder, and positions are compared with values worked out from
 * the driver's manual clock. Other tests cover opens that fail, that are overtaken by Close, or
 * that need a short path.
 */
#include <gtest/gtest.h>

#include "Foundation/SystemFailureException.h"
#include "Windows/MeetingAudioPlayer.h"
#include "Windows/desk_fixture.h"
#include "Windows/wav_bytes.h"
#include "await_task.h"
#include "test_files.h"

namespace {

class MeetingPlayer : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // The expected positions are sums of Advance calls, so real time must not add to them.
    driver.UseManualClock();
    // Rate is static and outlives any player: without this reset, the test that sets 2.0 would
    // double the positions in tests that run after it.
    MeetingAudioPlayer::Rate = 1.0;
  }
  QString Wav(const QString& name, double seconds) {
    const QString path = profile.path() + QLatin1Char('/') + name;
    WriteBytes(path, ToneWav(seconds));
    return path;
  }
  // The failure an open ends with.
  static SystemFailureException OpenFailure(MeetingAudioPlayer& player, const QString& path) {
    try {
      Await(player.OpenAsync(path));
    } catch (const SystemFailureException& failure) {
      return failure;
    }
    // Reached when the open succeeds. The marker comes back as an ordinary failure, so the
    // caller's checks on Kind and Reason are what fail.
    return SystemFailureException::Busy(QStringLiteral("(opened)"));
  }
};

// Play, seek and position behave alike on both roads.
void CheckPlayback(MeetingAudioPlayer& player, desk::Driver& driver) {
  EXPECT_NEAR(player.Length(), 2.0, 0.01);
  EXPECT_FALSE(player.IsPlaying());
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  driver.Advance(500);
  EXPECT_NEAR(player.Position(), 0.5, 0.01);
  player.Pause();
  // Paused time must not count: the position is still 0.5 after this half second.
  driver.Advance(500);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(player.Position(), 0.5, 0.01);
  // Seeks are clamped to the recording: -3 lands on 0 and 99 on the length, about 2 s.
  player.Seek(-3);
  EXPECT_EQ(player.Position(), 0.0);
  player.Seek(99);
  EXPECT_NEAR(player.Position(), player.Length(), 0.001);
  // Close to the end, playing starts again from the beginning.
  player.Seek(player.Length() - 0.02);
  // Playing on from 1.98 s would end after 20 ms; a position of 0.1 after 100 ms proves the
  // restart.
  player.Play();
  driver.Advance(100);
  EXPECT_NEAR(player.Position(), 0.1, 0.01);
  EXPECT_TRUE(player.IsPlaying());
  // Seeking while playing keeps playing.
  player.Seek(1.0);
  driver.Advance(200);
  EXPECT_NEAR(player.Position(), 1.2, 0.01);
  // From 1.2 s, another 2000 ms runs past the 2 s end, where the player stops without a Pause.
  driver.Advance(2000);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MeetingPlayer, PlaysThroughTheMediaEngine) {
  MeetingAudioPlayer player;
  Await(player.OpenAsync(Wav(QStringLiteral("meeting.wav"), 2.0)));
  // No MCI alias is open, so the engine has taken the file.
  EXPECT_TRUE(driver.MciAliases().empty());
  CheckPlayback(player, driver);
  player.Close();
  EXPECT_EQ(player.Length(), 0.0);
  EXPECT_FALSE(player.IsPlaying());
  player.Play();  // nothing open: nothing happens
}

TEST_F(MeetingPlayer, TheSharedRateReachesTheEngineAtOpen) {
  MeetingAudioPlayer::Rate = 2.0;
  MeetingAudioPlayer player;
  Await(player.OpenAsync(Wav(QStringLiteral("meeting.wav"), 2.0)));
  player.Play();
  // 400 ms of clock at rate 2.0 cover 0.8 s of the recording.
  driver.Advance(400);
  EXPECT_NEAR(player.Position(), 0.8, 0.01);
}

TEST_F(MeetingPlayer, WithoutTheEngineWavPlaysThroughMciAndOthersAreRefused) {
  driver.SetMediaEngineInstalled(false);
  MeetingAudioPlayer player;
  const QString m4a = profile.path() + QStringLiteral("/meeting.m4a");
  // The file has to exist, since a missing one is answered with NotAvailable and not with the
  // refusal checked here.
  WriteBytes(m4a, "not really");
  const auto refused = OpenFailure(player, m4a);
  EXPECT_EQ(refused.Kind(), SystemFailureKind::Refused);
  EXPECT_TRUE(refused.Reason().startsWith(QStringLiteral("Media Foundation: "))) << refused.Reason().toStdString();

  // The capital extension checks that the choice of MCI ignores letter case. The player is the one
  // whose open was just refused, so a refusal must leave it usable.
  Await(player.OpenAsync(Wav(QStringLiteral("meeting.WAV"), 2.0)));
  EXPECT_EQ(driver.MciAliases(), std::vector<std::u16string>{player.Alias().toStdU16String()});
  CheckPlayback(player, driver);
  player.Close();
  EXPECT_TRUE(driver.MciAliases().empty());
}

TEST_F(MeetingPlayer, AFolderMciCannotNameOpensThroughItsShortPath) {
  driver.SetMediaEngineInstalled(false);
  MeetingAudioPlayer player;
  Await(player.OpenAsync(Wav(QStringLiteral("Встречи/запись.wav"), 2.0)));
  EXPECT_NEAR(player.Length(), 2.0, 0.01);
}

TEST_F(MeetingPlayer, BadFilesFailClearlyAndLeaveThePlayerClosed) {
  MeetingAudioPlayer player;
  // A null path is the caller's mistake and throws invalid_argument; trouble with the file itself
  // arrives as SystemFailureException.
  EXPECT_THROW(Await(player.OpenAsync(QString())), std::invalid_argument);
  const QString missing = profile.path() + QStringLiteral("/gone.wav");
  const auto gone = OpenFailure(player, missing);
  EXPECT_EQ(gone.Kind(), SystemFailureKind::NotAvailable);
  EXPECT_EQ(gone.Reason(), QStringLiteral("файла звука нет: ") + missing);

  // Neither the engine nor MCI reads it.
  const QString garbage = profile.path() + QStringLiteral("/garbage.wav");
  WriteBytes(garbage, QByteArray(4000, 'x'));
  const auto unreadable = OpenFailure(player, garbage);
  EXPECT_EQ(unreadable.Kind(), SystemFailureKind::Refused);
  // Although the engine is installed here, the reason reported is MCI's, and it ends with the
  // player's own alias.
  EXPECT_TRUE(unreadable.Reason().startsWith(QStringLiteral("MCI: "))) << unreadable.Reason().toStdString();
  EXPECT_TRUE(unreadable.Reason().endsWith(QStringLiteral(" type waveaudio alias ") + player.Alias() + QLatin1Char(')')));
  EXPECT_EQ(player.Length(), 0.0);
  EXPECT_TRUE(driver.MciAliases().empty());
}

TEST_F(MeetingPlayer, AnOpenOvertakenByACloseIsDropped) {
  MeetingAudioPlayer player;
  auto opening = player.OpenAsync(Wav(QStringLiteral("meeting.wav"), 2.0));
  // The open is started but not yet awaited, so Close comes in between. The task must then end
  // without an exception and must not bring the file back.
  player.Close();
  Await(std::move(opening));
  EXPECT_EQ(player.Length(), 0.0);
}

TEST_F(MeetingPlayer, TwoPlayersHaveTheirOwnAliases) {
  MeetingAudioPlayer first, second;
  EXPECT_NE(first.Alias(), second.Alias());
  EXPECT_TRUE(first.Alias().startsWith(QStringLiteral("pelko")));
  // Five letters of prefix and eight more characters.
  EXPECT_EQ(first.Alias().size(), 13);
}

}  // namespace
