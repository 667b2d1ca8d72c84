#pragma once

#include <QtCore/QString>

#include <optional>

// The last build whose what's-new deck was shown or passed over, in "whats-new.json"
// ({"lastSeenBuild": text}).
class WhatsNewStore {
 public:
  WhatsNewStore();
  explicit WhatsNewStore(QString path);

  // None when the file or the key is missing, the text is empty, or the file cannot be read.
  std::optional<QString> LastSeenBuild() const;
  // Writes the build unless it is empty or already the stored one; a failed write is ignored.
  void Remember(const QString& build) const;

 private:
  QString path_;
};
