#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Foundation/Strings.h"
#include "Look/YesNoQuestion.h"
#include "Speech/RecognitionModelInstaller.h"

class QQuickItem;
class QQuickWindow;

// The window that shows the recognition model's preparation (download, unpacking) with an overall
// and a per-resource bar, the failure, and retry and cancel buttons. Its state is kept here; the
// surface draws it after every change.
class RecognitionPreparationWindow : public QObject {
  Q_OBJECT
 public:
  struct Bar {
    bool Indeterminate = false;
    double Value = 0;
    bool operator==(const Bar&) const = default;
  };
  struct Control {
    QString Text;
    bool Visible = true;
    bool operator==(const Control&) const = default;
  };

  RecognitionPreparationWindow(Strings strings, RecognitionModelInstaller& installer);
  ~RecognitionPreparationWindow() override;

  // Shows the window centred on the screen.
  void Open();
  QQuickWindow& Window() const { return *window_; }
  // A named control of the surface.
  QQuickItem* Element(const QString& name) const;

  // True once the model is ready; false when the user cancelled or closed the window. A second
  // call while one is pending gets the same answer.
  QCoro::Task<bool> PrepareAsync();

 public Q_SLOTS:
  void RetryClicked();
  void CancelClicked();
  // The window is closed by the user or the system.
  void Closing();

 public:

  // The named controls.
  QString WindowTitle, Headline, Explanation, ResourceTitle, ResourceDetail, OnceNote;
  Control ResourceStatus, Failure, Retry, Cancel;
  Bar Overall, ResourceBar;
  bool IsOpen() const { return open_; }
  // The progress behind the bars: bytes, and the time left as the core estimates it.
  std::int64_t DoneBytes = 0;
  std::int64_t TotalBytes = 0;
  std::optional<double> RemainingSeconds;

 Q_SIGNALS:
  void Trouble(std::exception_ptr failure);
  // The controls changed.
  void Rendered();

 private:
  void Show(const RecognitionModelInstaller::Snapshot& snapshot);
  QCoro::Task<> AttemptAsync();
  void Finish(bool result);
  void Estimate(const RecognitionModelInstaller::Snapshot& snapshot, bool active);
  void Draw() const;

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  QPointer<RecognitionModelInstaller> installer_;
  QMetaObject::Connection subscription_;
  std::shared_ptr<QPromise<bool>> pending_;
  QFuture<bool> answer_;
  bool finished_ = false;
  bool open_ = true;
  QElapsedTimer started_;
  std::vector<std::pair<double, double>> samples_;
};

// Asks whether to install an offered update of the recognition model now or later.
class ModelUpdateWindow : public YesNoQuestion {
  Q_OBJECT
 public:
  ModelUpdateWindow(const Strings& strings, std::int64_t bytes);

  // Puts the question in front of the user; true for "update", false for "later" or for closing
  // the window.
  static QCoro::Task<bool> Ask(Strings strings, std::int64_t bytes);

  QString Title, Message, LaterText, UpdateText;
};
