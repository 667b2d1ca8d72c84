#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "Foundation/Strings.h"

class QMenu;
class QQuickItem;
class TranslationLanguagesModel;

// The card of the user's chosen translation languages: each with its readiness and the action
// that makes it usable, the languages that can be added, and the total. Everything it does goes
// through the languages model; it keeps no state of its own. UI thread only.
class MyLanguagesSection : public QObject {
  Q_OBJECT

 public:
  // Receives a failure to show to the user.
  using ReportTrouble = std::function<void(const QString& message)>;

  // The settings window's form of the card.
  MyLanguagesSection(const Strings& strings, std::shared_ptr<TranslationLanguagesModel> model, ReportTrouble reportTrouble,
                     QObject* parent = nullptr);
  ~MyLanguagesSection() override;

  // The card, drawn once; the owner hosts it and calls `Redraw` whenever the model changes.
  QQuickItem* Build();
  void Redraw();
  // The add menu last opened; none before the first.
  QMenu* AddMenu() const { return menu_.get(); }

 private Q_SLOTS:
  void OnAction(const QString& code);
  void OnAdd();

 private:
  QString RowAction(const QString& code) const;
  void Run(std::function<QCoro::Task<void>()> job);

  Strings strings_;
  std::shared_ptr<TranslationLanguagesModel> model_;
  ReportTrouble reportTrouble_;
  QQuickItem* card_ = nullptr;
  std::unique_ptr<QMenu> menu_;
};
