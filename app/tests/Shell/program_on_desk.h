#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>

#include <memory>

#include "Entry/Program.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Windows/desk_fixture.h"

// The program's own features in its shell on the desk, its first run finished and its log written;
// the onboarding progress and the report consent are put back as the test found them.
class ProgramOnDesk : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    onboarding_ = OnboardingStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);
    consented_ = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    Stop();
    ReportConsentStore().Save(consented_);
    if (onboarding_.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding_);
    DeskTest::TearDown();
  }
  // The features wired as a plain start wires them, in their shell.
  void Start() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
  }

  // The program's end, as its exit ends it.
  void Stop() {
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;

 private:
  QString onboarding_;
  bool consented_ = false;
};
