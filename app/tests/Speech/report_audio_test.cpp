// Report audio is written into a folder of the user's own, sent as the core chooses, and removed.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

#include <cmath>

#include "Speech/DictationReportAudio.h"
#include "Speech/WaveFile.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

TEST(DictationReportAudio, WritesIntoAPrivateFolderAndCleansUp) {
  // Comes first, since the reports folder is looked up inside this runtime folder.
  const OwnRuntimeFolder runtime;
  const QString folder = DictationReportAudio::Folder();
  EXPECT_EQ(folder, runtime.own.path() + u"/Pelkovox-reports"_s);
  // Declared outside the block, so its bytes are checked after the audio object has deleted its
  // file.
  std::optional<DictationReportAudio::ReportAttachment> attachment;
  QString path;
  {
    DictationReportAudio audio({0.5f, -1.5f, std::nanf("")});
    path = audio.Path();
    struct stat status {};
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(u".wav"_s));
    // A stem of 32 characters and the four of ".wav".
    EXPECT_EQ(QFileInfo(path).fileName().size(), 36);
    attachment = audio.Attachment({});
    std::stop_source stop;
    stop.request_stop();
    // A stop already requested makes the same call throw, though it has just succeeded without
    // one.
    EXPECT_THROW(audio.Attachment(stop.get_token()), std::runtime_error);
  }
  ASSERT_TRUE(attachment.has_value());
  EXPECT_EQ(attachment->FileName, u"dictation.wav"_s);
  EXPECT_EQ(attachment->MediaType, u"audio/wav"_s);
  // The 44-byte header, then three samples of two bytes.
  EXPECT_EQ(attachment->Bytes.size(), 44 + 6);
  EXPECT_EQ(attachment->Bytes.left(44), WaveFile::Header(6, 16000));
  // Little-endian: 0.5 × 32767 = 16383.5 is cut to 0x3FFF, -1.5 is clamped to -1 and gives -32767
  // or 0x8001, and NaN gives 0.
  EXPECT_EQ(attachment->Bytes.mid(44), QByteArray::fromHex("ff3f01800000"))
      << "as every WAV: clamped, truncated, NaN as silence";
  EXPECT_FALSE(QFile::exists(path)) << "disposed with the report";

  WriteBytes(folder + u"/left-over.wav"_s, "x");
  DictationReportAudio::CleanPreviousLaunch();
  EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(DictationReportAudio, ALongDictationGoesCompressed) {
  const OwnRuntimeFolder runtime;
  // Just past the core's limit for a plain WAV: 165 s of a tone.
  std::vector<float> tone(16000 * 165);
  // 2,640,000 samples of two bytes and the header make 5,280,044 bytes, over the 5,242,880 checked
  // below.
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
  QString m4a;
  std::optional<DictationReportAudio::ReportAttachment> attachment;
  {
    DictationReportAudio audio(tone);
    // The compressed file lies beside the WAV under the same stem.
    m4a = audio.Path().chopped(4) + u".m4a"_s;
    attachment = audio.Attachment({});
    EXPECT_TRUE(QFile::exists(m4a));
  }
  ASSERT_TRUE(attachment.has_value());
  EXPECT_EQ(attachment->FileName, u"dictation.m4a"_s);
  EXPECT_EQ(attachment->MediaType, u"audio/mp4"_s);
  // An MP4 file opens with a four-byte box size, followed by the box type.
  EXPECT_EQ(attachment->Bytes.mid(4, 4), QByteArray("ftyp"));
  EXPECT_LT(attachment->Bytes.size(), 5242880);
  EXPECT_FALSE(QFile::exists(m4a)) << "disposed with the report";
}

}  // namespace
