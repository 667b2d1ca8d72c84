/*
 * Puts an abstract interface between the press handling and the dictation session, with a thin
 * adapter that passes calls on to a real DictationSession and adds no state of its own. Requests
 * go down through the virtual methods, while press-mode and state changes come back through the
 * callbacks given to Subscribe, so the press handling needs no knowledge of the session's signals.
 */
#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "Dictation/DictationSession.h"

// What the shell's press handling asks of the dictation session. The program hands over the real
// session (`DictationSessionPresses`); the tests give a recording stand-in.
class PressSession {
 public:
  using State = DictationSession::State;
  using PressMode = DictationSession::PressMode;

  virtual ~PressSession() = default;

  virtual State CurrentState() const = 0;
  virtual PressMode CurrentPressMode() const = 0;
  virtual bool AcceptsBareHold() const = 0;
  virtual bool IsDoublePress(std::int64_t time) const = 0;
  virtual void Press(bool translated, const QString& source, std::int64_t time) = 0;
  virtual void Release(std::int64_t time) = 0;
  virtual void ReleaseHold(std::int64_t time) = 0;
  virtual void CheckPress(std::int64_t time, bool keyHeld) = 0;
  virtual void ResolvePressMode(PressMode mode) = 0;
  virtual void CancelPress() = 0;
  virtual void RequestStop() = 0;
  virtual void SetInstantTarget(std::optional<InstantTargetMemory> target) = 0;
  // The session's press-mode and state events, delivered while `context` lives.
  virtual void Subscribe(QObject* context, std::function<void(PressMode)> onPressMode,
                         std::function<void(State)> onState) = 0;
};

// The real session behind the press handling.
class DictationSessionPresses final : public PressSession {
 public:
  // Keeps a bare reference, so the session must outlive the adapter. ProgramDictation ensures this
  // by declaring its session before the adapter, as members are destroyed in reverse order.
  explicit DictationSessionPresses(DictationSession& session) : session_(session) {}

  State CurrentState() const override { return session_.CurrentState(); }
  PressMode CurrentPressMode() const override { return session_.CurrentPressMode(); }
  bool AcceptsBareHold() const override { return session_.AcceptsBareHold(); }
  bool IsDoublePress(std::int64_t time) const override { return session_.IsDoublePress(time); }
  void Press(bool translated, const QString& source, std::int64_t time) override {
    session_.Press(translated, source, time);
  }
  void Release(std::int64_t time) override { session_.Release(time); }
  void ReleaseHold(std::int64_t time) override { session_.ReleaseHold(time); }
  void CheckPress(std::int64_t time, bool keyHeld) override { session_.CheckPress(time, keyHeld); }
  void ResolvePressMode(PressMode mode) override { session_.ResolvePressMode(mode); }
  void CancelPress() override { session_.CancelPress(); }
  void RequestStop() override { session_.RequestStop(); }
  void SetInstantTarget(std::optional<InstantTargetMemory> target) override {
    // Replaces whatever target was set before; an empty optional leaves none.
    session_.InstantTarget = std::move(target);
  }
  void Subscribe(QObject* context, std::function<void(PressMode)> onPressMode,
                 std::function<void(State)> onState) override {
    // With `context` as the receiver, Qt drops the connection when that object is destroyed and,
    // for a signal raised on another thread, runs the callback on the thread of `context`. A
    // repeated call adds further connections, so subscribing twice delivers events twice.
    QObject::connect(&session_, &DictationSession::PressModeChanged, context, std::move(onPressMode));
    QObject::connect(&session_, &DictationSession::Changed, context, std::move(onState));
  }

 private:
  DictationSession& session_;
};
