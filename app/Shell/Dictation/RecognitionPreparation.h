#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <memory>

// What prepares a missing recognition model (download or install, with retry and
// cancel) at the start of a dictation. The shell holds one while it is open.
class RecognitionPreparation {
 public:
  virtual ~RecognitionPreparation() = default;
  // Shows the window and brings it to the foreground.
  virtual void Show() = 0;
  // True once the model is ready; false when the user cancelled or it could not be prepared.
  virtual QCoro::Task<bool> PrepareAsync() = 0;
  virtual void Close() = 0;

  // Set by the shell before Show: the window's trouble reports, and its closing.
  std::function<void(const QString& report)> Trouble;
  std::function<void()> Closed;
};

using RecognitionPreparationFactory = std::function<std::shared_ptr<RecognitionPreparation>()>;
