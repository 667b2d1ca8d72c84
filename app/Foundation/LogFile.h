#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <mutex>

// The program log's file: stamped lines appended under one lock, held within a number of lines
// and of bytes by dropping the oldest lines. It never fails its callers: a failed file operation
// loses the message (or gives an empty snapshot) and the next one tries again.
class LogFile {
 public:
  // Disabled from the start, it erases a file left behind.
  LogFile(QString path, std::int64_t maxBytes, std::int32_t keepLines, bool enabled);

  // Appends "HH:mm:ss.fff", two spaces and the message; nothing while disabled.
  void Note(const QString& message);
  void StartFresh();
  // Every line of the file; empty while disabled.
  QStringList Snapshot();
  // Disabling erases the file.
  void SetEnabled(bool enabled);
  // Whether the last message found the path holding what the log cannot keep: no regular file of
  // its own (a folder, a link) or one that does not open. The next message that lands clears it.
  bool Unusable();

 private:
  void Write(const QString& message);
  // Marks the log unusable and says so once on the standard error.
  void TellUnusable();
  void Trim();
  void Erase();

  std::mutex lock_;
  const QString path_;
  const std::int64_t maxBytes_;
  const std::int32_t keepLines_;
  bool enabled_;
  bool lineCountKnown_ = false;
  std::int64_t lineCount_ = 0;
  bool unusable_ = false;
  bool toldUnusable_ = false;
};
