#pragma once

// Whether the program in front runs at a higher integrity level than this one: Windows keeps a
// lower program's keystrokes from reaching it.
namespace ElevatedWindow {

bool IsForegroundElevated();

}  // namespace ElevatedWindow
