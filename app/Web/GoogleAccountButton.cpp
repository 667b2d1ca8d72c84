/*
 * Drives a QML button through one cancellable attempt at a time. A click runs BeginAsync, which
 * sets attempt_, shows the waiting state, awaits the owner's Attempt and then restores the button
 * and reports the result. attempt_ doubles as the busy mark, and Cancel only signals it; the state
 * is reset when the awaited work ends. The item may be destroyed by its window before this object,
 * hence the guarded pointer.
 */
#include "Web/GoogleAccountButton.h"

#include <QtQuick/QQuickWindow>

#include "Web/GoogleAccountFlow.h"
#include "Web/WebQml.h"
#include "Windows/VisibleQuestion.h"
#include "Foundation/Unawaited.h"

namespace {

QString LabelKey(bool connect, bool connected) {
  if (connected) return QStringLiteral("google.connected");
  return connect ? QStringLiteral("google.connect") : QStringLiteral("google.continue");
}

}  // namespace

GoogleAccountButton::GoogleAccountButton(const Strings& strings, bool connect, bool connected, Shape shape)
    : strings_(strings), connected_(connected) {
  // The accessible name keeps naming the action even when the visible label says
  // "google.connected".
  const QString name = strings.get_Item(connect ? QStringLiteral("google.connect") : QStringLiteral("google.continue"));
  item_ = WebQml::Create(QStringLiteral("GoogleAccountButton"),
                         {{QStringLiteral("label"), strings.get_Item(LabelKey(connect, connected))},
                          {QStringLiteral("accessibleName"), name},
                          {QStringLiteral("mainEnabled"), !connected},
                          {QStringLiteral("wide"), shape.Wide},
                          {QStringLiteral("wideHeight"), shape.Height},
                          {QStringLiteral("cancelText"), strings.get_Item(QStringLiteral("google.cancel"))}});
  // The signals are declared in QML and have no C++ member to point to, so they are connected by
  // name.
  QObject::connect(item_, SIGNAL(mainClicked()), this, SLOT(Begin()));
  QObject::connect(item_, SIGNAL(cancelClicked()), this, SLOT(Cancel()));
  QObject::connect(item_, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
    if (window == nullptr) Detached();
  });
}

GoogleAccountButton::~GoogleAccountButton() {
  Cancel();
  // An item with a parent is left to that parent; one already destroyed reads as null here.
  if (item_ && item_->parent() == nullptr) delete item_.data();
}

void GoogleAccountButton::Begin() { Unawaited::Run(BeginAsync()); }

void GoogleAccountButton::Show(bool working, const QString& status, bool statusShown) {
  if (!item_) return;
  item_->setProperty("mainEnabled", !working && !connected_);
  item_->setProperty("working", working);
  // An empty status keeps the previous text in the item; statusShown alone decides whether it is
  // seen.
  if (!status.isEmpty()) item_->setProperty("status", status);
  item_->setProperty("statusShown", statusShown);
}

QQuickItem* GoogleAccountButton::Element(const QString& name) const { return item_->findChild<QQuickItem*>(name); }

void GoogleAccountButton::Cancel() {
  if (attempt_) attempt_->Cancel();
}

void GoogleAccountButton::Detached() {
  if (CancelOnDetach) Cancel();
}

QCoro::Task<void> GoogleAccountButton::BeginAsync() {
  // A second click during an attempt ends here, so it neither restarts nor cancels the first.
  if (attempt_ || !Attempt) co_return;
  const auto attempt = std::make_shared<CancellationSource>();
  attempt_ = attempt;
  Show(true, strings_.get_Item(QStringLiteral("google.waiting")), true);
  Q_EMIT WorkingChanged(true);
  // A button that goes away while its attempt runs (its window closed) cancels the attempt and
  // is not touched again when it ends.
  const QPointer<GoogleAccountButton> self(this);
  // The copy keeps the callable alive until the await ends, even if the button is destroyed or
  // Attempt is replaced meanwhile. A cancellation leaves failure empty, so it is not reported as
  // an error.
  const std::function<QCoro::Task<void>(CancellationToken)> work = Attempt;
  QString failure;
  bool succeeded = false;
  try {
    co_await work(attempt->Token());
    succeeded = true;
  } catch (const OperationCanceledException&) {
  } catch (const GoogleAccountFailure& google) {
    failure = google.MessageKey();
  } catch (const std::exception&) {
    failure = QStringLiteral("google.error.unavailable");
  }
  if (!self) co_return;
  // Cleared before the reports and the signal below, so Working() is already false for whoever
  // reacts to them.
  attempt_.reset();
  if (QQuickWindow* window = succeeded && item_ ? item_->window() : nullptr) VisibleQuestion::BringForward(*window);
  // Without an owner to report to, the failure stays in the status line.
  const bool inLine = !failure.isEmpty() && !ReportFailure;
  Show(false, inLine ? strings_.get_Item(failure) : QString(), inLine);
  if (!failure.isEmpty() && ReportFailure) ReportFailure(failure);
  Q_EMIT WorkingChanged(false);
}
