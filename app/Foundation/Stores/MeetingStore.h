#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "Foundation/Stores/StoreFile.h"

// A meeting's recording that could not be deleted with it: the record stays, still naming it, so
// that a later delete can remove both.
class RecordingKeptException : public StoreException {
 public:
  RecordingKeptException(StoreFailure kind, const std::string& message, QString recording)
      : StoreException(kind, message), recording_(std::move(recording)) {}
  const QString& Recording() const { return recording_; }

 private:
  QString recording_;
};

// Every recorded meeting as one JSON file named by its id in the meetings folder, of which this
// store is the only writer. Each operation reads the record, changes a few keys and writes the
// whole file back in the form the core normalises it to. The lock file beside the folder spans
// each read-change-write, so writers on different threads or in different processes never lose
// each other's changes. Every change that cannot land (a full disk, a folder that refuses it, a
// lock another writer holds past its wait) throws as Write and leaves the file as it was; one of a
// record that cannot be read does nothing.
class MeetingStore {
 public:
  // Over "recordings" in the data root.
  MeetingStore();
  explicit MeetingStore(QString folder);

  QString PathFor(const QString& id) const;
  // The decoded record; none when the file is missing, unreadable or refused by the core. A file
  // that is no JSON text is set aside as "<name>.broken".
  std::optional<nlohmann::json> Load(const QString& id) const;
  // Normalised by the core and written through "<path>.tmp"; a failure leaves the file as it was
  // and throws the StoreException or CoreRefusedException that says why.
  void Write(const QString& id, const nlohmann::json& record) const;

  static QString NewId();
  // Whether `text` has the form of an id NewId gives.
  static bool IsId(const QString& text);
  // Whether the record's file is there, readable or not.
  bool Has(const QString& id) const;
  // Whether the record was set aside as damaged ("<path>.broken"): the meeting was not deleted.
  bool SetAside(const QString& id) const;
  // Where the copy that runs the meeting holds its MeetingRunLock, and whether a copy holds it now.
  QString RunLockPath(const QString& id) const;
  bool Running(const QString& id) const;
  // Seconds since the epoch, as a record's "startedAt".
  static std::int64_t Now();
  // Writes a new record under `id`, "interrupted" until it ends; a failure throws as Write.
  void Create(const QString& id, const QString& title, const QString& applicationDisplayName, std::int64_t startedAt) const;
  // A new record; answers its id even when it could not be saved.
  QString Begin(const QString& title, const QString& applicationDisplayName) const;
  // The new line's id; "" without writing for an empty id, a blank text or a record that cannot be
  // read; a failed write throws as Write. Without a start the line starts where the channel's
  // previous line ended. While no other write came between, the line goes into the text written
  // last instead of a new read of the whole record, so a line costs the same however long the
  // meeting is.
  QString AddLine(const QString& id, const QString& channel, const QString& text, double endOffset,
                  const QString& originalLanguage, const QString& translatedText, const QString& translatedLanguage,
                  std::optional<double> startOffset) const;
  static double PreviousEnd(const nlohmann::json& lines, const QString& channel);
  void SaveSpeakerNumbers(const QString& id, const QMap<QString, int>& labels) const;
  // Translations of many lines in one write: line id to (translated text, its language); an empty
  // text clears the line's translation.
  void SetLineTranslations(const QString& id, const QMap<QString, std::pair<QString, QString>>& translations) const;
  void SaveSpeakerNames(const QString& id, const QMap<int, QString>& names) const;
  void AttachAudio(const QString& id, const QString& path, const QString& ownership) const;
  void Rename(const QString& id, const QString& title) const;
  // The recording's path when it names an existing file, else "".
  QString AudioPath(const QString& id) const;
  // The same, of a record already read.
  static QString AudioPathOf(const nlohmann::json& record);
  void End(const QString& id, const QString& completion) const;
  // `facts` is JSON text; text that is not raises the parse failure and nothing is saved. False
  // when there is no readable record to take it (the meeting was deleted, or its record damaged).
  bool AttachSummary(const QString& id, const QString& facts, const QString& preset, const QString& language,
                     const QString& markdown, const QString& plainText) const;
  // A null text is an argument error ("markdown").
  void SaveEditedSummary(const QString& id, const QString& markdown) const;
  void SummaryFailed(const QString& id) const;
  // The rows of the meeting list as the core makes them, newest first; unreadable files left out.
  QStringList Index() const;
  // Closes the meetings that never ended as interrupted and hands their WAV recordings, whose
  // header sizes a program cut off never wrote, to `repairWave`; the count of closed meetings.
  // A meeting another copy runs (its run lock held) is left as it is, and so is one whose
  // `repairWave` answers false for a recording still being written.
  int MarkUnfinished(const std::function<bool(const QString&)>& repairWave) const;
  // Deletes the record and, when the core says the audio is the program's, the recording first. A
  // recording that cannot be deleted throws RecordingKeptException and keeps the record; a record
  // that cannot be deleted, or a lock that cannot be taken, throws the StoreException that says why.
  void Forget(const QString& id) const;

 private:
  // Load-change-write under the lock; nothing when the record cannot be read (answered false), or
  // when `change` answers false.
  template <class Change>
  bool Change(const QString& id, Change change) const;

  QString folder_;
};
