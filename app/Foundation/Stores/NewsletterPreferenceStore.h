#pragma once

#include <QtCore/QString>

#include <optional>

// The newsletter choice in "newsletter-opt-in.txt": yes, no, or not answered (no file).
class NewsletterPreferenceStore {
 public:
  explicit NewsletterPreferenceStore(QString path);

  std::optional<bool> get_OptIn() const;
  void set_OptIn(std::optional<bool> optIn) const;

 private:
  QString path_;
};
