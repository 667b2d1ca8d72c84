#pragma once

#include <QtCore/QObject>

#include <cstdint>
#include <memory>

#include "Foundation/Strings.h"
#include "Subtitles/SubtitleTranslationStatus.h"

class QQuickItem;
class QQuickWindow;

// The small pill that stands in for the subtitles window while the user has minimised it: the
// elapsed time, restore, stop and the translation status. UI thread only.
class TranscriptionCompactWindow : public QObject {
  Q_OBJECT

 public:
  explicit TranscriptionCompactWindow(const Strings& strings, QObject* parent = nullptr);
  ~TranscriptionCompactWindow() override;

  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // Whole seconds since subtitles began.
  void ShowElapsed(std::int64_t seconds);
  // Only the status text is shown here, never its action.
  void ShowTranslationStatus(const SubtitleTranslationStatus& status);

 Q_SIGNALS:
  void RestoreAsked();
  void StopAsked();

 private Q_SLOTS:
  void OnMove();

 private:
  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
};
