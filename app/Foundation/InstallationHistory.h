#pragma once

#include <QtCore/QString>

// Whether an earlier installation left its data in the data folder.
class InstallationHistory {
 public:
  InstallationHistory() = delete;

  // Worked out once per process, on first use and safely from any thread; the program's entry
  // asks before anything of this run writes to the data folder.
  static bool HasExistingData();
  // Whether the folder holds any of the files an earlier run leaves.
  static bool HasExistingData(const QString& folder);
};
