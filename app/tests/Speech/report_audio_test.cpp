// Report audio is written into a folder of the user's own, sent as the core chooses, and removed.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include <sys/stat.h>

#include "Speech/DictationReportAudio.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

TEST(DictationReportAudio, WritesIntoAPrivateFolderAndCleansUp) {
  const QString folder = DictationReportAudio::Folder();
  EXPECT_EQ(folder, QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + u"/Pelkovox-reports"_s);
  std::optional<DictationReportAudio::Attachment> attachment;
  QString path;
  {
    DictationReportAudio audio({0.5f, -1.5f, std::nanf("")});
    path = audio.Path();
    struct stat status {};
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(u".wav"_s));
    EXPECT_EQ(QFileInfo(path).fileName().size(), 36);
    attachment = audio.Take({});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(audio.Take(stop.get_token()), std::runtime_error);
  }
  ASSERT_TRUE(attachment.has_value());
  EXPECT_EQ(attachment->FileName, u"dictation.wav"_s);
  EXPECT_EQ(attachment->MediaType, u"audio/wav"_s);
  EXPECT_EQ(attachment->Bytes.size(), 44 + 6);
  EXPECT_EQ(attachment->Bytes.mid(44), QByteArray::fromHex("004001800000")) << "clamped, and NaN as silence";
  EXPECT_FALSE(QFile::exists(path)) << "disposed with the report";

  WriteBytes(folder + u"/left-over.wav"_s, "x");
  DictationReportAudio::CleanPreviousLaunch();
  EXPECT_TRUE(QDir(folder).isEmpty());
}

}  // namespace
