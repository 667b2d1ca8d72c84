#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"

// The Google button of the login window, the first-run wizard's account step and the settings
// window's account section: one attempt at a time, cancelled by its cancel button, by `Cancel` or
// when it leaves its window. Failures show in its status line or go to `ReportFailure`. UI thread.
class GoogleAccountButton : public QObject {
  Q_OBJECT
 public:
  struct Shape {
    bool Wide = false;
    double Height = 0;
  };

  // `connect`: the settings window's account section; `connected`: the account has Google already.
  GoogleAccountButton(const Strings& strings, bool connect, bool connected, Shape shape);
  ~GoogleAccountButton() override;

  // The control to place into a window; the window may take it, else the button deletes it.
  QQuickItem& Item() const { return *item_; }
  QQuickItem* Element(const QString& name) const;

  // The work a click runs.
  std::function<QCoro::Task<void>(CancellationToken)> Attempt;
  // Where failures go instead of the status line; takes the message key.
  std::function<void(const QString& key)> ReportFailure;
  bool CancelOnDetach = true;

  QCoro::Task<void> BeginAsync();
  bool Working() const { return attempt_ != nullptr; }

 public Q_SLOTS:
  void Begin();
  void Cancel();

 Q_SIGNALS:
  void WorkingChanged(bool working);

 private:
  void Detached();
  void Show(bool working, const QString& status, bool statusShown);

  Strings strings_;
  bool connected_;
  QPointer<QQuickItem> item_;
  std::shared_ptr<CancellationSource> attempt_;
};
