#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

#include <mutex>
#include <optional>

// Where a command-line mode writes its plain-text lines: the "--out" file (created or overwritten,
// UTF-8 without byte-order mark, flushed after every line) or, without one, the standard output.
// Lines may come from any thread; a line that cannot be written is remembered for `TakeFailure`.
class CommandReport {
 public:
  // A file that cannot be opened for writing, or one in the program's data folder, is a
  // std::runtime_error saying why; nothing is written then.
  explicit CommandReport(const std::optional<QString>& outPath);

  void Line(const QString& line);
  // The label padded on the right with spaces to `width`, directly followed by the value.
  void Labelled(const QString& label, int width, const QString& value);
  // For a command that changes files, before it changes any: a std::runtime_error when the report
  // file takes no byte (a full disk, a device that refuses writes). The file stays empty.
  void Check();

  // Why a line of any report could not be written since the last call; empty when every one was.
  static QString TakeFailure();

 private:
  void Failed();

  std::mutex writing_;
  QFile out_;
};
