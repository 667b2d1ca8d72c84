#pragma once

#include <QtCore/QString>

#include <optional>

// A one-word answer file: "yes" or "no", and no file while the user has not answered.
class YesNoFile {
 public:
  YesNoFile() = delete;

  // Not answered for a missing or unreadable file and for any other word; readers trim white space
  // and compare exactly.
  static std::optional<bool> Read(const QString& path);
  // Writes the word; not answered deletes the file. Input/output failures are ignored.
  static void Write(const QString& path, std::optional<bool> answer);
};
