#pragma once

#include <functional>

#include "Windows/SmartKeyboardAvailability.h"

// What the smart keyboard asks the shell. Each member is called on the controller's thread and
// must answer without waiting for the UI thread.
struct SmartKeyboardShellHooks {
  std::function<bool()> IsBusy;       // dictation or a secretary run is under way: leave the keys alone
  std::function<bool()> IsAllowed;    // the smart keyboard is offered on this system at all
  std::function<SmartKeyboardAvailability()> Availability;
  std::function<void()> RefreshAvailability;
  std::function<bool()> ReportConsent;
};
