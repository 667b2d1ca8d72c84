#pragma once

#include <QtCore/QString>

#include <optional>
#include <stdexcept>
#include <vector>

// One slide of the what's-new deck: localisation keys of its title and body, and the live
// demonstration shown above them.
struct WhatsNewSlide {
  QString Id;
  QString TitleKey;
  QString BodyKey;
  QString Visual;
  // Dropped when the smart keyboard is not offered.
  bool RequiresSmartKeyboard = false;
  bool operator==(const WhatsNewSlide&) const = default;
};

// What a manifest that cannot be a deck is refused with.
class WhatsNewManifestError : public std::runtime_error {
 public:
  explicit WhatsNewManifestError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The release the shipped manifest "WhatsNew.json" describes: its build number, kept as the
// digits it was written with, and its slides in file order.
struct WhatsNewRelease {
  QString Build;
  std::vector<WhatsNewSlide> Slides;
  bool operator==(const WhatsNewRelease&) const = default;

  // None for a missing, unreadable or malformed manifest: a broken manifest is no manifest, and
  // nobody is told. Without a path, "WhatsNew.json" beside the program.
  static std::optional<WhatsNewRelease> Load(const std::optional<QString>& path = std::nullopt);
  // Throws WhatsNewManifestError for a text that is no deck.
  static WhatsNewRelease Parse(const QString& text);
};
