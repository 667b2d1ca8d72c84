#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

#include <mutex>
#include <optional>

// Where a command-line mode writes its plain-text lines: the "--out" file (created or overwritten,
// UTF-8 without byte-order mark, flushed after every line) or, without one, the standard output.
// Lines may come from any thread.
class CommandReport {
 public:
  // A file that cannot be opened for writing is a std::runtime_error saying why.
  explicit CommandReport(const std::optional<QString>& outPath);

  void Line(const QString& line);
  // The label padded on the right with spaces to `width`, directly followed by the value.
  void Labelled(const QString& label, int width, const QString& value);

 private:
  std::mutex writing_;
  QFile out_;
};
