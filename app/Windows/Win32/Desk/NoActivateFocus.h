#pragma once

class QGuiApplication;

namespace desk {

// Windows never activates a window shown with WS_EX_NOACTIVATE, while the toolkit's offscreen
// platform activates every window it shows. From this call on, a shown window that does not accept
// the focus hands it back to the window that had it, so the program's own windows keep their
// typing focus under its overlays, as they do on Windows. UI thread only.
void KeepFocusOffNoActivateWindows(QGuiApplication& application);

}  // namespace desk
