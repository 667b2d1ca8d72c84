#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <memory>

#include "DemoParts/DemoSession.h"
#include "Foundation/Strings.h"


// The catalogue demonstration: a sidebar of the demonstrations over a session of its own, with the
// page "liveDictation" selected, rebuilt on every change of the session.
class CatalogDemonstration : public QObject {
  Q_OBJECT

 public:
  CatalogDemonstration(Strings strings, bool smartKeyboardOffered);
  ~CatalogDemonstration() override;

  QQuickItem* View() const { return view_.data(); }
  DemoSession& Session() const { return *session_; }
  void Stop();

 private Q_SLOTS:
  void OnQueryEdited(const QString& text);
  void OnHeadingClicked(const QString& id);
  void OnPageClicked(const QString& id);

 private:
  void Render();

  Strings strings_;
  std::unique_ptr<DemoSession> session_;
  QPointer<QQuickItem> view_;
  QMetaObject::Connection changed_;
};
