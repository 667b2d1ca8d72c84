/*
 * Recognises an earlier installation by the presence of one name from a fixed list, without
 * opening the file. The overload without a parameter keeps its first answer, so files written
 * later in the run do not change it.
 */
#include "Foundation/InstallationHistory.h"

#include <QtCore/QFileInfo>

#include "Foundation/AppFolders.h"

bool InstallationHistory::HasExistingData() {
  static const bool existed = HasExistingData(AppFolders::Root());
  return existed;
}

bool InstallationHistory::HasExistingData(const QString& folder) {
  static const char* const files[] = {
      "onboarding.txt",  "dictation-settings.json", "hover-settings.json",   "autokeyboard.json",
      "interface-language.txt", "transcripts.json", "meetings.json",        "subtitles.json",
      "translation-style.json", "press-actions.json", "account.json",
  };
  for (const char* file : files) {
    if (QFileInfo::exists(folder + QLatin1Char('/') + QString::fromLatin1(file))) return true;
  }
  return false;
}
