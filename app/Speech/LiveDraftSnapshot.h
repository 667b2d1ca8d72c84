#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <utility>

// What the HUD shows of live speech: the window's settled text, the part of the draft the core
// holds stable, and the rest of the draft.
struct LiveDraftSnapshot {
  QString Settled;
  QString Confirmed;
  QString Tail;
  bool operator==(const LiveDraftSnapshot&) const = default;

  QString Text() const;

  struct DraftLine {
    bool HasLine = false;
    QString First;
    QString Second;
    bool operator==(const DraftLine&) const = default;
  };

  static LiveDraftSnapshot From(const QString& settled, std::int32_t confirmedWords,
                                const std::optional<QString>& previousDraft, const QString& draft);
  DraftLine Line(bool holding) const;
  static std::pair<QString, QString> Holding(const QString& settled, const QString& confirmed, const QString& tail);
  static QString Join(const QString& a, const QString& b);
  // Where the text's word `count` begins (its length when it has fewer words).
  static qsizetype WordStart(const QString& text, std::int32_t count);
};
