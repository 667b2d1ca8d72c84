/*
 * Passes the shell's calls for the dictation HUD on to it, and drops them while Hud is empty.
 */
#include "Shell/ProgramWindows.h"

#include "Shell/Dictation/DictationFeedbackHud.h"

void ProgramWindows::MakeHud() {
  if (Hud) Hud->MakeOffScreen();
}

void ProgramWindows::ShowLevel(double level) {
  if (Hud) Hud->ShowLevel(level);
}

void ProgramWindows::CloseHud() {
  if (Hud) Hud->Forget();
}

void ProgramWindows::Relanguage() {
  if (Hud) Hud->Relanguage();
}
