#pragma once

#include <QtCore/QString>

#include <sys/stat.h>

#include <cstdint>
#include <optional>

// What tells one state of a file from another without reading it.
struct FileStamp {
  dev_t Device = 0;
  ino_t Node = 0;
  mode_t Mode = 0;
  off_t Size = 0;
  std::int64_t Modified = 0;  // nanoseconds since the epoch
  std::int64_t Changed = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& status);
// The stamp of what `path` names, links followed; none when nothing is there to look at.
std::optional<FileStamp> StampAt(const QString& path);
// Whether the file's times are far enough in the past that a later change cannot share them: a
// change within moments of a read may leave the times as they were.
bool Settled(const FileStamp& stamp);
