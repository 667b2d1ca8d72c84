#include "Windows/ChordStates.h"

#include "Windows/KeyboardHookThread.h"

DictationChordState::Answer DictationChordState::Step(std::uint32_t key, bool down, std::uint32_t modifiers) {
  Answer answer;
  if (Active && ((key == Key && !down) || (modifiers & Modifiers) != Modifiers)) {
    answer.Released = true;
    Active = false;
  }
  answer.Swallow = key == Key && KeyHeld;
  if (key == Key && !down) KeyHeld = false;
  if (key == Key && down && (modifiers == Modifiers || Key == 0x1B)) {
    answer.Swallow = true;
    if (!KeyHeld) {
      Active = KeyHeld = true;
      answer.Pressed = true;
    }
  }
  answer.MaskMenu = answer.Pressed && (Modifiers & (1 | 8)) != 0;
  return answer;
}

ModifierChordState::Answer ModifierChordState::Step(std::uint32_t key, bool down, std::uint32_t modifiers) {
  Answer answer;
  if (modifiers == Modifiers) {
    if (down && !KeyboardHookThread::IsModifier(key)) {
      if (Active && !Spoiled) answer.Deliver = true;
      Active = Spoiled = true;
    } else if (!Active && KeyboardHookThread::IsModifier(key)) {
      Active = true;
      answer.Deliver = answer.Pressed = true;
    }
    return answer;
  }
  if (Active && !Spoiled) answer.Deliver = true;
  Active = Spoiled = false;
  return answer;
}

BareTriggerState::Answer BareTriggerState::Step(std::uint32_t key, bool down, std::uint32_t modifiers, bool repeat) {
  Answer answer;
  switch (Phase) {
    case 0: {
      if (repeat || !down) break;
      const bool starts = IsKey ? key == Key && modifiers == 0
                                : KeyboardHookThread::IsModifier(key) && modifiers == Modifiers;
      if (starts) {
        Started = key;
        Phase = 1;
        answer.StartTimer = true;
      }
      break;
    }
    case 1:
      if (key == Started && down) {
        answer.Swallow = true;
      } else if ((key == Started && !down) || down) {
        Phase = 0;
        answer.StopTimer = true;
      }
      break;
    case 2:
      if (key == Started && down) {
        answer.Swallow = true;
      } else if (key == Started) {
        Phase = 0;
        answer.Released = true;
      }
      break;
  }
  return answer;
}
