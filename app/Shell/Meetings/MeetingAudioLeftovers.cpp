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

bool Same(const QString& a, const QString& b) {
  return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Whether the record can be read and names no sound: the writes of its meeting never reached it.
bool NamesNoSound(const MeetingStore& store, const QString& id) {
  const std::optional<nlohmann::json> record = store.Load(id);
  if (!record) return false;
  const auto audio = record->find("audio");
  if (audio == record->end() || !audio->is_object()) return true;
  const auto path = audio->find("fileURL");
  return path == audio->end() || !path->is_string() || path->get<std::string>().empty();
}

void TidyOne(const MeetingStore& store, const QDir& folder, const QString& id) {
  const QString wav = folder.filePath(id + Wav);
  const QString m4a = folder.filePath(id + M4a);
  // A name that is no meeting of the program's record may be another program's file.
  if (!store.Has(id)) return;
  // Another copy of the program runs that meeting, or is still converting its sound.
  if (store.Running(id) || GrowingWave::Recording(wav)) return;
  QFile::remove(folder.filePath(id + Writing));
  QString named = store.AudioPath(id);
  if (GrowingWave::Soundless(wav)) {
    // Begun by a meeting whose disk was full from its start, or cut off before any sound.
    if (!Same(named, wav)) QFile::remove(wav);
    return;
  }
  const bool m4aThere = QFileInfo(m4a).isFile();
  if (m4aThere && Same(named, m4a)) {
    QFile::remove(wav);
    return;
  }
  const bool sound = GrowingWave::Repair(wav);
  // A meeting whose record stayed locked for its whole run kept its sound under its id alone.
  if (sound && NamesNoSound(store, id)) {
    store.AttachAudio(id, wav, QStringLiteral("managed"));
    named = store.AudioPath(id);
    AppLog::Note(QStringLiteral("звук встречи приписан к её записи: ") + id);
  }
  // The M4A beside the WAV the record names is its copy.
  if (m4aThere && Same(named, wav)) QFile::remove(m4a);
}

}  // namespace

void TidyMeetingAudio(const MeetingStore& store, const QString& folder) {
  if (folder.isEmpty()) return;
  const QDir dir(folder);
  // Only where the WAV is still there: it is what a conversion starts from. Only names the
  // program gives: the folder the user chose may hold other recordings.
  for (const QString& name : dir.entryList({QStringLiteral("*") + Wav}, QDir::Files)) {
    const QString id = name.chopped(Wav.size());
    if (!MeetingStore::IsId(id)) continue;
    try {
      TidyOne(store, dir, id);
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("звук встречи не прибран: ") + AppLog::Loggable(failure));
    }
  }
}
