#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <mutex>
#include <optional>

// Where a command-line mode writes its plain-text lines: the "--out" file (UTF-8 without byte-order
// mark) or, without one, the standard output, line by line. A report delivered line by line
// overwrites the file at once and flushes every line, so its progress can be followed; one
// delivered at the end keeps its lines and writes the file whole in `Finish`, so a command that
// stops part-way leaves no cut report. Lines may come from any thread; a line that cannot be
// written is remembered for `TakeFailure`.
class CommandReport {
 public:
  enum class Delivery { LineByLine, AtTheEnd };

  // A file that cannot be opened for writing, or one in the program's data folder, is a
  // std::runtime_error saying why; nothing is written then.
  explicit CommandReport(const std::optional<QString>& outPath, Delivery delivery = Delivery::LineByLine);

  void Line(const QString& line);
  // Writes the kept lines of a report delivered at the end into its file, replacing what it held.
  void Finish();
  // The label padded on the right with spaces to `width`, directly followed by the value.
  void Labelled(const QString& label, int width, const QString& value);
  // For a command that changes files, before it changes any: a std::runtime_error when the report
  // file takes no byte (a full disk, a device that refuses writes). The file stays empty.
  void Check();

  // Why a line of any report could not be written since the last call; empty when every one was.
  static QString TakeFailure();

 private:
  void Failed();

  void Write(const QByteArray& bytes);

  std::mutex writing_;
  QFile out_;
  bool keeping_ = false;  // lines wait for `Finish`
  QByteArray kept_;
};
