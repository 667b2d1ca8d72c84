#include "CommandLine/OwnFiles.h"

#include <QtCore/QFileInfo>

#include <exception>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Shell/SingleInstance.h"

namespace {

// The names a meeting's sound has while it is recorded, converted and kept.
const QString kSoundEndings[] = {QStringLiteral(".m4a.writing.m4a"), QStringLiteral(".wav"), QStringLiteral(".m4a")};

bool NamesMeetingSound(const QString& resolved) {
  const QString name = QFileInfo(resolved).fileName();
  for (const QString& ending : kSoundEndings) {
    if (!name.endsWith(ending)) continue;
    const QString id = name.chopped(ending.size());
    return MeetingStore::IsId(id) && MeetingStore().Has(id);
  }
  return false;
}

}  // namespace

QString OwnFiles::KeptElsewhere(const QString& path) {
  const QString resolved = AppFolders::Resolved(path);
  if (NamesMeetingSound(resolved)) return QStringLiteral("a meeting's sound the program keeps");
  try {
    if (resolved == AppFolders::Resolved(SingleInstance::LockPath(SingleInstance::DefaultName))) {
      return QStringLiteral("the running program's single-instance lock");
    }
    if (resolved == AppFolders::Resolved(SingleInstance::SocketPath(SingleInstance::DefaultName))) {
      return QStringLiteral("the running program's single-instance link");
    }
  } catch (const std::exception&) {
    // Without a private runtime folder there is no lock or link to overwrite.
  }
  return {};
}
