#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Strings.h"

class QMenu;
class QQuickItem;
class TranslationLanguagesModel;

// The chosen translation languages in picker order, and the rule that makes a direction valid for
// them.
class HoverLanguageMembership {
 public:
  // An empty list stands for the core's canonical order of target languages.
  void Update(const QStringList& languages);
  // The direction adjusted to the languages by the core; unchanged when the core refuses.
  CoreBridge::LanguageDirection Reconcile(const CoreBridge::LanguageDirection& direction) const;
  const QStringList& Languages() const { return languages_; }

 private:
  QStringList languages_;
};

// A pair of "from" and "to" drop-down pickers over the chosen translation languages, each list
// ending with an item that offers to add a language. It keeps the last direction, makes every
// direction valid for the chosen languages and tells its owner when the user picks a new one. UI
// thread only; it holds no settings of its own.
class HoverLanguagePickerBinding : public QObject {
  Q_OBJECT

 public:
  HoverLanguagePickerBinding(QQuickItem* from, QQuickItem* to, const Strings& strings, const QString& addKey,
                             QObject* parent = nullptr);
  ~HoverLanguagePickerBinding() override;

  // Attaches the languages model (or none) and takes its languages at once. A model that raises
  // `Changed` is followed from then on, on the UI thread.
  void Model(std::shared_ptr<TranslationLanguagesModel> model);

  // The code of the picker's selected language; empty without a selection or on the add item.
  QString From() const;
  QString To() const;
  // Shows a direction, made valid for the languages, without announcing it.
  void ShowDirection(const QString& from, const QString& to);
  const CoreBridge::LanguageDirection& LastDirection() const { return last_; }
  // The add menu last offered; none before the first.
  QMenu* AddMenu() const { return menu_.get(); }

 public Q_SLOTS:
  // Takes the model's languages again, and announces a direction they made invalid.
  void OnModelChanged();

 Q_SIGNALS:
  void DirectionChanged(const QString& from, const QString& to);
  void AddLanguageUnavailable();

 private Q_SLOTS:
  void Picked();

 private:
  void Rebuild();
  void Restore(QQuickItem* picker, const QString& code);
  void Select(QQuickItem* picker, const QString& code);
  void OfferAddLanguage(bool fromSide);
  void PickAddedLanguage(QString code, bool fromSide);
  QString CodeAt(const QQuickItem* picker) const;

  QQuickItem* from_;
  QQuickItem* to_;
  Strings strings_;
  QString addText_;
  HoverLanguageMembership membership_;
  CoreBridge::LanguageDirection last_;
  std::shared_ptr<TranslationLanguagesModel> model_;
  bool rebuilding_ = false;
  std::unique_ptr<QMenu> menu_;
};
