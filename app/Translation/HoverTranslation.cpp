/*
 * Carries one hover translation from a screen point to the panel. ShowUnderCursor claims Busy and
 * starts Perform on a pool thread, which fills a shared Run: text from the pointer, else a copied
 * selection, else, for an explicit run, the clipboard, then translation and optional refinement.
 * Work for the UI thread goes through post_, and FinalShow there releases Busy and publishes the
 * result. Generation, compared with its value at the start, keeps a stale run away from the panel
 * and the Last fields, while redirect_, under its own lock, lets a run translate again in another
 * direction.
 */
#include "Translation/HoverTranslation.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QThread>

#include <condition_variable>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Hover.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Translation/DictationTranslator.h"
#include "Speech/FailureTypeName.h"
#include "Translation/HoverRefiner.h"
#include "Translation/HoverSourceDetection.h"
#include "Translation/TranslationFailurePresentation.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/SelectionCopier.h"
#include "Windows/UiaTextReader.h"

namespace {

// One counter for the whole process: every run takes the next number.
std::atomic<std::int64_t> runCounter{0};

// How long a run waits for the UI thread's read before it counts as empty.
constexpr std::chrono::seconds UiReadLimit(5);

// Counts user-perceived characters, not UTF-16 units: an "e" followed by a combining accent has
// size 2 but counts as 1. The finder returns -1 past the end, so empty text gives 0.
int Graphemes(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

// The text shortened to the core's selection limit; unchanged when the core refuses.
QString Shortened(const QString& text) {
  try {
    return CoreBridge::ShortenHoverText(text, CoreBridge::HoverLimits().SelectionLimit);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("перевод под курсором: ") + refusal.LogMessage());
    return text;
  }
}

}  // namespace

// One run's own state; shared between the pool task and the actions it posts.
struct HoverTranslation::Run {
  std::int64_t Sequence = 0;
  // ShowBase, FinalShow and the redirect check act only while this still equals Generation.
  std::int32_t GenerationAtStart = 0;
  bool Explicit = false;
  double X = 0;
  double Y = 0;
  // Set only when a pointer read finished in time and captured a target; without it no pin is
  // remembered.
  std::optional<InstantTargetMemory> Target;
  QString Source;
  QString TargetCode;
  QString Text;
  std::optional<QString> Detected;
  // Becomes "selection" once the pointer read gave nothing; stored in the pin.
  QString Place = QStringLiteral("accessibility");
  QString Show;
  // The translator's reason code; the wording for the user goes into Show.
  QString Failure;
  QString FallbackReason;
  qint64 Milliseconds = 0;
  bool FromClipboard = false;
  bool Succeeded = false;
  // Handed to the panel with Show: true for the hint to select text and for a base translation the
  // refiner gave nothing better for.
  bool Note = false;
  QString Read;  // what the pointer read gave
};

HoverTranslation::HoverTranslation(UiaTextReader* reader, DictationTranslator* translator, const Strings& strings,
                                   Post post, PanelFunction panel, Choices choices)
    : reader_(reader), translator_(translator), strings_(strings), post_(std::move(post)), panel_(std::move(panel)),
      choices_(std::move(choices)) {
  // Empty callbacks get callable defaults, so a run calls them unchecked. Refiner has none and is
  // tested before use.
  if (!choices_.Target) choices_.Target = [](const std::optional<QString>&) { return QString(); };
  if (!choices_.Source) choices_.Source = [](const QString&) { return QString(); };
  if (!choices_.Clipboard) choices_.Clipboard = std::make_shared<WindowsClipboard>();
  if (!choices_.Languages) choices_.Languages = [] { return QStringList(); };
}

void HoverTranslation::ShowUnderCursor(double x, double y, bool explicitRun) {
  // The exchange claims the flag in one step: of two calls arriving together, one sees false and
  // goes on. FinalShow clears it.
  if (Busy.exchange(true)) return;
  auto run = std::make_shared<Run>();
  // Taken before the task starts, so that raising Generation at any later moment makes this run
  // stale.
  run->GenerationAtStart = Generation.load();
  run->Sequence = ++runCounter;
  run->Explicit = explicitRun;
  run->X = x;
  run->Y = y;
  std::shared_ptr<HoverTranslation> self = shared_from_this();
  static_cast<void>(QtConcurrent::run([self = std::move(self), run]() mutable {
    self->Perform(run);
    // The final show keeps the feature alive until it has run on the UI thread.
    HoverTranslation* feature = self.get();
    // The raw pointer was taken first because this capture empties self; from here the posted
    // action holds the reference, not the pool task.
    feature->post_([self = std::move(self), run] { self->FinalShow(run); });
  }));
}

// The latest choice wins: a second call before Perform takes the pair replaces the first.
void HoverTranslation::Redirect(const QString& from, const QString& to) {
  const std::lock_guard<std::mutex> guard(redirectLock_);
  redirect_ = std::pair(from, to);
}

// Blocks the calling thread, so it belongs on the run's thread: a UI thread waiting here could not
// get to a queued action.
bool HoverTranslation::OnUiThread(std::function<void()> action) {
  struct Done {
    std::mutex Lock;
    std::condition_variable Signal;
    bool Finished = false;
  };
  // Shared with the action because the wait may give up first; an action that runs later still
  // needs a live lock and flag.
  auto done = std::make_shared<Done>();
  post_([done, action = std::move(action)] {
    try {
      action();
    } catch (...) {
      // The waiting run goes on in every case; it finds nothing read.
    }
    const std::lock_guard<std::mutex> guard(done->Lock);
    done->Finished = true;
    done->Signal.notify_all();
  });
  std::unique_lock<std::mutex> lock(done->Lock);
  // The predicate covers an action that finished before the wait began as well as spurious
  // wakeups.
  return done->Signal.wait_for(lock, UiReadLimit, [&done] { return done->Finished; });
}

// Results travel through shared boxes instead of straight into the run, so that an action
// finishing after the time limit does not write to fields the pool thread is already using.
void HoverTranslation::ReadAtPointer(const std::shared_ptr<Run>& run, bool wake) {
  UiaTextReader* reader = reader_;
  auto read = std::make_shared<QString>();
  auto target = std::make_shared<std::optional<InstantTargetMemory>>();
  auto failure = std::make_shared<std::exception_ptr>();
  const bool finished = OnUiThread([reader, run, wake, read, target, failure] {
    // No reader counts as nothing read, which sends the run on to the selection.
    if (reader == nullptr) return;
    // The reader refuses a point with nothing readable under it: the run goes on to the selection.
    // A reader that fails otherwise ends the run here, with the run's own failure.
    try {
      if (wake) reader->WakeAccessibilityTree(run->X, run->Y);
      try {
        *read = reader->Read(run->X, run->Y).Phrase.value_or(QString());
      } catch (const SystemFailureException& refusal) {
        // After a refusal the target under the cursor is still captured, so a text taken from the
        // selection can be pinned too.
        if (refusal.Kind() != SystemFailureKind::Refused) throw;
      }
      *target = InstantTargetMemory::CaptureUnderCursor(reader, run->X, run->Y);
    } catch (...) {
      *failure = std::current_exception();
    }
  });
  // Taken only once the UI thread is done: a read that outlived its wait counts as empty.
  if (!finished) {
    run->Read.clear();
    return;
  }
  // Rethrown on the run's thread, where Perform's handler turns it into the hint to select text.
  if (*failure) std::rethrow_exception(*failure);
  run->Read = read->trimmed();
  // A second read that captures nothing leaves the target of the first in place.
  if (*target) run->Target = std::move(*target);
}

// Gives an empty string both when nothing was copied and when the copy failed, so that an explicit
// run can still go on to the clipboard.
QString HoverTranslation::CopySelection() {
  // On the run's own thread: the copy waits for the other program, which must not hold the window.
  try {
    SelectionCopier copier([](const QString& line) { AppLog::Note(line); });
    copier.ClipboardNotGivenBack = [this] { Q_EMIT ClipboardNotGivenBack(); };
    const SelectionCopier::Selection selection = copier.Copy(0);
    // Markdown is preferred unless it is only whitespace: Markdown "  " with Text "abc" gives
    // "abc".
    const QString copied = selection.Markdown.trimmed().isEmpty() ? selection.Text : selection.Markdown;
    return copied.trimmed();
  } catch (const SystemFailureException& failure) {
    AppLog::Note(QStringLiteral("перевод под курсором: копия не вышла — ") + failure.Reason());
    return {};
  }
}

QString HoverTranslation::FromClipboard() {
  // The mark is checked before the text is fetched, so concealed content is not read here.
  if (WindowsClipboard::Concealed()) {
    AppLog::Note(QStringLiteral("перевод под курсором: буфер помечен секретом — не читаем"));
    return {};
  }
  try {
    const QString text = choices_.Clipboard->TryGetText().value_or(QString()).trimmed();
    if (text.isEmpty()) return {};
    AppLog::Note(QStringLiteral("перевод под курсором: берём буфер, символов ") + QString::number(text.size()));
    return Shortened(text);
  } catch (const SystemFailureException& failure) {
    AppLog::Note(QStringLiteral("перевод под курсором: буфер не прочитался — ") + failure.Reason());
    return {};
  }
}

void HoverTranslation::Perform(const std::shared_ptr<Run>& run) {
  const std::int32_t settle = SettleMilliseconds.load();
  if (settle > 0) QThread::msleep(static_cast<unsigned long>(settle));
  try {
    ReadAtPointer(run, true);
    if (run->Read.isEmpty()) {
      // The first read also woke the accessibility tree; after this pause a second read, without
      // waking it again, may find text that was not there yet.
      QThread::msleep(150);
      ReadAtPointer(run, false);
    }
    QString text = run->Read;
    if (text.isEmpty()) {
      text = CopySelection();
      run->Place = QStringLiteral("selection");
    }
    if (!text.isEmpty()) text = Shortened(text);
    if (run->Explicit && text.isEmpty()) {
      text = FromClipboard();
      // Set even when the clipboard was empty; Remember then keeps no pin.
      run->FromClipboard = true;
    }
    if (text.isEmpty()) {
      run->Show = strings_.get_Item(QStringLiteral("hover.reader.selectTextHint"));
      run->Note = true;
    } else {
      run->Text = text;
      const QString configured = choices_.Source(text);
      const auto [source, detected] = HoverSourceDetection::Resolve(text, configured, choices_.Languages());
      run->Detected = detected;
      Translate(*run, source, choices_.Target(detected));
      if (run->Succeeded && choices_.Refiner) Refine(run);
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("перевод под курсором сорвался: ") + FailureTypeName(failure) + QStringLiteral(": ") +
                 AppLog::Loggable(failure));
    run->Show = strings_.get_Item(QStringLiteral("hover.reader.selectTextHint"));
    run->Succeeded = false;
    run->Note = true;
  }
  std::optional<std::pair<QString, QString>> redirect;
  {
    const std::lock_guard<std::mutex> guard(redirectLock_);
    // The swap empties redirect_, so one choice serves one run. A stale run or one without text
    // does not take it.
    if (redirect_ && Generation.load() == run->GenerationAtStart && !run->Text.isEmpty()) redirect.swap(redirect_);
  }
  // Translates after the lock is released, so that Redirect never waits for a translation.
  if (redirect) {
    try {
      Translate(*run, redirect->first, redirect->second);
    } catch (const std::exception& failure) {
      AppLog::NoteFailure(QStringLiteral("перевод под курсором сорвался"), failure);
      run->Succeeded = false;
      run->Show = strings_.get_Item(QStringLiteral("hover.panel.translationFailed"));
    }
    // The hint flag, the refiner's reason and the detected language belonged to the first
    // direction and must not be shown with the new result. The refiner is not asked again.
    run->Note = false;
    run->FallbackReason.clear();
    run->Detected.reset();
  }
}

void HoverTranslation::Refine(const std::shared_ptr<Run>& run) {
  // A copy, because run->Show may already hold the refined text by the time ShowBase runs.
  const QString base = run->Show;
  std::shared_ptr<HoverTranslation> self = shared_from_this();
  post_([self, run, base] { self->ShowBase(run, base); });
  // Runs on the pool thread while the panel can already show the base translation.
  const HoverRefiner::Outcome refined = choices_.Refiner->Refine(run->Text, base, run->TargetCode);
  if (!refined.Text.isEmpty()) {
    run->Show = refined.Text;
    return;
  }
  // Show still holds the base translation and Succeeded stays true, so the user keeps a usable
  // result along with the reason.
  run->FallbackReason = refined.Fallback;
  run->Note = true;
}

void HoverTranslation::ShowBase(const std::shared_ptr<Run>& run, const QString& base) {
  if (run->GenerationAtStart != Generation.load()) return;
  Refining = true;
  Remember(*run, base);
  if (HoverPanelWindow* panel = panel_()) {
    panel->ShowOriginal(run->Text);
    panel->Show(base, false, QString());
  }
  Q_EMIT Shown();
}

void HoverTranslation::Remember(const Run& run, const QString& translation) {
  LastSequence = run.Sequence;
  LastSource = run.Text;
  LastTranslation = translation;
  // ShowBase and FinalShow both come through here, so a refined run writes these fields twice,
  // under the same sequence number.
  LastFailure = run.Succeeded ? QString() : run.Failure;
  LastDetected = run.Detected;
  // Clipboard text has no place on the screen, so it gets no pin even when a target was captured
  // under the pointer.
  if (run.FromClipboard || !run.Target) {
    LastPin.reset();
  } else {
    LastPin = PinnedSource{*run.Target, run.Text, run.Place};
  }
}

// Serves the first translation and the redirected one, so it overwrites what the earlier call
// left: a success after a failure clears Failure.
void HoverTranslation::Translate(Run& run, const QString& source, const QString& target) {
  QElapsedTimer timer;
  timer.start();
  DictationTranslator::Outcome outcome;
  const QString translation = translator_->Translate(run.Text, target, {source}, outcome, false);
  run.Source = source;
  run.TargetCode = target;
  run.Milliseconds = timer.elapsed();
  // The reason alone decides failure. An empty translation without a reason still counts as
  // success here, but FinalShow does not report it through Translated.
  if (!outcome.Reason.isEmpty()) {
    AppLog::Note(QStringLiteral("перевод под курсором не вышел: ") + outcome.Reason +
                 (outcome.Message.isEmpty() ? QString() : QStringLiteral(" — ") + outcome.Message));
    run.Failure = outcome.Reason;
    run.Succeeded = false;
    run.Show = FailureText(outcome.Reason, source, target);
    return;
  }
  run.Failure.clear();
  run.Succeeded = true;
  run.Show = translation;
}

// Falls back to the general failure message when the core gives no message key, when the formatted
// text is empty and when the core refuses the reason.
QString HoverTranslation::FailureText(const QString& reason, const QString& source, const QString& target) {
  try {
    const CoreBridge::TranslationFailureRecord failure = CoreBridge::TranslationFailure(
        reason, CoreBridge::LanguageDirection{source, target}, choices_.Languages().contains(source, Qt::CaseSensitive), false, false);
    if (!failure.MessageKey.isEmpty()) {
      const QString text = TranslationFailurePresentation::Format(strings_.get_Item(failure.MessageKey), failure, strings_);
      if (!text.isEmpty()) return text;
    }
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("перевод под курсором: причина отказа не распозналась — ") + refusal.LogMessage());
  }
  return strings_.get_Item(QStringLiteral("hover.panel.translationFailed"));
}

void HoverTranslation::FinalShow(const std::shared_ptr<Run>& run) {
  // Released before the staleness check: a stale run returning first would leave Busy set, and no
  // later run could start.
  Busy.store(false);
  if (run->GenerationAtStart != Generation.load()) return;
  Refining = false;
  // A failed run leaves LastTranslation empty, although the panel shows its failure text.
  Remember(*run, run->Succeeded ? run->Show : QString());
  if (HoverPanelWindow* panel = panel_()) {
    panel->ShowOriginal(run->Text);
    panel->Show(run->Show, run->Note, run->FallbackReason);
  }
  // A hint or a failure reaches listeners through Shown alone.
  if (run->Succeeded && !run->Show.trimmed().isEmpty()) {
    Q_EMIT Translated(Graphemes(run->Text), run->Source, run->TargetCode, run->Milliseconds);
  }
  Q_EMIT Shown();
}
