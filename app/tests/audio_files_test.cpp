/*
 * Checks the audio file code from raw bytes up to encoded recordings, mostly by writing a small
 * file, reading it back and comparing samples worked out by hand. The first tests build WAV files
 * chunk by chunk, both valid and malformed, and pin the exact refusal messages. The next ones cut
 * a growing recording short, by a simulated crash or a full disk, and check what can still be
 * read. Then come decoding, AAC encoding and export, where the source must survive a failure. The
 * last test drives the mixer with a hand-set clock, so it does not depend on real time.
 */
#include <gtest/gtest.h>

#include <QtCore/QtEndian>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "Foundation/SystemFailureException.h"
#include "Speech/GrowingWave.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Speech/MeetingAudioMix.h"
#include "Speech/WaveFile.h"
#include "Windows/MediaFoundation.h"
#include "Windows/wav_bytes.h"
#include "test_files.h"

namespace {

using AudioFiles = InTemporaryFolder;

// Converting first makes the bytes come out low byte first on any host: 16000 is 0x3E80 and gives
// 80 3E 00 00.
QByteArray Le32(std::uint32_t value) {
  value = qToLittleEndian(value);
  return QByteArray(reinterpret_cast<const char*>(&value), 4);
}

QByteArray Le16(std::uint16_t value) {
  value = qToLittleEndian(value);
  return QByteArray(reinterpret_cast<const char*>(&value), 2);
}

// Derives the byte rate and the block size from the other fields: one channel at 16000 Hz and 16
// bits gives 32000 bytes a second and 2 bytes a block.
QByteArray Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  return Chunk("fmt ", Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
                           Le16(channels * bits / 8) + Le16(bits));
}

// The rate is fixed at 16000, so a file made from these samples must be written with that rate.
// Two seconds give 32000 samples.
std::vector<float> Tone(double seconds, double amplitude, double hz = 440) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 16000));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / 16000));
  return samples;
}

// Mean power in decibels relative to a mean square of 1: a sine of amplitude 0.5 has a mean square
// of 0.125, about -9 dB. The input needs some sound in it, as silence gives minus infinity and an
// empty list gives NaN.
double DecibelsOf(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return 10 * std::log10(sum / samples.size());
}

TEST_F(AudioFiles, WaveFilesReadTheirFirstChannelAtTheirOwnRate) {
  const QString pcm = Path("pcm.wav");
  WaveFile::Write(pcm, {0.5f, -1.5f, 0.0f, 1.0f}, 16000);
  const auto written = WaveFile::Read(pcm);
  EXPECT_EQ(written.SampleRate, 16000);
  // Writing clamps to -1..1, multiplies by 32767 and cuts the fraction off, while reading divides
  // by 32768. So 0.5 becomes 16383.5, then 16383, and -1.5 ends as -32767; a round trip is close
  // but not exact.
  EXPECT_EQ(written.Samples, (std::vector<float>{16383 / 32768.0f, -32767 / 32768.0f, 0.0f, 32767 / 32768.0f}));
  // Four samples of two bytes make the data length of 8.
  EXPECT_EQ(ReadBytes(pcm).left(44), WaveFile::Header(8, 16000));

  const float exact[] = {0.123456f, -0.75f};
  const QString floats = Path("float.wav");
  WriteBytes(floats, Riff(Fmt(3, 1, 48000, 32) + Chunk("data", QByteArray(reinterpret_cast<const char*>(exact), 8))));
  EXPECT_EQ(WaveFile::Read(floats).Samples, std::vector<float>(std::begin(exact), std::end(exact)));
  EXPECT_EQ(WaveFile::Read(floats).SampleRate, 48000);

  // An odd-sized chunk before the format is followed by its pad byte.
  const QString stereo = Path("stereo.wav");
  // Samples alternate left and right: 0x4000 is 16384, or 0.5, and 0xC000 is -16384, or -0.5. The
  // right channel holds other values, so averaging the channels or picking the wrong one would
  // fail.
  WriteBytes(stereo, Riff(Chunk("LIST", "abc") + Fmt(1, 2, 22050, 16) + Chunk("data", Le16(0x4000) + Le16(0x7FFF) + Le16(0xC000) + Le16(1))));
  const auto left = WaveFile::Read(stereo);
  EXPECT_EQ(left.Samples, (std::vector<float>{0.5f, -0.5f}));
  EXPECT_EQ(left.SampleRate, 22050);
}

TEST_F(AudioFiles, WaveFilesThatCannotBeReadAreRefusedWithTheirReason) {
  // The bytes go from no header at all to a well-formed file in a format that is not supported. In
  // data-first.wav the samples come before their format, which is why the message speaks of 0
  // bits.
  const struct {
    const char* name;
    QByteArray bytes;
    SystemFailureKind kind;
    const char* reason;
  } cases[] = {
      {"empty.wav", "", SystemFailureKind::Refused, "«empty.wav» не WAV: нет метки RIFF"},
      {"text.wav", "hello, this is not audio at all", SystemFailureKind::Refused, "«text.wav» не WAV: нет метки RIFF"},
      {"avi.wav", "RIFF" + Le32(4) + "AVI ", SystemFailureKind::Refused, "«avi.wav» не WAV: нет метки WAVE"},
      {"nodata.wav", Riff(Fmt(1, 1, 16000, 16)), SystemFailureKind::Refused, "«nodata.wav»: не нашлось куска data"},
      {"data-first.wav", Riff(Chunk("data", Le16(1)) + Fmt(1, 1, 16000, 16)), SystemFailureKind::Refused,
       "«data-first.wav»: 0 бит на отсчёт при формате целых, а читать умеем 16 целых или 32 float"},
      {"24bit.wav", Riff(Fmt(1, 1, 16000, 24) + Chunk("data", "abcdef")), SystemFailureKind::Refused,
       "«24bit.wav»: 24 бит на отсчёт при формате целых, а читать умеем 16 целых или 32 float"},
      {"adpcm.wav", Riff(Fmt(2, 1, 16000, 4) + Chunk("data", "ab")), SystemFailureKind::Refused,
       "«adpcm.wav» сжат (формат 2), а нужен несжатый"},
  };
  for (const auto& c : cases) {
    const QString path = Path(c.name);
    WriteBytes(path, c.bytes);
    try {
      WaveFile::Read(path);
      ADD_FAILURE() << c.name;
    } catch (const SystemFailureException& failure) {
      EXPECT_EQ(failure.Kind(), c.kind) << c.name;
      EXPECT_EQ(failure.Reason(), QString::fromUtf8(c.reason)) << c.name;
    }
  }
  try {
    WaveFile::Read(Path("missing.wav"));
    ADD_FAILURE();
  } catch (const SystemFailureException& failure) {
    // A missing file has its own kind, and its message carries the whole path where the refusals
    // above give only the file name.
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotAvailable);
    EXPECT_EQ(failure.Reason(), QStringLiteral("файла со звуком «%1» нет").arg(Path("missing.wav")));
  }
  // An empty path is treated as the caller's mistake, so it raises a different exception type from
  // a file that cannot be read.
  EXPECT_THROW(WaveFile::Read(QString()), std::invalid_argument);
}

TEST_F(AudioFiles, AGrowingWaveIsReadableAtOnceAndRepairedAfterACrash) {
  EXPECT_THROW(GrowingWave(Path("zero.wav"), 0), std::out_of_range);
  const QString path = Path("rec/meeting.wav");
  {
    GrowingWave wave(path, 16000);
    wave.Append({0.5f, 0.25f});
    wave.Append({-0.5f});
    // A crash now leaves the provisional header with every appended sample behind it.
    const QString crashed = Path("crashed.wav");
    WriteBytes(crashed, ReadBytes(path));
    // The copy is taken while the recording is still open, so the three samples of two bytes must
    // already have reached the file.
    EXPECT_EQ(ReadBytes(crashed).size(), 44 + 6);
    // The provisional header still announces no data, so a reader finds nothing until Repair sets
    // the length from what is there.
    EXPECT_EQ(WaveFile::Read(crashed).Samples.size(), 0u);
    EXPECT_TRUE(GrowingWave::Repair(crashed));
    EXPECT_EQ(WaveFile::Read(crashed).Samples.size(), 3u);
    wave.Dispose();
  }
  // After Dispose the file reads in full without Repair.
  EXPECT_EQ(WaveFile::Read(path).Samples, (std::vector<float>{16383 / 32768.0f, 8191 / 32768.0f, -16383 / 32768.0f}));

  const QString headerOnly = Path("header.wav");
  WriteBytes(headerOnly, WaveFile::Header(0, 16000));
  // With no samples behind the header there is nothing to repair, and the file must stay byte for
  // byte the same.
  EXPECT_FALSE(GrowingWave::Repair(headerOnly));
  EXPECT_EQ(ReadBytes(headerOnly), WaveFile::Header(0, 16000));
  EXPECT_FALSE(GrowingWave::Repair(Path("missing.wav")));
}

TEST_F(AudioFiles, AGrowingWaveThatCannotBeWrittenSaysWhy) {
  // Turns a write failure into its text so that it can be compared. Other exception types pass
  // through and fail the test.
  const auto reason = [](const std::function<void()>& write) {
    try {
      write();
    } catch (const std::ios_base::failure& failure) {
      return std::string(failure.what());
    }
    return std::string("(written)");
  };
  // Every write to this device fails as if the disk were full, so the constructor has to fail
  // already while writing its header.
  EXPECT_EQ(reason([] { GrowingWave(QStringLiteral("/dev/full"), 16000); }), "«full» не записался: No space left on device");
  const QString path = Path("grows.wav");
  GrowingWave wave(path, 16000);
  // The limit leaves room for the header and 100 bytes, while the block below needs 32000.
  const FileSizeLimit full(44 + 100);
  EXPECT_EQ(reason([&] { wave.Append(std::vector<float>(16000, 0.1f)); }), "«grows.wav» не записался: File too large");
}

// The disk fills in the middle of a block of 10 ms: what reached the disk is what the header
// says, half a sample left out, though the failed block still waits in the file's buffer.
TEST_F(AudioFiles, AGrowingWaveOnADiskThatFillsClosesWithTheHeaderOfWhatWasWritten) {
  const QString path = Path("full.wav");
  {
    GrowingWave wave(path, 16000);
    // A block takes 320 bytes, so twelve take 3840 and the thirteenth crosses the 4101 bytes left
    // for samples. The odd count cuts a sample in half.
    const FileSizeLimit disk(44 + 4000 + 101);
    const std::vector<float> block(160, 0.25f);
    bool full = false;
    // The bound of 100 blocks ends the loop even if no write fails; the assertion after it then
    // reports that.
    for (int i = 0; i < 100 && !full; ++i) {
      try {
        wave.Append(block);
      } catch (const std::ios_base::failure&) {
        full = true;
      }
    }
    ASSERT_TRUE(full);
    // The limit is still in force here, so closing has to manage without growing the file.
    wave.Dispose();
  }
  // The 4101st byte is cut off, leaving 4100 bytes, or 2050 whole samples.
  EXPECT_EQ(ReadBytes(path).size(), 44 + 4100);
  EXPECT_EQ(WaveFile::Read(path).Samples.size(), 2050u);
}

TEST_F(AudioFiles, MediaFoundationDecodesToSixteenBitMono16k) {
  const QString path = Path("extremes.wav");
  WriteBytes(path, Riff(Fmt(1, 1, 16000, 16) + Chunk("data", Le16(0x8000) + Le16(0) + Le16(0x7FFF))));
  // Declared before the reader, so it is destroyed after it.
  const MediaFoundation::Started started;
  const auto reader = MediaFoundation::Reader(path);
  bool end = false;
  const auto sample = MediaFoundation::Read(reader.get(), end);
  ASSERT_TRUE(sample);
  EXPECT_FALSE(end);
  EXPECT_EQ(MediaFoundation::Samples(sample.get()), (std::vector<float>{-1.0f, 0.0f, 32767 / 32768.0f}));
  // The end shows as no sample together with the flag set; the first read gave a sample and left
  // the flag clear.
  EXPECT_FALSE(MediaFoundation::Read(reader.get(), end));
  EXPECT_TRUE(end);

  WriteBytes(Path("notes.txt"), "these are not the sounds you are looking for");
  EXPECT_THROW(MediaFoundation::Reader(Path("notes.txt")), ComException);
  try {
    MediaFoundation::Reader(Path("missing.m4a"));
    ADD_FAILURE();
  } catch (const ComException& failure) {
    EXPECT_EQ(failure.HResult(), HRESULT_FILE_NOT_FOUND);
  }
}

TEST_F(AudioFiles, AnM4aKeepsTheDurationAndLevelOfItsWav) {
  const QString wav = Path("meeting.wav");
  const auto tone = Tone(2.0, 0.5);
  WaveFile::Write(wav, tone, 16000);
  QStringList log;
  const QString m4a = MeetingAudioEncoding::ToAac(wav, [&](const QString& line) { log.append(line); });
  EXPECT_EQ(m4a, Path("meeting.m4a"));
  // The callback hears only of trouble, so a successful encoding leaves the log empty.
  EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFileInfo::exists(wav));
  EXPECT_FALSE(QFileInfo::exists(m4a + QStringLiteral(".writing.m4a")));

  const auto decoded = MeetingAudioEncoding::ReadAudio(m4a);
  // The tolerance is one such frame counted at 16 kHz, a third of 1024 or about 341 samples, since
  // an encoder works in whole frames.
  EXPECT_EQ(decoded.SampleRate, 16000);
  // One AAC frame is 1,024 samples at 48 kHz.
  EXPECT_NEAR(double(decoded.Samples.size()), double(tone.size()), 1024 / 3.0);
  EXPECT_NEAR(DecibelsOf(decoded.Samples), DecibelsOf(tone), 1.0);

  const QString back = Path("export/back.wav");
  QDir().mkpath(Path("export"));
  MeetingAudioEncoding::Export(m4a, back);
  EXPECT_NEAR(double(WaveFile::Read(back).Samples.size()), double(decoded.Samples.size()), 1);
  // The exact listing also proves that no temporary file stays beside the export.
  EXPECT_EQ(QDir(Path("export")).entryList(QDir::Files), QStringList{QStringLiteral("back.wav")});
}

TEST_F(AudioFiles, FailedEncodingsKeepTheWavAndLeaveNothingHalfWritten) {
  const QString broken = Path("broken.wav");
  WriteBytes(broken, "RIFF but nothing after it");
  QStringList log;
  // On failure the caller gets the WAV's own path back and one log line, not an exception, so the
  // recording stays usable.
  EXPECT_EQ(MeetingAudioEncoding::ToAac(broken, [&](const QString& line) { log.append(line); }), broken);
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith(QStringLiteral("AAC недоступен, оставлен WAV: ")));
  EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), QStringList{QStringLiteral("broken.wav")});

  const QString wav = Path("speech.wav");
  WaveFile::Write(wav, Tone(0.1, 0.3), 16000);
  // Paths that differ only in letter case count as the same file. The listing at the end would
  // show a second file if a copy had been made.
  MeetingAudioEncoding::Export(wav, Path("SPEECH.WAV"));  // the same file: nothing to do
  try {
    MeetingAudioEncoding::Export(wav, Path("speech.mp3"));
    ADD_FAILURE();
  } catch (const std::ios_base::failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("неизвестный формат аудио"), std::string::npos);
  }
  // Unlike ToAac, Export has no fallback: the failure reaches the caller and the target must not
  // be left behind.
  EXPECT_THROW(MeetingAudioEncoding::Export(broken, Path("out.m4a")), ComException);
  EXPECT_FALSE(QFileInfo::exists(Path("out.m4a")));
  EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), (QStringList{QStringLiteral("broken.wav"), QStringLiteral("speech.wav")}));
}

TEST(MeetingAudioMixing, SumsChannelsOnTheClockClampsAndDropsLateChunks) {
  std::atomic<double> now{0};
  std::mutex mu;
  std::condition_variable written;
  std::vector<float> track;
  // At 100 samples a second, an index in the track is the time in hundredths of a second.
  MeetingAudioMix mix(
      [&](std::vector<float> samples) {
        std::lock_guard lock(mu);
        track.insert(track.end(), samples.begin(), samples.end());
        written.notify_all();
      },
      [&] { return now.load(); }, 100);
  mix.Heard({0.25f, 0.75f}, 0.0);
  // Two chunks at the same time are added: 0.25 twice gives 0.5, and 0.75 twice gives 1.5, which
  // is clamped to 1.
  mix.Heard({0.25f, 0.75f}, 0.0);
  mix.Heard({-0.5f}, 0.05);
  // The mixer stays one second behind the clock so that later chunks can still join; at 2.5 s that
  // makes 150 samples.
  now = 2.5;  // written up to 1.5 s
  {
    // The inner block releases the lock before Dispose, whose last write goes through the sink and
    // needs the same mutex.
    std::unique_lock lock(mu);
    // The minute is only a net for a write that never comes.
    ASSERT_TRUE(written.wait_for(lock, std::chrono::minutes(1), [&] { return track.size() >= 150; }));
  }
  mix.Heard({0.9f}, 1.0);  // its span is written: too late
  // Sample 180 lies beyond the 150 already written, so this chunk still counts.
  mix.Heard({0.1f}, 1.8);
  mix.Dispose();
  mix.Heard({0.3f}, 2.0);  // after disposal: ignored
  std::lock_guard lock(mu);
  // Dispose writes the held-back second too, up to the clock's 2.5 s.
  ASSERT_EQ(track.size(), 250u);
  EXPECT_EQ(track[0], 0.5f);
  EXPECT_EQ(track[1], 1.0f);
  EXPECT_EQ(track[5], -0.5f);
  EXPECT_EQ(track[100], 0.0f);
  EXPECT_EQ(track[180], 0.1f);
  EXPECT_EQ(track[200], 0.0f);
}

}  // namespace
