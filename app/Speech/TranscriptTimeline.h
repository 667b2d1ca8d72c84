#pragma once

#include <QtCore/QString>

#include <functional>

// The one monotonic clock of speech timing, and a cheap trace of timing marks. Marks are queued
// on the caller's thread and handed to the sink by one writer thread, so audio and recognition
// threads never wait for the log.
class TranscriptTimeline {
 public:
  using SinkCallback = std::function<void(const QString&)>;

  // Keeps the writer thread running while it lives. The first writer starts the thread; when the
  // last one goes, the thread hands the sink every line still queued and is joined.
  class Writer {
   public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
  };

  TranscriptTimeline() = delete;

  // Milliseconds since the timeline was first used.
  static double Now();
  static void Mark(const QString& label, const QString& text);
  static void Mark(double milliseconds, const QString& label, const QString& text);

  // Marks made while no sink is set are dropped. A set sink tells callers the timeline records.
  static void SetSink(SinkCallback sink);
  static bool HasSink();

  // "⏱ t=" + the milliseconds without decimals, right-aligned in 9 characters + " label: text".
  static QString Line(double milliseconds, const QString& label, const QString& text);
};
