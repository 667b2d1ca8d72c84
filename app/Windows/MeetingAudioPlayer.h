#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <memory>

#include "Windows/MediaEnginePlayer.h"

// Plays a recorded audio file (a meeting's recording, a dictation's audio): through the media
// engine, or through the classic multimedia commands for WAV files when the engine is missing.
// Used from the UI thread of its window; calls with nothing open do nothing and read 0 or false.
class MeetingAudioPlayer {
 public:
  // The playback rate given to the media engine at each open, shared by all players.
  static inline double Rate = 1.0;

  MeetingAudioPlayer();
  ~MeetingAudioPlayer() { Close(); }
  MeetingAudioPlayer(const MeetingAudioPlayer&) = delete;
  MeetingAudioPlayer& operator=(const MeetingAudioPlayer&) = delete;

  // Opens a file, closing what was open. The file loads on the thread pool, so the UI thread
  // never waits for it; an open that a later open or a close overtook is dropped. Throws
  // std::invalid_argument("path") for an empty path and SystemFailureException: NotAvailable when
  // the file is missing, Refused when neither player can read it. A failed open leaves the player
  // closed.
  QCoro::Task<void> OpenAsync(QString path);
  void Play();
  void Pause();
  // Clamped to 0 … length.
  void Seek(double seconds);
  double Position();
  double Length();
  bool IsPlaying();
  // Whether the open file plays through the media engine, the only road that changes speed.
  bool UsesEngine() const { return engine_ != nullptr; }
  // Keeps the rate for every later open and applies it at once to an open media engine.
  void SetRate(double rate);
  void Close();
  void Dispose() { Close(); }

  // The MCI device alias of this player.
  const QString& Alias() const { return alias_; }

 private:
  void OpenWithMci(const QString& path);
  void MciSend(const QString& command);
  QString MciAsk(const QString& command);
  double MciSeconds(const QString& what);

  QString alias_;
  std::shared_ptr<MediaEnginePlayer> engine_;
  bool mciOpen_ = false;
  // Counts opens and closes, so a load that finishes late knows it was overtaken; shared with the
  // loads still running, which outlive a destroyed player.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
