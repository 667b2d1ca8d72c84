#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <memory>

#include "Foundation/Strings.h"
#include "WhatsNew/WhatsNewDemonstration.h"
#include "WhatsNew/WhatsNewSession.h"

class QQuickWindow;

// The what's-new deck, one slide at a time, paged through its session. Closing it finishes the
// session, unless it is closed to be opened again in another language. UI thread only.
class WhatsNewWindow : public QObject {
  Q_OBJECT

 public:
  using Hooks = WhatsNewDemonstration::Hooks;

  WhatsNewWindow(Strings strings, WhatsNewSession& session, Hooks hooks, QObject* parent = nullptr);
  ~WhatsNewWindow() override;

  // Centred on the screen, in front, the keyboard focus on the default button.
  void Show();
  void Close();
  // Set before a close that re-opens the deck in another language: the session stays where it is.
  void SetReplacing() { replacing_ = true; }

  WhatsNewSession& Session() const { return session_; }
  bool IsClosed() const { return closed_; }
  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;
  WhatsNewDemonstration* Demonstration() const { return demonstration_.get(); }

 Q_SIGNALS:
  void Closed();

 private Q_SLOTS:
  void OnAction(const QString& action);
  void OnEscape();

 private:
  void Render();
  void ShowSlide(const WhatsNewSlide& slide);
  void ClearSlide();

  Strings strings_;
  WhatsNewSession& session_;
  Hooks hooks_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  QPointer<QQuickItem> slide_;
  std::unique_ptr<WhatsNewDemonstration> demonstration_;
  QString shownId_;
  bool closed_ = false;
  bool replacing_ = false;
};
