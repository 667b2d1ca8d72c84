#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge.h"

// Everything one run of live subtitles has shown: every paragraph since the start, kept here, and
// the core's subtitle model, which only ever sees the newest paragraphs so that an action costs the
// same however long the run lasts.
class SubtitleTranscript {
 public:
  using Json = CoreBridge::Json;
  using ParagraphList = std::vector<Json>;

  // The paragraphs and the model at one moment. Two snapshots are equal when they share the same
  // paragraph list and hold equal model texts.
  struct Snapshot {
    std::shared_ptr<const ParagraphList> Paragraphs;
    QString Model;
    bool operator==(const Snapshot& other) const;
    QString ToString() const;
  };

  SubtitleTranscript(bool autoCleanup, const QString& translationTarget, const QString& languageMode);

  // Sends one action with the newest paragraphs to the core and takes its answer in; the model's
  // version afterwards, none when the core names none. A refusal leaves everything as it was.
  std::optional<std::int64_t> Apply(const Json& action);
  // A copy of every paragraph's "line", oldest first: what the history keeps.
  Json Lines() const;
  std::int64_t Version() const;
  Snapshot Checkpoint() const;
  // Goes back to the snapshot, but keeps the current settings and version: a rollback never undoes
  // a settings change and versions never go back.
  void Restore(const Snapshot& snapshot);
  const QString& Model() const { return text_; }
  std::size_t ParagraphCount() const { return paragraphs_.size(); }
  std::size_t TailLength() const { return tailLength_; }

 private:
  ParagraphList paragraphs_;
  std::size_t tailLength_;
  // The last model parsed, without its paragraphs (they are in paragraphs_), and as the core wrote
  // it.
  Json model_;
  QString text_;
};
