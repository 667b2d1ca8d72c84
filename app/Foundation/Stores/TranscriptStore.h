#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The history of finished dictations and subtitle sessions in "transcripts.json": a JSON array of entries, newest first,
// at most 200 and no larger than a store reads back (the oldest go first). What an entry means belongs to the core's transcript record decoding; this store
// creates entries, keeps the list bounded and rewrites the file whole.
class TranscriptStore {
 public:
  static constexpr int MaximumEntries = 200;

  TranscriptStore();
  explicit TranscriptStore(QString path);

  // The stored entries in file order, each as the core decodes it. A missing, unreadable or damaged
  // file, or one that is not an array, gives none (the last two set aside); an entry the core
  // refuses is skipped, and a null line of an entry is left out of its lines.
  QStringList Load() const;
  // Whether the file is there but cannot be read: the history shows nothing and takes no entry.
  bool Unreadable() const;
  // Puts a dictation entry in front and answers its new id; "" without writing when the core's
  // storage rule refuses the text. `startedAt` is Unix seconds as decimal text (0 when it is not a
  // number). File failures reach the caller.
  QString Add(const QString& startedAt, const QString& sourceName, const QString& text,
              const std::optional<QString>& outcome, const std::optional<QString>& translated,
              const std::optional<QString>& translatedLanguageCode) const;
  // Puts a subtitle session's lines in front and answers its new id; "" without writing when
  // there are no lines.
  QString AddSubtitles(double startedAt, const QString& sourceName, const nlohmann::json& lines) const;
  // Sets "summary" on the entries of this id; writes only when there is one.
  void AttachSummary(const QString& id, const QString& summary) const;
  // Rewrites the file once without the entries of these ids, only when there was one.
  void Remove(const QStringList& ids) const;

  // The writing operations fail with the read's failure when the file exists but cannot be read,
  // rather than replace a history they could not see. Each read-change-write holds the store's
  // lock file, so that processes adding to one history at once keep every entry.

 private:
  // As Load, but a file that cannot be read (other than damaged, which was set aside) fails.
  // `refused` tells whether the core refused one of the entries.
  QStringList Decoded(bool* refused = nullptr) const;
  // The entries a write starts from; `refused` as for Decoded.
  nlohmann::json Writable(bool& refused) const;
  // Writes the file whole. When the core refused one of the entries it had, that file is first set
  // aside as a damaged one is, so what cannot be read is kept rather than written over.
  void Write(const nlohmann::json& entries, bool refused) const;

  QString path_;
};
