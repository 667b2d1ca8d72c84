#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <functional>
#include <memory>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"
#include "Web/GoogleAccountButton.h"

// Signing in with e-mail and password, or with Google through the button in its slot. The window
// talks to no network: it raises `Entering` and its owner tells it the outcome. UI thread.
class LoginWindow : public QObject {
  Q_OBJECT
 public:
  explicit LoginWindow(const Strings& strings);
  ~LoginWindow() override;

  // The message key of an entry's outcome.
  static QString MessageKey(const QString& outcome);

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;
  GoogleAccountButton& Google() const { return *google_; }

  // After a first sign-in, the usage-consent question that replaces the window's content; it runs
  // `answered` once the user answered. None: a sign-in closes the window.
  std::function<QQuickItem*(const Strings& strings, std::function<void()> answered)> AskConsent;
  // The work the Google button runs; none: a click does nothing.
  std::function<QCoro::Task<void>(CancellationToken)> GoogleSignIn;

  // The owner's word on an entry: "success" or why not.
  void Told(const QString& outcome);
  QString TypedEmail() const;
  // The trouble line's text while it shows.
  QString TroubleText() const;
  // The entry under way: the button waits and the trouble line says so.
  void ShowWorking();

 public Q_SLOTS:
  void Enter();
  void SignUp();
  void Forgot();
  void Closing();

 Q_SIGNALS:
  void Entering(const QString& email, const QString& password);
  void SitePageAsked(const QString& page);

 private:
  void ShowTrouble(const QString& text, bool error);

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  std::unique_ptr<GoogleAccountButton> google_;
};
