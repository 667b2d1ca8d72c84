#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// The small window shown while the speakers of a stored meeting are found, and then their outcome.
// It has no controls: its owner shows it without blocking and closes it. UI thread only.
class SpeakerProgressWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 360;

  explicit SpeakerProgressWindow(const Strings& strings, QObject* parent = nullptr);
  ~SpeakerProgressWindow() override;

  // A named element ("Headline", "Detail", "Bar", "Counted"); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // A determinate bar and "done / total" while the total is known, else an indeterminate bar.
  void Working(int done, int total);
  void Labelled(int count);
  void SingleSpeaker();
  void Unavailable();

 private:
  void Ended(const QString& counted);

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
};
