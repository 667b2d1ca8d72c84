/*
 * Stands in for the dictation session where code under test drives it through the PressSession
 * interface. Calls that press, release or stop leave a line in the caller's journal, while Move
 * and Settle change the state or mode before telling the callbacks given to Subscribe. Tests can
 * also set the public fields or call Move and Settle themselves, reaching situations without the
 * key sequence that would lead there.
 */
#pragma once

#include <QtCore/QStringList>

#include "Shell/Dictation/PressSession.h"

// A session that writes every press operation into a journal and moves through its states as the
// tests tell it: a press from Idle warms up, a settled hold ends on its release, a cancel goes idle.
struct FakePressSession : PressSession {
  QStringList& journal;
  State state = State::Idle;
  PressMode mode = PressMode::Undecided;
  bool startsRuns = true;
  bool doublePress = false;
  std::optional<QString> target;
  std::function<void(PressMode)> onMode;
  std::function<void(State)> onState;

  explicit FakePressSession(QStringList& j) : journal(j) {}

  // The state, and the mode cleared by Idle, are written before the callback, so a subscriber that
  // asks back sees the new values. Clearing the mode does not call onMode.
  void Move(State next) {
    state = next;
    if (next == State::Idle) mode = PressMode::Undecided;
    if (onState) onState(next);
  }
  void Settle(PressMode next) {
    mode = next;
    if (onMode) onMode(next);
  }

  State CurrentState() const override { return state; }
  PressMode CurrentPressMode() const override { return mode; }
  bool AcceptsBareHold() const override { return state == State::Idle || state == State::Finishing; }
  bool IsDoublePress(std::int64_t) const override { return doublePress; }
  void Press(bool translated, const QString& source, std::int64_t) override {
    journal.append(QStringLiteral("session.Press ") + (translated ? QStringLiteral("translated ") : QStringLiteral("plain ")) + source);
    if (startsRuns && AcceptsBareHold()) Move(State::WarmingUp);
  }
  void Release(std::int64_t) override { journal.append(QStringLiteral("session.Release")); }
  // A release before the mode is settled is journaled but changes nothing; a hold settled as
  // HoldToTalk goes on to Finishing.
  void ReleaseHold(std::int64_t) override {
    journal.append(QStringLiteral("session.ReleaseHold"));
    if (mode == PressMode::HoldToTalk) Move(State::Finishing);
  }
  void CheckPress(std::int64_t, bool keyHeld) override {
    journal.append(QStringLiteral("session.CheckPress ") + (keyHeld ? QStringLiteral("held") : QStringLiteral("up")));
  }
  // The first decision stands: after HoldToTalk another mode is ignored until Move(State::Idle)
  // clears it.
  void ResolvePressMode(PressMode next) override {
    if (mode == PressMode::Undecided && next != PressMode::Undecided) Settle(next);
  }
  void CancelPress() override {
    journal.append(QStringLiteral("session.CancelPress"));
    Move(State::Idle);
  }
  void RequestStop() override {
    journal.append(QStringLiteral("session.RequestStop"));
    Move(State::Finishing);
  }
  void SetInstantTarget(std::optional<InstantTargetMemory> memory) override {
    target = memory ? std::optional<QString>(memory->ToString()) : std::nullopt;
  }
  void Subscribe(QObject*, std::function<void(PressMode)> onPressMode, std::function<void(State)> onStateChange) override {
    onMode = std::move(onPressMode);
    onState = std::move(onStateChange);
  }
};
