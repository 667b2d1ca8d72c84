#pragma once

#include <QtCore/QString>

// The surface and presentation names the core knows, checked on entry against the core's overlay
// answer (read once per process). Equal when the names are equal (ordinal).
class OverlaySurface {
 public:
  // Throws std::invalid_argument naming "name" with the known names for an unknown one.
  static OverlaySurface Named(const QString& name);
  const QString& Name() const { return name_; }
  bool operator==(const OverlaySurface&) const = default;

 private:
  explicit OverlaySurface(QString name) : name_(std::move(name)) {}
  QString name_;
};

class OverlayPresentation {
 public:
  static OverlayPresentation Named(const QString& name);
  const QString& Name() const { return name_; }
  bool operator==(const OverlayPresentation&) const = default;

 private:
  explicit OverlayPresentation(QString name) : name_(std::move(name)) {}
  QString name_;
};
