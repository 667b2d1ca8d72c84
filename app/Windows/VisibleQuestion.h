#pragma once

#include <QtCore/QSizeF>

class QScreen;
class QWindow;

// Question dialogs that must be seen: centred on the screen under the pointer, on top of other
// windows and in the foreground. UI thread only.
namespace VisibleQuestion {

// Shows the window centred by its declared size, on top; once open, centres it again by its real
// size and, unless it was on top before, lets it drop back from the top shortly after.
void Show(QWindow& window);
// Restores a minimised window and brings it to the front the same way.
void BringForward(QWindow& window);
// Centres the given size on the working area of the screen under the pointer, else the primary
// screen; a width that is not positive counts as 480, a height as 220. No screen, no move.
void Place(QWindow& window, QSizeF size);
// The screen under the pointer, else the primary screen; none without screens.
QScreen* ScreenUnderPointer();

}  // namespace VisibleQuestion
