#include "Shell/Meetings/MeetingAudioLeftovers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <exception>

#include "Foundation/AppLog.h"
#include "Speech/GrowingWave.h"

namespace {

const QString Wav = QStringLiteral(".wav");
const QString M4a = QStringLiteral(".m4a");
const QString Writing = QStringLiteral(".m4a.writing.m4a");

bool Same(const QString& a, const QString& b) { return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath(); }

void TidyOne(const MeetingStore& store, const QDir& folder, const QString& id) {
  const QString wav = folder.filePath(id + Wav);
  const QString m4a = folder.filePath(id + M4a);
  QFile::remove(folder.filePath(id + Writing));
  if (QFileInfo(m4a).isFile()) {
    const QString named = store.AudioPath(id);
    if (Same(named, m4a)) {
      QFile::remove(wav);
      return;
    }
    if (Same(named, wav)) QFile::remove(m4a);
  }
  GrowingWave::Repair(wav);
}

}  // namespace

void TidyMeetingAudio(const MeetingStore& store, const QString& folder) {
  if (folder.isEmpty()) return;
  const QDir dir(folder);
  // Only where the WAV is still there: it is what a conversion starts from.
  for (const QString& name : dir.entryList({QStringLiteral("*") + Wav}, QDir::Files)) {
    const QString id = name.chopped(Wav.size());
    try {
      TidyOne(store, dir, id);
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("звук встречи не прибран: ") + AppLog::Loggable(failure));
    }
  }
}
