/*
 * Drives a small QML window from the installer's snapshots and turns its buttons into one shared
 * yes-or-no answer. Snapshots are queued to the window's thread, where Show updates the control
 * fields and emits Rendered, which makes Draw copy them into the surface. PrepareAsync opens the
 * answer and starts an attempt; an attempt that does not end ready leaves the answer open for a
 * retry, while success, cancel or closing settles it through Finish. The second window asks one
 * question about an update.
 */
#include "Speech/RecognitionPreparationWindow.h"

#include <QCoro/QCoroFuture>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <new>

#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Look/QmlSurfaces.h"
#include "Windows/VisibleQuestion.h"
#include "Foundation/Unawaited.h"

// Generated with the module's registration; the reference keeps the module in the program.
void qml_register_types_Pelkovox_Speech();

namespace {

using namespace Qt::StringLiterals;

void (*volatile speechRegistration)() = &qml_register_types_Pelkovox_Speech;

// A new instance of the module's surface `<name>.qml`.
QQuickItem* SpeechSurface(const QString& name) {
  // Reading a volatile pointer counts as a side effect, so the compiler must keep the pointer and
  // with it the reference to the registration function.
  static_cast<void>(speechRegistration);
  return QmlSurfaces::Create(u"Speech"_s, name);
}

// A window with the module's surface `<name>.qml` as its content, fixed at the given width.
std::unique_ptr<QQuickWindow> SurfaceWindow(const QString& name, int width, const QString& title, QQuickItem*& surface) {
  auto window = std::make_unique<QQuickWindow>();
  window->setTitle(title);
  surface = SpeechSurface(name);
  QmlSurfaces::HostFixed(*window, *surface, width);
  return window;
}

void SetText(QQuickItem* element, const QString& text) { element->setProperty("text", text); }

// The estimate needs only the recent pace.
constexpr std::size_t kEstimateSamples = 30;

// The status text's key: "downloads.status." and the state, "notStarted" before any download.
QString StatusKey(const QString& state) {
  // "notDownloaded" gives "downloads.status.notStarted"; any other state is appended as it is, so
  // "failed" gives "downloads.status.failed".
  return QStringLiteral("downloads.status.") + (state == QStringLiteral("notDownloaded") ? QStringLiteral("notStarted") : state);
}

}  // namespace

RecognitionPreparationWindow::RecognitionPreparationWindow(Strings strings, RecognitionModelInstaller& installer)
    : strings_(std::move(strings)), installer_(&installer) {
  window_ = SurfaceWindow(u"RecognitionPreparationWindow"_s, 500, strings_.get_Item(u"recognitionPreparation.windowTitle"_s), surface_);
  // The surface's signals are declared in QML and have no C++ member to point to, hence the
  // connections by name, which are resolved at run time.
  connect(surface_, SIGNAL(retryClicked()), this, SLOT(RetryClicked()));
  connect(surface_, SIGNAL(cancelClicked()), this, SLOT(CancelClicked()));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
  // Connected before the Show call that ends the constructor, so that call already draws the texts
  // set below.
  connect(this, &RecognitionPreparationWindow::Rendered, this, &RecognitionPreparationWindow::Draw);
  WindowTitle = strings_.get_Item(QStringLiteral("recognitionPreparation.windowTitle"));
  Headline = strings_.get_Item(QStringLiteral("recognitionPreparation.title"));
  Explanation = strings_.get_Item(QStringLiteral("recognitionPreparation.explanation"));
  ResourceTitle = strings_.get_Item(QStringLiteral("downloads.resource.parakeet.title"));
  ResourceDetail = strings_.get_Item(QStringLiteral("downloads.resource.parakeet.detail"));
  OnceNote = strings_.get_Item(QStringLiteral("recognitionPreparation.onceNote"));
  Failure.Visible = false;
  Retry = {strings_.get_Item(QStringLiteral("downloads.action.retry")), false};
  Cancel = {strings_.get_Item(QStringLiteral("downloads.action.cancel")), true};
  // Snapshots arrive on installer threads; each is posted to this window's thread.
  subscription_ = connect(&installer, &RecognitionModelInstaller::Changed, this,
                          [this](const RecognitionModelInstaller::Snapshot& snapshot) {
                            // The snapshot is captured by value because the queued call runs after
                            // the emitting one may have returned. With this window as its context,
                            // a call still queued when the window is destroyed is dropped.
                            QMetaObject::invokeMethod(this, [this, snapshot] { Show(snapshot); }, Qt::QueuedConnection);
                          }, Qt::DirectConnection);
  // Subscribing comes first, so a change between the two steps is still delivered; the signal
  // alone would leave the window blank until the next change.
  Show(installer.Current());
}

RecognitionPreparationWindow::~RecognitionPreparationWindow() = default;

void RecognitionPreparationWindow::Open() {
  VisibleQuestion::Place(*window_, window_->size());
  window_->show();
}

QQuickItem* RecognitionPreparationWindow::Element(const QString& name) const { return surface_->findChild<QQuickItem*>(name); }

void RecognitionPreparationWindow::Draw() const {
  const std::pair<const char*, QString> texts[] = {{"Headline", Headline}, {"Explanation", Explanation},
                                                   {"ResourceTitle", ResourceTitle}, {"ResourceDetail", ResourceDetail},
                                                   {"OnceNote", OnceNote}};
  for (const auto& [name, text] : texts) SetText(Element(QLatin1StringView(name)), text);
  const std::pair<const char*, Control> controls[] = {
      {"ResourceStatus", ResourceStatus}, {"Failure", Failure}, {"Retry", Retry}, {"Cancel", Cancel}};
  for (const auto& [name, control] : controls) {
    QQuickItem* element = Element(QLatin1StringView(name));
    SetText(element, control.Text);
    element->setVisible(control.Visible);
  }
  for (const auto& [name, bar] : {std::pair{"Overall", Overall}, std::pair{"ResourceBar", ResourceBar}}) {
    QQuickItem* element = Element(QLatin1StringView(name));
    element->setProperty("indeterminate", bar.Indeterminate);
    element->setProperty("value", bar.Value);
  }
}

void RecognitionPreparationWindow::Show(const RecognitionModelInstaller::Snapshot& snapshot) {
  const bool ready = snapshot.State == QStringLiteral("ready");
  bool active = false;
  bool offersRetry = false;
  // If the core refuses the state, the flags not yet set stay false: the window then offers no
  // retry, or shows no unpacking and no estimate, instead of failing.
  try {
    active = CoreBridge::DownloadStateActive(snapshot.State);
    offersRetry = CoreBridge::DownloadStateOffersRetry(snapshot.State);
  } catch (const CoreRefusedException&) {
  }
  const bool unpacking = active && snapshot.Extracting;
  ResourceStatus.Text = strings_.get_Item(unpacking ? QStringLiteral("downloads.status.unpacking") : StatusKey(snapshot.State));
  // Unpacking has no measurable progress here, so the bar turns indeterminate; "ready" fills it
  // whatever the byte counts say.
  ResourceBar = {unpacking, ready ? 1.0 : snapshot.Fraction()};
  Overall = ResourceBar;
  Failure.Visible = snapshot.State == QStringLiteral("failed");
  Failure.Text = snapshot.FailureKey.isEmpty() ? QString() : strings_.get_Item(snapshot.FailureKey);
  // A retry makes sense only while someone still waits for the answer, the same condition
  // RetryClicked tests.
  Retry.Visible = offersRetry && pending_ != nullptr;
  DoneBytes = snapshot.Done;
  TotalBytes = snapshot.Total;
  Estimate(snapshot, active);
  Q_EMIT Rendered();
}

void RecognitionPreparationWindow::Estimate(const RecognitionModelInstaller::Snapshot& snapshot, bool active) {
  // The clock is invalid until the first attempt starts it, so an installation already running
  // when the window is made gets no estimate before then.
  if (!active || snapshot.Extracting || !started_.isValid()) {
    RemainingSeconds.reset();
    return;
  }
  const double seconds = static_cast<double>(started_.elapsed()) / 1000.0;
  // Sample times must strictly increase. Two snapshots within the same millisecond keep the first
  // sample and the previous estimate.
  if (!samples_.empty() && seconds <= samples_.back().first) return;
  samples_.emplace_back(seconds, snapshot.Fraction());
  // The 31st sample pushes out the oldest, which keeps the estimate on the recent pace.
  if (samples_.size() > kEstimateSamples) samples_.erase(samples_.begin());
  try {
    RemainingSeconds = CoreBridge::DownloadEta(samples_);
  } catch (const CoreRefusedException&) {
    RemainingSeconds.reset();
  }
}

QCoro::Task<bool> RecognitionPreparationWindow::PrepareAsync() {
  // answer_ is a separate copy of the future because Finish empties pending_; callers already
  // waiting, and an attempt that ends at once, still get their result through it.
  if (!pending_) {
    pending_ = std::make_shared<QPromise<bool>>();
    pending_->start();
    answer_ = pending_->future();
    Unawaited::Run(AttemptAsync());
  }
  co_return co_await answer_;
}

QCoro::Task<> RecognitionPreparationWindow::AttemptAsync() {
  Retry.Visible = false;
  Failure.Visible = false;
  samples_.clear();
  started_.start();
  Q_EMIT Rendered();
  // The window may be destroyed while the installation is awaited, so everything after the
  // co_await goes through this guarded pointer instead of the members.
  QPointer<RecognitionPreparationWindow> self(this);
  bool ready = false;
  try {
    ready = co_await installer_->EnsureTierAsync();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    // The answer stays open here, as it does when the tier simply is not ready: the caller keeps
    // waiting until a retry succeeds or the user gives up.
    if (self) Q_EMIT self->Trouble(std::current_exception());
    co_return;
  }
  if (self && ready) self->Finish(true);
}

void RecognitionPreparationWindow::RetryClicked() {
  if (pending_) Unawaited::Run(AttemptAsync());
}

void RecognitionPreparationWindow::CancelClicked() {
  // The answer is given at once, without waiting for the installer to wind down.
  if (installer_) installer_->Cancel();
  Finish(false);
}

void RecognitionPreparationWindow::Closing() {
  // Clearing open_ first keeps Finish from closing a window that is already closing. When Finish
  // itself started the close, finished_ is already set and the method ends here, so a successful
  // result is not followed by a cancel.
  open_ = false;
  if (finished_) return;
  if (installer_) installer_->Cancel();
  Finish(false);
}

void RecognitionPreparationWindow::Finish(bool result) {
  // Taking the promise out makes a repeated call harmless to the answer: it finds null and settles
  // nothing.
  const auto taken = std::exchange(pending_, nullptr);
  finished_ = true;
  // finished_ has to be set before this close, because closing the window calls back into Closing.
  if (std::exchange(open_, false)) window_->close();
  disconnect(subscription_);
  if (taken && !taken->future().isFinished()) {
    taken->addResult(result);
    taken->finish();
  }
  Retry.Visible = false;
  Q_EMIT Rendered();
}

// The title is looked up twice because the base class is constructed before the Title member
// exists. The size is in whole millions of bytes, rounded down: 483500000 bytes show as 483.
ModelUpdateWindow::ModelUpdateWindow(const Strings& strings, std::int64_t bytes)
    : YesNoQuestion(strings.get_Item(QStringLiteral("modelUpdate.alert.title")), SpeechSurface(u"ModelUpdateWindow"_s),
                    480, SIGNAL(updateClicked()), SIGNAL(laterClicked())),
      Title(strings.get_Item(QStringLiteral("modelUpdate.alert.title"))),
      Message(strings.get_Item(QStringLiteral("modelUpdate.alert.message")).arg(bytes / 1000000)),
      LaterText(strings.get_Item(QStringLiteral("modelUpdate.alert.later"))),
      UpdateText(strings.get_Item(QStringLiteral("modelUpdate.alert.update"))) {
  const std::pair<const char*, QString> texts[] = {{"Title", Title}, {"Message", Message}, {"Later", LaterText}, {"Update", UpdateText}};
  for (const auto& [name, text] : texts) SetText(Element(QLatin1StringView(name)), text);
}

QCoro::Task<bool> ModelUpdateWindow::Ask(Strings strings, std::int64_t bytes) {
  // The coroutine's frame owns the window until the answer arrives. The strings come by value so
  // that they outlive the caller's own copy across the wait.
  const auto question = std::make_unique<ModelUpdateWindow>(strings, bytes);
  VisibleQuestion::Show(question->Window());
  co_return co_await question->AnswerAsync();
}
