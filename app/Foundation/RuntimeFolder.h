#pragma once

#include <QtCore/QString>

// The user's private runtime folder: the single-instance lock and socket live there, and so does
// what Qt keeps per session. XDG_RUNTIME_DIR when it names a folder of the user's own that nobody
// else may enter (mode 0700); otherwise "runtime-<user id>" in the temporary folder, made with
// mode 0700 and checked the same way.
class RuntimeFolder {
 public:
  struct Choice {
    // Empty when no private folder could be had.
    QString Path;
    // Why XDG_RUNTIME_DIR was passed over, or why no folder could be had; empty when the
    // environment's folder was taken or none was set.
    QString Problem;
  };

  RuntimeFolder() = delete;

  // Decides from the environment and makes the fallback folder when it is needed.
  static Choice Choose();
  // Chooses, and points XDG_RUNTIME_DIR at the choice for the rest of the process and its
  // children, so that every later reader agrees.
  static Choice Settle();
  // A folder (not a link to one) owned by this user, with no access for anybody else.
  static bool IsPrivate(const QString& path);
};
