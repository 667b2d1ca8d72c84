#pragma once

#include <QtCore/QString>

#include "Windows/Win32/MediaFoundation.h"

// Plays one audio file through the Media Foundation media engine, which reads every format the
// system can decode. Construction waits up to 5 s for the file to load: build it off the UI
// thread. Failing engine calls throw ComException; loading failures are IoFailure.
class MediaEnginePlayer {
 public:
  explicit MediaEnginePlayer(const QString& path);
  ~MediaEnginePlayer() { Dispose(); }
  MediaEnginePlayer(const MediaEnginePlayer&) = delete;
  MediaEnginePlayer& operator=(const MediaEnginePlayer&) = delete;

  // Seconds; NaN, infinities, negative values and -0 read as 0.
  double Length();
  double Position();
  bool Playing();
  void Play();
  void Pause();
  void Seek(double seconds);
  // The engine's rate; 1 when it is not a positive finite number.
  double Rate();
  void SetRate(double rate);
  void Dispose();

 private:
  class Notify;
  ComPtr<IMFMediaEngine> engine_;
  bool started_ = false;
};
