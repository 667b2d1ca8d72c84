#pragma once

#include <chrono>
#include <future>

#include "Shell/ShellServicesRelay.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "SmartKeyboard/SmartKeyboardController.h"
#include "await_task.h"

// Whether the program's smart keyboard has handled every key and request that came before: a
// word's end is decided on its own thread, after the key has reached the application, and a
// repair's layout switch follows its keys.
inline bool SmartKeyboardHandled(ShellServices& services) {
  struct Layers : ShellServicesRelay {
    static ShellServices& Below(ShellServicesRelay& layer) { return (layer.*(&Layers::Inner))(); }
  };
  ShellServices* layer = &services;
  while (dynamic_cast<SmartKeyboardServices*>(layer) == nullptr) {
    auto* relay = dynamic_cast<ShellServicesRelay*>(layer);
    if (relay == nullptr) return false;
    layer = &Layers::Below(*relay);
  }
  std::future<QString> answered = static_cast<SmartKeyboardServices*>(layer)->Controller()->RequestReportDraft();
  return EventsUntil([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}
