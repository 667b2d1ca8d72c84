// The wizard's try-out: the recognition model's download and its preparation for dictation, the
// page that shows both, and the watch of the dictation while the user practises.
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/OnboardingPractice.h"
#include "Onboarding/OnboardingWindow.h"

namespace {

using namespace Qt::StringLiterals;

void ApplyBar(QQuickItem* bar, TryoutRowState state, double fraction, const Strings& strings) {
  const double clamped = std::clamp(fraction, 0.0, 1.0);
  bar->setProperty("rowState", static_cast<int>(state));
  bar->setProperty("fraction", clamped);
  bar->setProperty("percent", strings.Percent(clamped));
}

void ShowNote(QQuickItem* note, bool shown, const QString& text = {}) {
  note->setVisible(shown);
  if (shown) note->setProperty("text", text);
}

}  // namespace

QString OnboardingWindow::TryoutReadiness(const RecognitionModelInstaller::Snapshot& snapshot) const {
  return CoreBridge::TryoutReadiness(snapshot.State, snapshot.Fraction(), environment_.VadPresent());
}

bool OnboardingWindow::TryoutModelUnloaded() const {
  return unpack_ == UnpackState::Done && HasHooks() && environment_.Shell->ModelReady && !environment_.Shell->ModelReady();
}

OnboardingTryoutView OnboardingWindow::CurrentTryoutView(const RecognitionModelInstaller::Snapshot& snapshot) const {
  bool offersRetry = false;
  try {
    offersRetry = CoreBridge::DownloadStateOffersRetry(snapshot.State);
  } catch (const CoreRefusedException&) {
  }
  const UnpackState prepare = TryoutModelUnloaded() ? UnpackState::NotStarted : unpack_;
  return OnboardingTryoutView::Of(TryoutReadiness(snapshot), snapshot.Extracting, offersRetry, prepare);
}

void OnboardingWindow::EndTryoutDictation() {
  if (HasHooks() && environment_.Shell->EndDictation) environment_.Shell->EndDictation();
}

void OnboardingWindow::ModelChanged() {
  BeginUnpackIfInstalled();
  RepaintTryout();
}

void OnboardingWindow::BeginUnpackIfInstalled() {
  if (closed_) return;
  const bool ready = TryoutReadiness(environment_.Model()) == u"ready"_s;
  if (unpack_ == UnpackState::Done && (!ready || TryoutModelUnloaded())) {
    unpack_ = UnpackState::NotStarted;
    RepaintTryout();
  }
  if (ready) BeginUnpack();
}

void OnboardingWindow::BeginUnpack() {
  if (closed_ || unpack_ == UnpackState::Running || unpack_ == UnpackState::Done) return;
  if (!HasHooks() || !environment_.Shell->UnpackModel) {
    unpack_ = UnpackState::Done;
    RepaintTryout();
    return;
  }
  unpack_ = UnpackState::Running;
  const QCoro::Task<void> run = RunUnpackAsync();
  if (!run.isReady()) RepaintTryout();
}

void OnboardingWindow::RetryUnpack() {
  unpack_ = UnpackState::NotStarted;
  BeginUnpack();
}

QCoro::Task<void> OnboardingWindow::RunUnpackAsync() {
  const QPointer<OnboardingWindow> self(this);
  const std::function<QCoro::Task<bool>()> unpack = environment_.Shell->UnpackModel;
  bool ok = false;
  try {
    ok = co_await unpack();
  } catch (const OperationCanceledException&) {
    co_return;
  } catch (const std::exception& failure) {
    if (self) Q_EMIT Trouble(AppLog::Loggable(failure));
  }
  if (!self || closed_) co_return;
  unpack_ = ok ? UnpackState::Done : UnpackState::Failed;
  RepaintTryout();
}

void OnboardingWindow::RepaintTryout() {
  QQuickItem* page = closed_ || current_ != u"tryout"_s ? nullptr : Element(u"Tryout"_s);
  if (page == nullptr) return;
  const RecognitionModelInstaller::Snapshot snapshot = environment_.Model();
  const OnboardingTryoutView view = CurrentTryoutView(snapshot);
  ApplyBar(Element(u"DownloadBar"_s), view.Download, snapshot.Fraction(), strings_);
  ApplyBar(Element(u"PrepareBar"_s), view.Prepare, 0, strings_);
  const bool downloadFailed = view.Download == TryoutRowState::Failed;
  ShowNote(Element(u"DownloadFailure"_s), downloadFailed,
           OnboardingTryoutView::DownloadFailureText(strings_, snapshot.FailureKey));
  Element(u"DownloadRetry"_s)->setVisible(view.OffersRetry);
  ShowNote(Element(u"PrepareFailure"_s), view.PrepareFailed, strings_.get_Item(u"hud.recognitionLoadFailed"_s));
  Element(u"PrepareRetry"_s)->setVisible(view.PrepareFailed);
  Element(u"WaitForModel"_s)->setVisible(!view.CanPractise && !downloadFailed && !view.PrepareFailed);
  QQuickItem* field = Element(u"PracticeField"_s);
  field->setEnabled(view.CanPractise);
  if (view.CanPractise && !focusedOnce_) {
    focusedOnce_ = true;
    QTimer::singleShot(0, field, [this, field] {
      if (field->isVisible() && field->isEnabled() && current_ == u"tryout"_s) field->forceActiveFocus();
    });
  }
  Element(u"NextButton"_s)->setEnabled(CanAdvance(view));
}

void OnboardingWindow::TryoutShown() {
  if (HasHooks()) dictationWatch_.start();
  // The dictation's text goes into the page's own field while the try-out is shown.
  OnboardingPractice::Begin(u"tryout"_s);
  focusedOnce_ = false;
  RepaintTryout();
  environment_.EnsureModel();
  BeginUnpackIfInstalled();
}

void OnboardingWindow::WatchTick() {
  QQuickItem* status = Element(u"StatusLine"_s);
  if (!HasHooks() || current_ != u"tryout"_s || status == nullptr) {
    dictationWatch_.stop();
    return;
  }
  if (TryoutModelUnloaded()) BeginUnpackIfInstalled();
  const QString state = environment_.Shell->DictationState ? environment_.Shell->DictationState() : QString();
  const QString text = state == u"WarmingUp"_s   ? strings_.get_Item(u"onboarding.tryout.warmingUp"_s)
                       : state == u"Recording"_s ? strings_.get_Item(u"onboarding.tryout.listening"_s)
                                                 : QString();
  status->setProperty("text", text);
}
