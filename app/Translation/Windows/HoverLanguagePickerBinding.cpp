/*
 * Maps picker positions to language codes: both pickers show the same list, built from the
 * membership, so an index in a picker is also an index in that list. Model changes arrive in
 * OnModelChanged, which refreshes the list and then checks the remembered direction against it;
 * user picks arrive in Picked, which either stores a new direction or opens the add menu. While
 * code moves the pickers, rebuilding_ makes Picked ignore the index changes this causes. An added
 * language comes back through a callback after the download and goes through the same
 * ShowDirection as the rest.
 */
#include "Translation/Windows/HoverLanguagePickerBinding.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCollator>
#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreRefusedException.h"
#include "Translation/DownloadFailure.h"
#include "Translation/LanguageNames.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Foundation/Unawaited.h"

void HoverLanguageMembership::Update(const QStringList& languages) {
  languages_ = languages.isEmpty() ? CoreBridge::TranslationTargetOrder() : languages;
}

CoreBridge::LanguageDirection HoverLanguageMembership::Reconcile(const CoreBridge::LanguageDirection& direction) const {
  // The list can still be empty after Update if the core's own order is empty; then there is
  // nothing to adjust to. Below, a refusal by the core is caught and logged, while other
  // exceptions pass to the caller.
  if (languages_.isEmpty()) return direction;
  try {
    return CoreBridge::TranslationLanguagesDirection(direction, languages_);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("языки наведения: направление не согласовалось — ") + refusal.LogMessage());
    return direction;
  }
}

namespace {

int IndexOf(const QQuickItem* picker) { return picker->property("currentIndex").toInt(); }

}  // namespace

HoverLanguagePickerBinding::HoverLanguagePickerBinding(QQuickItem* from, QQuickItem* to, const Strings& strings,
                                                       const QString& addKey, QObject* parent)
    : QObject(parent), from_(from), to_(to), strings_(strings), addText_(strings.get_Item(addKey)) {
  // The membership must be filled before Rebuild reads it, and the signals are connected last, so
  // the first fill does not reach Picked.
  membership_.Update({});
  Rebuild();
  connect(from_, SIGNAL(currentIndexChanged()), this, SLOT(Picked()));
  connect(to_, SIGNAL(currentIndexChanged()), this, SLOT(Picked()));
}

// Defined here and not in the header because the unique_ptr to QMenu needs the complete type,
// which the header only forward-declares.
HoverLanguagePickerBinding::~HoverLanguagePickerBinding() = default;

void HoverLanguagePickerBinding::Model(std::shared_ptr<TranslationLanguagesModel> model) {
  // The old model may live on with other owners, so its connection is cut before the pointer is
  // replaced; otherwise its changes would still trigger a refresh here.
  if (auto* previous = dynamic_cast<QObject*>(model_.get())) disconnect(previous, nullptr, this, nullptr);
  model_ = std::move(model);
  // The model raises `Changed` on the thread that changed it.
  if (auto* changing = dynamic_cast<QObject*>(model_.get())) {
    // The connection is made by name at run time, so a model that is a QObject but has no such
    // signal is skipped instead of causing a failed connect.
    if (changing->metaObject()->indexOfSignal("Changed()") >= 0) {
      connect(changing, SIGNAL(Changed()), this, SLOT(OnModelChanged()), Qt::QueuedConnection);
    }
  }
  OnModelChanged();
}

void HoverLanguagePickerBinding::OnModelChanged() {
  membership_.Update(model_ ? model_->Snapshot().Languages : QStringList());
  // The pickers are refilled before the direction is checked, since ShowDirection looks codes up
  // in the new list. No remembered direction means nothing to correct or announce. If the core
  // leaves the direction as it was, Rebuild has already restored it and the owner hears nothing.
  Rebuild();
  if (last_.From.isEmpty()) return;
  const CoreBridge::LanguageDirection reconciled = membership_.Reconcile(last_);
  if (reconciled == last_) return;
  ShowDirection(reconciled.From, reconciled.To);
  Q_EMIT DirectionChanged(reconciled.From, reconciled.To);
}

QString HoverLanguagePickerBinding::From() const { return CodeAt(from_); }

QString HoverLanguagePickerBinding::To() const { return CodeAt(to_); }

QString HoverLanguagePickerBinding::CodeAt(const QQuickItem* picker) const {
  const int index = IndexOf(picker);
  const QStringList& languages = membership_.Languages();
  // With three languages the valid indexes are 0 to 2; the add item at 3 and the unselected -1
  // both give an empty code.
  return index >= 0 && index < languages.size() ? languages[index] : QString();
}

void HoverLanguagePickerBinding::ShowDirection(const QString& from, const QString& to) {
  // The adjusted direction is what gets remembered, so a later model change starts from the pair
  // on display and not from the one asked for.
  last_ = membership_.Reconcile({from, to});
  const QScopedValueRollback<bool> rebuilding(rebuilding_, true);
  Select(from_, last_.From);
  Select(to_, last_.To);
}

void HoverLanguagePickerBinding::Rebuild() {
  // Replacing the model property can move the current index. The rollback puts back the previous
  // flag value on leaving the scope, also after an exception.
  const QScopedValueRollback<bool> rebuilding(rebuilding_, true);
  QStringList items;
  for (const QString& code : membership_.Languages()) items.append(LanguageNames::Of(code, strings_));
  // The add text goes in after the languages, so its index equals the language count; Picked
  // relies on that position.
  items.append(addText_);
  for (QQuickItem* picker : {from_, to_}) picker->setProperty("model", items);
  Restore(from_, last_.From);
  Restore(to_, last_.To);
}

void HoverLanguagePickerBinding::Restore(QQuickItem* picker, const QString& code) {
  const int index = static_cast<int>(membership_.Languages().indexOf(code));
  // A code that is no longer in the list falls back to the first language, or to no selection when
  // the list is empty, so the index does not land on the add item.
  picker->setProperty("currentIndex", index >= 0 ? index : (membership_.Languages().isEmpty() ? -1 : 0));
}

void HoverLanguagePickerBinding::Select(QQuickItem* picker, const QString& code) {
  // Unlike Restore there is no fallback: an unknown code gives -1 and clears the selection.
  picker->setProperty("currentIndex", static_cast<int>(membership_.Languages().indexOf(code)));
}

void HoverLanguagePickerBinding::Picked() {
  if (rebuilding_) return;
  const int count = static_cast<int>(membership_.Languages().size());
  const int from = IndexOf(from_);
  const int to = IndexOf(to_);
  // With three languages, index 3 is the add item. It is not a language, so the pickers return to
  // the last direction before the menu opens, and closing the menu without a choice leaves them
  // there.
  if (from == count || to == count) {
    const bool fromSide = from == count;
    ShowDirection(last_.From, last_.To);
    OfferAddLanguage(fromSide);
    return;
  }
  if (from < 0 || to < 0) return;
  const CoreBridge::LanguageDirection picked{From(), To()};
  // The same language on both sides is no direction, so last_ keeps the previous pair and nothing
  // is announced.
  if (picked.From == picked.To) return;
  last_ = picked;
  Q_EMIT DirectionChanged(picked.From, picked.To);
}

void HoverLanguagePickerBinding::OfferAddLanguage(bool fromSide) {
  if (!model_) {
    Q_EMIT AddLanguageUnavailable();
    return;
  }
  QStringList codes = model_->Snapshot().Candidates.keys();
  if (codes.isEmpty()) {
    Q_EMIT AddLanguageUnavailable();
    return;
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(codes.begin(), codes.end(), [this, &collator](const QString& left, const QString& right) {
    // Sorting goes by the displayed names, as the codes would give an order that looks random to
    // the reader.
    return collator.compare(LanguageNames::Of(left, strings_), LanguageNames::Of(right, strings_)) < 0;
  });
  // popup returns at once, so the menu has to outlive this method; the member holds it until the
  // next offer replaces it.
  menu_ = std::make_unique<QMenu>();
  for (const QString& code : codes) {
    QAction* entry = menu_->addAction(LanguageNames::Of(code, strings_));
    connect(entry, &QAction::triggered, this, [this, code, fromSide] { PickAddedLanguage(code, fromSide); });
  }
  QQuickItem* anchor = fromSide ? from_ : to_;
  menu_->popup(anchor->mapToGlobal(QPointF(0, anchor->height())).toPoint());
}

namespace {

// The result travels through the shared flag because DownloadFailureOf hands back a failure text
// and not the value of the job it ran.
QCoro::Task<bool> AddNoting(std::shared_ptr<TranslationLanguagesModel> model, QString code, std::shared_ptr<bool> ready) {
  *ready = co_await model->AddAsync(code);
  co_return *ready;
}

// A failed add (a catalogue that could not be read, a download that broke off) is told as one that
// cannot be done now; the pickers keep their state.
QCoro::Task<void> AddAsync(std::shared_ptr<TranslationLanguagesModel> model, QString code, std::function<void(bool)> added) {
  const auto ready = std::make_shared<bool>(false);
  const std::function<QCoro::Task<bool>()> add = [model, code, ready] { return AddNoting(model, code, ready); };
  const std::optional<QString> failure = co_await DownloadFailureOf(model, code, add);
  if (failure) AppLog::Note(QStringLiteral("языки наведения: язык не добавился — ") + *failure);
  // Success needs both no failure and a true result from the model; a false result without a
  // failure also counts as not added.
  added(!failure && *ready);
}

}  // namespace

void HoverLanguagePickerBinding::PickAddedLanguage(QString code, bool fromSide) {
  if (!model_) {
    Q_EMIT AddLanguageUnavailable();
    return;
  }
  // The model stays alive with the binding's own reference while the add runs; the binding is
  // guarded, since its window may close meanwhile.
  std::shared_ptr<TranslationLanguagesModel> model = model_;
  QPointer<HoverLanguagePickerBinding> self(this);
  const std::function<void(bool)> added = [self, code, fromSide](bool ready) {
    if (!self) return;
    if (!ready) {
      Q_EMIT self->AddLanguageUnavailable();
      return;
    }
    // The other side is read when the add finishes, not when it began, so a pick made meanwhile
    // counts. With en → ru remembered, adding de on the "from" side gives de → ru, and on the "to"
    // side en → de.
    const CoreBridge::LanguageDirection pair = fromSide ? CoreBridge::LanguageDirection{code, self->last_.To}
                                            : CoreBridge::LanguageDirection{self->last_.From, code};
    if (pair.From == pair.To) return;
    self->ShowDirection(pair.From, pair.To);
    Q_EMIT self->DirectionChanged(pair.From, pair.To);
  };
  Unawaited::Run(AddAsync(std::move(model), std::move(code), added));
}
