#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"
#include "Shell/StartupProblems/StartupProblems.h"

class QQuickItem;
class QQuickWindow;

// The window of start-up problem cards. It reads the problems from the session and lives from
// opening to closing; `Closed` tells the owner it may go.
class StartupProblemsWindow : public QObject {
  Q_OBJECT

 public:
  using OpenSettings = std::function<QCoro::Task<void>(StartupProblem)>;
  // The look resources' brush of a key in the dark theme; none when there is none.
  using ThemeBrush = std::function<std::optional<QColor>(const QString& key)>;

  // Without `openSettings` the cards' buttons are disabled.
  StartupProblemsWindow(Strings strings, StartupProblemsSession& session, OpenSettings openSettings = {},
                        ThemeBrush themeBrush = {}, QObject* parent = nullptr);
  ~StartupProblemsWindow() override;

  // Shows it centred on the screen and focuses "check again".
  void Show();
  // Back to normal size and to the front.
  void BringForward();
  void Close();
  void Render();

  bool IsDark() const { return dark_; }
  QColor SurfaceBrush(const QString& key) const;
  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }

 Q_SIGNALS:
  void Closed();

 private Q_SLOTS:
  void OnOpenSettings(int index);
  void OnSuppressClicked(bool checked);
  void OnCheckAgain();
  void OnClose();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ApplyPalette();
  void FitHeight();

  Strings strings_;
  StartupProblemsSession& session_;
  OpenSettings openSettings_;
  ThemeBrush themeBrush_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  bool dark_ = false;
  bool closed_ = false;
};
