// The settings window's program rig with the program started as its start starts it, for a user
// past the first-run wizard: the rows of a setting against a feature that reads it.
#pragma once

#include "Onboarding/OnboardingStore.h"
#include "Windows/WasapiSourceListing.h"
#include "settings_reset_rig.h"

namespace settings_reset_rig {

class StartedProgramRig : public SettingsResetRig {
 protected:
  void SetUp() override {
    SettingsResetRig::SetUp();
    onboardingBefore_ = OnboardingStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);  // no first-run wizard over the feature
    WasapiSourceListing::SetLog(nullptr);                // the program's start sets it, not an earlier test
  }
  void TearDown() override {
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    SettingsResetRig::TearDown();
    onboardingBefore_.isEmpty() ? OnboardingStore().Reset() : OnboardingStore().Save(onboardingBefore_);
  }

 public:
  void StartProgram() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
  }

 private:
  QString onboardingBefore_;
};

}  // namespace settings_reset_rig
