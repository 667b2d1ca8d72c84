#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "Foundation/Strings.h"

class QMenu;
class QQuickItem;
class TranslationLanguagesModel;

// The card of the user's chosen translation languages: each with its readiness and the action
// that makes it usable, removal with the offer to delete freed model files, the languages that
// can be added, and the total. Everything it does goes through the languages model; it keeps no
// state of its own. The settings window and the first-run window embed its card. UI thread only.
class MyLanguagesSection : public QObject {
  Q_OBJECT

 public:
  // Receives a failure to show to the user, as it was thrown.
  using ReportTrouble = std::function<void(const std::exception& failure)>;
  // Asks a yes/no question (title, message, confirm-button text); yes when confirmed.
  using Confirm = std::function<QCoro::Task<bool>(QString title, QString message, QString confirmText)>;

  struct Options {
    // None answers no: freed files are kept.
    Confirm AskConfirm;
    bool RefreshCatalogOnBuild = true;
    // Removal is offered only while more than one language is chosen.
    bool AllowRemove = true;
    // The first-run form: no row buttons, sizes as statuses, and adding downloads nothing.
    bool ForOnboarding = false;
    // Reads the downloadable catalogue; default `TranslationAvailability::RefreshCatalog`.
    std::function<QCoro::Task<void>()> RefreshCatalog;
  };

  MyLanguagesSection(const Strings& strings, std::shared_ptr<TranslationLanguagesModel> model, ReportTrouble reportTrouble,
                     Options options, QObject* parent = nullptr);
  ~MyLanguagesSection() override;

  // The card, drawn once and redrawn on every change of a model that announces its changes; the
  // owner hosts it. With a catalogue refresh on build, one starts without being awaited.
  QQuickItem* Build();
  void Redraw();
  // The add menu last opened; none before the first.
  QMenu* AddMenu() const { return menu_.get(); }

 private Q_SLOTS:
  void OnAction(const QString& code);
  void OnRemove(const QString& code);
  void OnAdd();
  void OnModelChanged();

 private:
  QString RowAction(const QString& code) const;
  QString Name(const QString& code) const;
  void Run(std::function<QCoro::Task<void>()> job);
  QCoro::Task<void> RemoveAsync(QString code);
  QCoro::Task<void> RefreshCatalogAsync();

  Strings strings_;
  std::shared_ptr<TranslationLanguagesModel> model_;
  ReportTrouble reportTrouble_;
  Options options_;
  QPointer<QQuickItem> card_;
  std::unique_ptr<QMenu> menu_;
};
