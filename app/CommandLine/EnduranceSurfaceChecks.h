#pragma once

#include <functional>

class AppShell;

// The live checks of the program's windows and overlay surfaces. Each prints its head at once,
// drives its window the way a user would and goes on on UI timers; the windows stay on screen and
// the program runs on.
namespace EnduranceSurfaceChecks {

// Two presenters × two surfaces: the shell's own and a fresh one.
void Matrix(AppShell& shell);
// A window shown without the program's code, step by step towards the presenter's way ("--steps").
void Bare();
void Menu(AppShell& shell);
void Hud(AppShell& shell);
void Hover(AppShell& shell);
void History(AppShell& shell);
void Subtitles(AppShell& shell);
void Login(AppShell& shell);
void Settings(AppShell& shell);
void SettingsTour(AppShell& shell);

// What one of the shell's looks answers now; none when the feature is not in this program.
template <class Object>
Object* LookedAt(const std::function<Object*()>& look) {
  return look ? look() : nullptr;
}

}  // namespace EnduranceSurfaceChecks
