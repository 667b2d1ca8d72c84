#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <cmath>

#include "Foundation/SystemFailureException.h"
#include "Windows/DictationSounds.h"
#include "Windows/Speaker.h"
#include "Windows/desk_fixture.h"
#include "Windows/wav_bytes.h"
#include "test_files.h"

namespace {

using Sounds = DeskTest;
using Speech = DeskTest;

TEST_F(Sounds, KeysAreExactAndOnlyExistingFilesCount) {
  const auto tink = DictationSounds::PathFor(QStringLiteral("tink"));
  ASSERT_TRUE(tink.has_value());
  EXPECT_TRUE(tink->endsWith(QStringLiteral("/Windows/Media/Windows Ding.wav"))) << tink->toStdString();
  EXPECT_FALSE(DictationSounds::PathFor(QStringLiteral("Tink")));
  EXPECT_FALSE(DictationSounds::PathFor(QStringLiteral("beep")));
  EXPECT_EQ(DictationSounds::DisplayName(QStringLiteral("frog")), QStringLiteral("Pop-up"));
  EXPECT_EQ(DictationSounds::DisplayName(QStringLiteral("sosumi")), QStringLiteral("Chord"));
  EXPECT_EQ(DictationSounds::DisplayName(QStringLiteral("Frog")), QString());

  // Every cue the build made is short; a removed file is silent and has no length.
  for (const char* key : {"tink", "blow", "pop", "glass", "funk", "hero", "frog", "basso", "bottle", "purr", "ping",
                          "submarine", "sosumi", "morse"}) {
    const double seconds = DictationSounds::LengthOf(QString::fromUtf8(key)).count();
    EXPECT_GT(seconds, 0.05) << key;
    EXPECT_LE(seconds, 0.6) << key;
  }
  QFile::remove(*tink);
  EXPECT_FALSE(DictationSounds::PathFor(QStringLiteral("tink")));
  bool told = false;
  EXPECT_FALSE(DictationSounds::Play(QStringLiteral("tink"), [&](const QString&) { told = true; }));
  EXPECT_FALSE(told);
  EXPECT_EQ(DictationSounds::LengthOf(QStringLiteral("tink")).count(), 0.0);
}

TEST_F(Sounds, APlayedCueIsHeardInTheOutputMixWithoutTheDefaultBeep) {
  const auto speakers = driver.AddSpeakers(u"Speakers");
  driver.UseManualClock();
  const std::int64_t start = desk::Desktop::Current().clock.Now();
  ASSERT_TRUE(DictationSounds::Play(QStringLiteral("hero")));
  const auto played = driver.PlayedSounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(QString::fromStdU16String(played[0].path), *DictationSounds::PathFor(QStringLiteral("hero")));
  EXPECT_EQ(played[0].flags, 0x20003u);
  double energy = 0;
  for (float sample : driver.RenderedSamples(speakers, start, 600)) energy += sample * sample;
  EXPECT_GT(energy, 1.0);
  double after = 0;
  for (float sample : driver.RenderedSamples(speakers, start + 700, 300)) after += sample * sample;
  EXPECT_EQ(after, 0.0);
}

TEST_F(Sounds, ARefusedSoundIsReportedOnce) {
  driver.RefusePlaySound(true);
  QStringList told;
  EXPECT_FALSE(DictationSounds::Play(QStringLiteral("ping"), [&](const QString& text) { told << text; }));
  EXPECT_EQ(told, QStringList{QStringLiteral("звук ping: система отказалась его играть")});
  EXPECT_FALSE(DictationSounds::Play(QStringLiteral("ping")));  // no callback: nothing to tell
}

class SoundLength : public InTemporaryFolder {};

TEST_F(SoundLength, ReadFromTheRiffChunks) {
  const QByteArray format = FormatChunk(16000, 32000);
  const QByteArray data = Chunk("data", QByteArray(48000, '\x01'));
  struct Case {
    const char* name;
    QByteArray bytes;
    double seconds;
  } cases[] = {
      {"plain PCM: 48,000 bytes at 32,000 a second", Riff(format + data), 1.5},
      {"an odd LIST chunk before fmt is skipped with its pad byte", Riff(Chunk("LIST", "odd") + format + data), 1.5},
      {"the last fmt counts", Riff(FormatChunk(8000, 16000) + format + data), 1.5},
      {"data before any fmt", Riff(data + format), 0},
      {"a byte rate of 0", Riff(FormatChunk(16000, 0) + data), 0},
      {"a chunk running past the end", Riff(format + QByteArray("JUNK\xF0\xFF\xFF\x0F", 8) + data), 0},
      {"not RIFF", QByteArray("RIFX") + Riff(format + data).mid(4), 0},
      {"not WAVE", Riff(format + data).replace(8, 4, "AVI "), 0},
      {"empty", QByteArray(), 0},
  };
  for (const Case& c : cases) {
    const QString path = Path("sound.wav");
    WriteBytes(path, c.bytes);
    EXPECT_DOUBLE_EQ(DictationSounds::LengthOfFile(path).count(), c.seconds) << c.name;
  }
  EXPECT_EQ(DictationSounds::LengthOfFile(Path("missing.wav")).count(), 0.0);
}

TEST_F(Speech, EachLanguageGetsItsVoiceElementAndTextIsEscaped) {
  driver.UseManualClock();
  Speaker speaker;
  EXPECT_TRUE(speaker.Toggle({{QStringLiteral("  Привет  "), QStringLiteral("ru")},
                              {QStringLiteral("a < b & c > d"), QStringLiteral("en")},
                              {QStringLiteral(" "), QStringLiteral("de")},
                              {QStringLiteral("bare"), QString()},
                              {QStringLiteral("three"), QStringLiteral("eng")}}));
  const auto spoken = driver.SpokenTexts();
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(QString::fromStdU16String(spoken[0].xml),
            QStringLiteral("<voice required=\"Language=419\">Привет </voice>"
                           "<voice required=\"Language=409\">a &lt; b &amp; c &gt; d </voice>bare three "));
  EXPECT_EQ(spoken[0].flags, 11u);
  ASSERT_EQ(spoken[0].pieces.size(), 3u);
  EXPECT_EQ(spoken[0].pieces[1], (std::pair<std::u16string, std::u16string>{u"409", u"a < b & c > d "}));
  EXPECT_TRUE(speaker.IsSpeaking());
}

TEST_F(Speech, ASecondToggleStopsWithoutReadingAgain) {
  driver.UseManualClock();
  Speaker speaker;
  EXPECT_FALSE(speaker.IsSpeaking());  // no voice yet
  const std::vector<Speaker::Segment> text{{QStringLiteral("hello there"), QStringLiteral("en")}};
  ASSERT_TRUE(speaker.Toggle(text));
  EXPECT_FALSE(speaker.Toggle(text));
  EXPECT_FALSE(speaker.IsSpeaking());
  EXPECT_EQ(driver.SpokenTexts().size(), 1u);
  // Speech also ends by itself.
  ASSERT_TRUE(speaker.Toggle(text));
  driver.Advance(5000);
  EXPECT_FALSE(speaker.IsSpeaking());
  EXPECT_FALSE(speaker.Toggle({{QStringLiteral(" \t"), QStringLiteral("en")}}));
}

TEST_F(Speech, NoVoicesIsNotAvailable) {
  driver.SetVoicesInstalled(false);
  Speaker speaker;
  EXPECT_FALSE(speaker.Toggle({}));  // nothing to read: no voice is needed
  try {
    speaker.Toggle({{QStringLiteral("hello"), QStringLiteral("en")}});
    FAIL() << "no failure";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotAvailable);
    EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("голосов SAPI нет: "))) << failure.Reason().toStdString();
  }
}

}  // namespace
