/*
 * Stores a dictation as a WAV file in a per-user folder and later turns it into the bytes of a
 * report attachment, as WAV or as compressed audio. The core chooses the form, and is asked a
 * second time with the results when its first answer was to encode. The stored path ties the steps
 * together: the constructor sets it, Attachment reads it, and Dispose derives the names to delete
 * from it.
 */
#include "Speech/DictationReportAudio.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <unistd.h>

#include <ios>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Speech/WaveFile.h"

namespace {

constexpr std::int32_t kReportSampleRate = 16000;

void Cancelled(const std::stop_token& cancellation) {
  if (cancellation.stop_requested()) throw std::runtime_error("cancelled");
}

// A reply without "choice" becomes an empty string, which matches none of the named choices, so
// Attachment ends with the WAV.
QString Choice(const CoreBridge::Request& request) {
  return QString::fromStdString(CoreBridge::BugReportAudioChoice(request).value("choice", std::string()));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString DictationReportAudio::Folder() {
  // Never the shared temporary folder: another user could create it first or read from it.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QString base = runtime.isEmpty() ? AppFolders::Root() : QString::fromLocal8Bit(runtime);
  return QDir(base).filePath(QStringLiteral("Pelkovox-reports"));
}

DictationReportAudio::DictationReportAudio(const std::vector<float>& samples) {
  const QString folder = Folder();
  // mkpath also succeeds for a folder that already exists, so the owner is checked separately. The
  // permissions are narrowed before any audio is written.
  if (!QDir().mkpath(folder) || QFileInfo(folder).ownerId() != ::getuid() ||
      !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    throw SystemFailureException::Refused(QStringLiteral("папка отчётов «%1» недоступна").arg(folder));
  }
  path_ = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".wav"));
  try {
    WaveFile::Write(path_, samples, kReportSampleRate);
  } catch (const std::ios_base::failure& failure) {
    throw SystemFailureException::Refused(
        QStringLiteral("запись «%1» не удалась: %2").arg(path_, QString::fromUtf8(failure.what())));
  }
}

std::optional<DictationReportAudio::ReportAttachment> DictationReportAudio::Attachment(std::stop_token cancellation) {
  // A stop request is noticed only here and after the encoding; an encoding under way is not
  // interrupted.
  Cancelled(cancellation);
  const qint64 wavBytes = QFileInfo(path_).size();
  QString choice = Choice({{"wavBytes", wavBytes}});
  QString m4a;
  if (choice == QStringLiteral("encodeM4a")) {
    // The encoder hands the WAV back when it cannot compress; the core then decides whether the
    // WAV may go instead.
    const QString encoded = MeetingAudioEncoding::ToAac(path_, [](const QString&) {});
    const bool failed = encoded == path_;
    if (!failed) m4a = encoded;
    // A failed encoding sends null as the size, which the core can tell from a file of zero bytes.
    choice = Choice({{"wavBytes", wavBytes},
                     {"m4aBytes", failed ? nlohmann::json(nullptr) : nlohmann::json(QFileInfo(m4a).size())},
                     {"encodeFailed", failed}});
  }
  Cancelled(cancellation);
  if (choice == QStringLiteral("none")) return std::nullopt;
  if (choice == QStringLiteral("m4a") && !m4a.isEmpty()) {
    return ReportAttachment{ReadAll(m4a), QStringLiteral("dictation.m4a"), QStringLiteral("audio/mp4")};
  }
  return ReportAttachment{ReadAll(path_), QStringLiteral("dictation.wav"), QStringLiteral("audio/wav")};
}

// Clearing the path makes a second call do nothing, which matters because the destructor calls
// this too.
void DictationReportAudio::Dispose() {
  if (path_.isEmpty()) return;
  // Removes ".wav", so "a.wav" leads to "a.m4a" and "a.m4a.writing.m4a". All three are deleted
  // whether or not an encoding ran; a missing file is simply ignored.
  const QString m4a = path_.chopped(4) + QStringLiteral(".m4a");
  Delete(path_);
  Delete(m4a);
  Delete(m4a + QStringLiteral(".writing.m4a"));
  path_.clear();
}

// Deletes files that a live object may still point to, so it has to run before the first one is
// made.
void DictationReportAudio::CleanPreviousLaunch() {
  const QDir folder(Folder());
  if (!folder.exists()) return;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) Delete(folder.filePath(name));
}

void DictationReportAudio::Delete(const QString& path) { QFile::remove(path); }
