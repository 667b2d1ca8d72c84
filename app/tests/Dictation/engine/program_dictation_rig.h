// The program wired as its start wires it, on a desk with an empty Notepad field in front, "USB Mic"
// as the default microphone and the toy recogniser installed; the history starts empty and the
// log is written (only with the report consent). What a test needs beyond that it sets up itself.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include <memory>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/field_fixture.h"
#include "await_task.h"

class ProgramDictationRig : public FieldTest {
 public:
  // What the system does, for the rows of a table.
  desk::Driver& Desk() { return driver; }
  void RemoveMicrophone() { driver.RemoveEndpoint(microphone); }
  void PlugMicrophoneBack() {
    driver.PlugBackEndpoint(microphone);
    driver.SetDefault(microphone);
  }

 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    model.Install();
    QFile::remove(AppFolders::InRoot(QStringLiteral("transcripts.json")));
    ReportConsentStore().Save(true);
    AppLog::StartFresh();
  }
  void TearDown() override {
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    dictation.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TranscriptTimeline::SetSink(nullptr);
    FieldTest::TearDown();
  }

  // The features and their shell as a plain start makes them; the shell is not started.
  void Wire() {
    features = Program::Features({}, shell);
    dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
    shell = std::make_unique<AppShell>(features);
  }

  // The program as its start starts it for a user past the first-run wizard, once its recogniser
  // is warm; the test resets the wizard's store.
  void StartProgram() {
    OnboardingStore().Save(OnboardingStore::kFinished);
    WasapiSourceListing::SetLog(nullptr);  // the program's start sets it, not an earlier test
    Wire();
    shell->Start();
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(QStringLiteral("модель прогрета заранее")); })) << Log().toStdString();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }
  DictationSession& Session() { return dictation->Session(); }

  ToyModelFolder model;
  desk::u32 field = 0;
  std::u16string microphone;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<ProgramDictation> dictation;
};
