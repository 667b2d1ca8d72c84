#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "Windows/ChordStates.h"
#include "Windows/KeyCombo.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/MessageWindow.h"
#include "Windows/Registration.h"

// Listeners of the keyboard hook thread that turn key events into the program's key actions.
// They decide on the hook thread and deliver on the UI thread, through the shell's window.

// Watches combinations with a main key (those with Win, and Escape during a dictation), swallows
// their key, and records the next key pressed with Win held. Deliveries arrive through 0x8110.
class DictationKeyHook {
 public:
  using Callback = std::function<void(bool pressed, std::int64_t at)>;

  DictationKeyHook(MessageWindow& window, KeyboardHookThread& hooks);
  ~DictationKeyHook();
  RegistrationPtr WatchCombo(const KeyCombo& combo, Callback callback);
  RegistrationPtr RecordWinCombo(std::function<void(const KeyCombo&)> callback);
  void Dispose();

 private:
  struct Watch {
    DictationChordState state;
    Callback callback;
    std::atomic<bool> removed{false};
  };
  struct Recorder {
    std::function<void(const KeyCombo&)> callback;
    std::atomic<bool> cancelled{false};
  };
  // Filled on the hook thread, drained on the UI thread; it outlives the hook because the window
  // keeps its handler.
  struct Queues {
    std::mutex mu;
    std::deque<std::pair<std::shared_ptr<Recorder>, KeyCombo>> recordings;
    std::deque<std::tuple<std::shared_ptr<Watch>, std::int64_t, bool>> deliveries;
  };

  bool OnKey(const KeyboardHookThread::KeyEvent& event);
  // The hook was installed anew: a combination held before is let go.
  void StartAfresh();

  HWND window_;
  KeyboardHookThread& hooks_;
  KeyboardHookThread::Listener listener_;
  std::shared_ptr<Queues> queues_ = std::make_shared<Queues>();
  // Registrations may outlive the hook: their undo checks this first.
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
  // Hook thread only.
  std::vector<std::shared_ptr<Watch>> watches_;
  std::set<std::uint32_t> swallowed_;
  std::shared_ptr<Recorder> pending_;
};

// Watches sets of modifiers pressed alone; never swallows. Deliveries arrive through 0x8101.
class ModifierOnlyHook {
 public:
  ModifierOnlyHook(MessageWindow& window, KeyboardHookThread& hooks);
  ~ModifierOnlyHook();
  // Modifiers as ComboModifiers; none fails with NotAvailable.
  RegistrationPtr Watch(std::uint32_t modifiers, std::function<void()> onPressed, std::function<void()> onReleased);
  void Dispose();

 private:
  struct WatchState {
    ModifierChordState state;
    std::function<void()> onPressed, onReleased;
    std::atomic<bool> removed{false};
  };
  struct Queue {
    std::mutex mu;
    std::deque<std::pair<std::shared_ptr<WatchState>, bool>> deliveries;
  };

  bool OnKey(const KeyboardHookThread::KeyEvent& event);
  void StartAfresh();

  HWND window_;
  KeyboardHookThread& hooks_;
  KeyboardHookThread::Listener listener_;
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
  std::vector<std::shared_ptr<WatchState>> watches_;  // hook thread only
};

// One key, or one modifier, that starts an action when held alone past the hold threshold.
class BareTriggerHook {
 public:
  // Runs an action later on the UI thread.
  using Delivery = std::function<void(std::function<void()>)>;

  BareTriggerHook(KeyboardHookThread& hooks, const KeyCombo& combo, double thresholdSeconds, Delivery deliver,
                  DictationKeyHook::Callback callback);
  ~BareTriggerHook();
  void Dispose();

 private:
  bool OnKey(const KeyboardHookThread::KeyEvent& event);
  void StartAfresh();
  void ThresholdPassed();
  void Deliver(bool pressed, std::int64_t at);

  KeyboardHookThread& hooks_;
  Delivery deliver_;
  DictationKeyHook::Callback callback_;
  std::uint32_t thresholdMs_ = 1;
  std::uint32_t timerId_ = 0;
  bool masksMenu_ = false;
  std::shared_ptr<std::atomic<bool>> disposed_ = std::make_shared<std::atomic<bool>>(false);
  KeyboardHookThread::Listener listener_;
  // Hook thread only.
  BareTriggerState state_;
  std::int64_t pressAt_ = 0;
};
