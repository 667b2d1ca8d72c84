/*
 * Runs RecognitionTierSwitch against a scripted Shell whose lambdas read its fields when called,
 * so a case sets a field to change what the switch meets. The table test awaits one
 * ReconcileOnceAsync per row and compares the returned result, the reported one and the calls
 * Shell recorded. The second test goes through Reconcile and Loop to count passes. The lambdas
 * keep the Shell's address, so it has to outlive the switch.
 */
#include <QCoro/QCoroFuture>

#include <stdexcept>

#include "Speech/RecognitionTierSwitch.h"
#include "await_task.h"
#include "model_install_fixtures.h"

namespace {

using Outcome = RecognitionTierSwitch::Outcome;
using Result = RecognitionTierSwitch::Result;

// The shell's side of the switch, scripted per case.
struct Shell {
  // Untouched, the fields describe a complete switch from "base" to "tuned": one installation,
  // then "base" removed.
  QString wanted = QStringLiteral("tuned");
  std::optional<QString> installed = QStringLiteral("base");
  bool wantedInstalled = false;
  bool busy = false;
  bool mayDownload = true;
  bool ensureFails = false;
  bool ensureThrows = false;
  bool releases = true;
  std::optional<QString> wantedAfterInstall;
  QStringList removable = {QStringLiteral("encoder.int8.onnx")};
  int ensured = 0;
  QStringList removedTiers;

  RecognitionTierSwitch::Operations Operations() {
    return {
        [this] { return wanted; },
        [this] { return installed; },
        [this](const QString&) { return wantedInstalled; },
        [this] { return busy; },
        [this] { return mayDownload; },
        [this](QString, CancellationToken) -> QCoro::Task<bool> {
          // Counted before the throw, so the row whose installation throws still expects 1.
          ++ensured;
          if (ensureThrows) throw std::runtime_error("диск недоступен");
          // Changes the wanted tier in mid-pass: a switch that kept the earlier answer would go on
          // to remove "base", now wanted again.
          if (wantedAfterInstall) wanted = *wantedAfterInstall;
          co_return !ensureFails;
        },
        [this] { return releases; },
        [this](const QString& tier) {
          // Recorded even when nothing can be removed, which is why "nothing to remove" expects
          // Unchanged together with "base" here.
          removedTiers.append(tier);
          return removable;
        },
        {},
    };
  }
};

TEST(RecognitionTierSwitch, EachPassEndsInItsOutcome) {
  struct Case {
    const char* name;
    std::function<void(Shell&)> arrange;
    Result expected;
    int ensured;
    QStringList removedTiers;
  };
  const QString tuned = QStringLiteral("tuned");
  // An ensured count of 0 shows that the pass ended before installing. A metered network stops it
  // only if the wanted tier is not installed yet.
  const Case cases[] = {
      {"wanted tier installed", [](Shell& s) { s.installed = QStringLiteral("tuned"); }, {Outcome::Unchanged, tuned}, 0, {}},
      {"busy", [](Shell& s) { s.busy = true; }, {Outcome::SkippedBusy, tuned}, 0, {}},
      {"metered and not installed", [](Shell& s) { s.mayDownload = false; }, {Outcome::SkippedMeteredNetwork, tuned}, 0, {}},
      {"metered but installed already", [](Shell& s) { s.mayDownload = false; s.wantedInstalled = true; },
       {Outcome::RemovedUnused, tuned, Texts({"encoder.int8.onnx"})}, 1, Texts({"base"})},
      {"installation answers false", [](Shell& s) { s.ensureFails = true; }, {Outcome::Failed, tuned}, 1, {}},
      {"installation throws", [](Shell& s) { s.ensureThrows = true; },
       {Outcome::Failed, tuned, {}, QStringLiteral("диск недоступен")}, 1, {}},
      {"recogniser not released", [](Shell& s) { s.releases = false; }, {Outcome::Switched, tuned}, 1, {}},
      {"wanted tier changed while installing", [](Shell& s) { s.wantedAfterInstall = QStringLiteral("base"); },
       {Outcome::TierChangedBeforeRemoval, QStringLiteral("base")}, 1, {}},
      {"nothing to remove", [](Shell& s) { s.removable.clear(); }, {Outcome::Unchanged, tuned}, 1, Texts({"base"})},
      {"switched and removed", [](Shell&) {}, {Outcome::RemovedUnused, tuned, Texts({"encoder.int8.onnx"})}, 1, Texts({"base"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    c.arrange(shell);
    std::vector<Result> reported;
    auto operations = shell.Operations();
    operations.Report = [&reported](const Result& r) { reported.push_back(r); };
    RecognitionTierSwitch tierSwitch(operations);
    const Result result = Await(tierSwitch.ReconcileOnceAsync());
    EXPECT_EQ(result, c.expected);
    // One pass gives exactly one report, equal to what the caller gets.
    EXPECT_EQ(reported, std::vector<Result>{c.expected});
    EXPECT_EQ(shell.ensured, c.ensured);
    EXPECT_EQ(shell.removedTiers, c.removedTiers);
  }
}

TEST(RecognitionTierSwitch, WakesDuringAPassGiveExactlyOneMorePass) {
  Shell shell;
  shell.installed = QStringLiteral("tuned");
  int passes = 0;
  RecognitionTierSwitch* self = nullptr;
  auto operations = shell.Operations();
  operations.Report = [&](const Result&) {
    // Only the first report wakes the switch again; waking on each would ask for passes without
    // end.
    if (++passes == 1) {
      self->Reconcile();
      self->Reconcile();
    }
  };
  RecognitionTierSwitch tierSwitch(operations);
  // Set before Reconcile, since Report goes through this pointer.
  self = &tierSwitch;
  tierSwitch.Reconcile();
  const auto loop = tierSwitch.Loop();
  // Wraps the future in a Task for Await; taken by value, it lives in the coroutine's frame.
  const auto wait = [](QFuture<Result> future) -> QCoro::Task<Result> { co_return co_await future; };
  EXPECT_EQ(Await(wait(loop)), (Result{Outcome::Unchanged, QStringLiteral("tuned")}));
  // The first pass plus one for both wakes together, not three.
  EXPECT_EQ(passes, 2);
}

}  // namespace
