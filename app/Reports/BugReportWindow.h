#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"
#include "Reports/BugReportFormModel.h"
#include "Reports/ScreenshotPicker.h"

class QQuickItem;
class QQuickWindow;

// The window of one bug report: the signed-out invitation, the form, or the accepted view, dimmed
// under the consent banner while report consent is off. It owns the form model and its session
// and disposes them when it closes. UI thread.
class BugReportWindow : public QObject {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> SignIn;
    std::function<void(const QString& section, const QString& key)> GoToSetting;
    std::function<void(std::optional<std::int64_t> report)> OpenReports;
    ScreenshotPicker::FileChooser ChooseFiles;
  };

  BugReportWindow(Strings strings, std::unique_ptr<ReportsSession> session, bool consent, bool signedIn,
                  Actions actions);
  ~BugReportWindow() override;

  void Show();
  void BringForward();
  void Relanguage(Strings strings);
  void Render();

  BugReportFormModel& Form() const { return *form_; }
  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }
  ScreenshotPicker& Picker() const { return *picker_; }

 protected:
  // Ctrl+V with an image on the clipboard attaches it, wherever the focus is.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public Q_SLOTS:
  void Close();

 Q_SIGNALS:
  void Closed();

 private Q_SLOTS:
  void OnCategory(int index);
  void OnContext(const QString& text);
  void OnProblem(const QString& text);
  void OnExpected(const QString& text);
  void OnMeToo(double number);
  void OnSend();
  void OnSignIn();
  void OnConsent();
  void OnOpenReports();

 private:
  QString Text(const char* key) const;
  QString StatusText(const ReportsSession::Outcome& outcome) const;

  Strings strings_;
  std::unique_ptr<ReportsSession> session_;
  std::unique_ptr<BugReportFormModel> form_;
  Actions actions_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::unique_ptr<ScreenshotPicker> picker_;
  bool closed_ = false;
};
